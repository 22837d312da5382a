#include "panes/frmLoad.h"

#include "Explorer Controls/FolderFileTree.h"
#include "core/modReg.h"
#include "panes/frmWork.h"
#include "platform/Twips.h"
#include "platform/text/modUtils.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using pellor::explorer::FolderFileTree;
using pellor::platform::kTwipsPerPixel;

frmLoad::frmLoad(frmWork *desk, QWidget *parent) : QDialog(parent), m_desk(desk)
{
    setObjectName(QStringLiteral("frmLoad"));
    setWindowTitle(QStringLiteral("Load Project Directory"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(4245 / kTwipsPerPixel, 4920 / kTwipsPerPixel);

    fraDirs = new QGroupBox(QStringLiteral("Directories"), this);
    fraDirs->setObjectName(QStringLiteral("fraDirs"));
    fftMain = new FolderFileTree(fraDirs);
    fftMain->setObjectName(QStringLiteral("fftMain"));
    fftMain->setLabelEdit(1);
    auto *inFrame = new QVBoxLayout(fraDirs);
    inFrame->addWidget(fftMain);

    // No default button: Enter acts on the focused control only.
    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdNew = button("cmdNew", "&New");
    cmdLoad = button("cmdLoad", "&Load");
    cmdCancel = button("cmdCancel", "&Cancel");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraDirs, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdNew);
    buttons->addStretch(1);
    buttons->addWidget(cmdLoad);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdNew, &QPushButton::clicked, fftMain, &FolderFileTree::CreateFolder);
    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(fftMain, &FolderFileTree::PathChanged, this, [this] { updateLoadButton(); });
    connect(fftMain, &FolderFileTree::idle, this, [this] { updateLoadButton(); });

    fftMain->InitAll(pellor::explorer::kRootPath, QString(), false);
    updateLoadButton();
}

frmLoad::~frmLoad() = default;

void frmLoad::updateLoadButton()
{
    // "My Computer" is no folder: loading it would make every volume the project.
    const QString path = fftMain->Path();
    cmdLoad->setEnabled(!path.isEmpty() && path != pellor::explorer::kRootPath);
}

void frmLoad::cmdLoad_Click()
{
    const QString p = fftMain->Path();
    if (p.isEmpty() || p == pellor::explorer::kRootPath)
        return;
    if (m_desk)
        m_desk->setProjectPath(p); // the open dialog starts in the project folder too
    SaveInterfaceSetting(QStringLiteral("Workdir"), QStringLiteral("Path"), p);
    pellor::ChangeDirFromCommand(QStringLiteral("cd ") + p); // a folder that cannot be entered is not reported
    accept();
}

void frmLoad::keyPressEvent(QKeyEvent *event)
{
    // No cancel button either: Esc does not close the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
