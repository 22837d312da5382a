#include "panes/frmDir.h"

#include "Explorer Controls/FolderFileTree.h"
#include "core/modMain.h"
#include "platform/Twips.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using pellor::explorer::FolderFileTree;
using pellor::platform::kTwipsPerPixel;

frmDir::frmDir(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDir"));
    setWindowTitle(QStringLiteral("Export File To Library"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(4170 / kTwipsPerPixel, 4860 / kTwipsPerPixel);

    lblCaption = new QLabel(QStringLiteral("Export To Folder"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    fftMain = new FolderFileTree(this);
    fftMain->setObjectName(QStringLiteral("fftMain"));
    fftMain->setLabelEdit(1);
    fftMain->setToolTipText(QStringLiteral("Double Click To Open. Right Click For Context Menu"));
    lblName = new QLabel(QStringLiteral("Description :"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    txtMain = new QLineEdit(this);
    txtMain->setObjectName(QStringLiteral("txtMain"));
    txtMain->installEventFilter(this);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    cmdNew = new QPushButton(QStringLiteral("&New Folder"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdNew->setAutoDefault(false);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblCaption);
    layout->addWidget(fftMain, 1);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(lblName);
    nameRow->addWidget(txtMain, 1);
    layout->addLayout(nameRow);
    layout->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdNew);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    connect(cmdNew, &QPushButton::clicked, fftMain, &FolderFileTree::CreateFolder);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    // Cancel, Esc and the close box all leave the entered name empty.
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        m_name.clear();
        reject();
    });
    connect(fftMain, &FolderFileTree::idle, this, [this] { expandLibrary(); });
}

frmDir::~frmDir() = default;

QString frmDir::GetLibPath(QString &LibPath, const QString &FormCaption, const QString &Desc, const QString &BottomCap,
                           bool IfSel, bool ForLibrary)
{
    m_forLibrary = ForLibrary;
    m_name.clear();
    m_expanding = false;
    m_opened.clear();
    m_preselect.clear();

    setWindowTitle(QStringLiteral("Export File To Library"));
    lblName->setText(QStringLiteral("Description :"));
    lblCaption->setText(QStringLiteral("Export To Folder"));
    if (m_forLibrary)
        fftMain->InitAll(pellor::platform::AppPaths::libraryFolder(), QStringLiteral("Library"), false);
    else
        fftMain->InitAll(pellor::explorer::kRootPath, QString(), false);
    if (IfSel)
        setWindowTitle(QStringLiteral("Export Selection To Library"));

    if (m_forLibrary) {
        txtMain->setText(QStringLiteral("My Script"));
        // Every folder is opened, then the one chosen in the work desk's
        // library tree is chosen here too: a file there stands for its folder.
        if (libraryTree) {
            const QString key = libraryTree->selectedKey();
            if (!key.isEmpty())
                m_preselect << key;
            const QString folder = libraryTree->Path();
            if (!folder.isEmpty() && folder != key)
                m_preselect << folder;
        }
        m_opened << fftMain->rootKey(); // the tree opens its root itself
        m_expanding = true;
        expandLibrary();
    } else {
        setWindowTitle(FormCaption);
        lblName->setText(Desc);
        lblCaption->setText(BottomCap);
        txtMain->setText(QStringLiteral("NewProject"));
    }

    exec();
    m_expanding = false;
    LibPath = m_folder;
    return m_name;
}

void frmDir::expandLibrary()
{
    if (!m_expanding || fftMain->busy())
        return;
    // Opens, breadth first, every folder not opened yet; the ones being read
    // come back here once the tree is idle again.
    for (;;) {
        bool opened = false;
        QStringList level = {fftMain->rootKey()};
        while (!level.isEmpty()) {
            QStringList next;
            for (const QString &key : level) {
                if (key.isEmpty() || fftMain->nodeKind(key) == FolderFileTree::NodeKind::File)
                    continue;
                const QStringList children = fftMain->childKeys(key);
                if (!children.isEmpty() && !fftMain->isExpanded(key) && !m_opened.contains(key)) {
                    m_opened << key; // once only: a folder that cannot be read is not asked again
                    fftMain->setExpanded(key, true);
                    opened = true;
                }
                next << children;
            }
            level = next;
        }
        if (fftMain->busy())
            return;
        if (!opened)
            break;
    }
    m_expanding = false;
    fftMain->selectKey(fftMain->rootKey());
    for (const QString &key : std::as_const(m_preselect))
        if (fftMain->selectKey(key))
            break;
}

void frmDir::OKButton_Click()
{
    if (txtMain->text().trimmed().isEmpty()) {
        pellor::platform::MsgBox(QStringLiteral("Kindly enter a valid name to save changes. Else, press Cancel."),
                                 pellor::platform::vbInformation, pellor::ProgramTitle);
        txtMain->setFocus();
        txtMain->selectAll(); // as when the box gets the focus
        return;
    }
    m_folder = fftMain->Path();
    m_name = txtMain->text();
    accept();
}

void frmDir::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fftMain->setFocus();
}

bool frmDir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtMain && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtMain, &QLineEdit::selectAll); // after the click has placed the caret
    return QDialog::eventFilter(watched, event);
}
