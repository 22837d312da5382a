#include "languages/frmRunEdit.h"

#include "core/EditorSettings.h"
#include "core/ProgramIcon.h"
#include "core/frmQuickHelp.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/modUtils.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using pellor::TrimBlanks;
using pellor::platform::MsgBox;

frmLangOptions::frmLangOptions(QTreeWidget *list, QWidget *owner) : QDialog(owner), m_list(list)
{
    setObjectName(QStringLiteral("frmLangOptions"));
    setWindowTitle(QStringLiteral("Add Command"));
    // Not in the task bar, no minimise or maximise button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(pellor::ProgramIcon().pixmap(32, 32));
    Image1->setAlignment(Qt::AlignTop);
    top->addWidget(Image1);
    Label1 = new QLabel(QStringLiteral("Add a command to this language definition, and it will appear under the Run menu."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    top->addWidget(Label1, 1);
    column->addLayout(top);

    auto *frMain = new QGroupBox(this);
    frMain->setObjectName(QStringLiteral("frMain"));
    auto *inside = new QVBoxLayout(frMain);
    auto *nameLabel = new QLabel(QStringLiteral("Menu Name:"), frMain);
    nameLabel->setObjectName(QStringLiteral("lblInfo0"));
    inside->addWidget(nameLabel);
    txtCommand = new QLineEdit(frMain);
    txtCommand->setObjectName(QStringLiteral("txtCommand"));
    txtCommand->setToolTip(
        QStringLiteral("A Friendly Name Of This Command To Make It Available Under 'Run' Menu. Eg. Compile File"));
    nameLabel->setBuddy(txtCommand);
    inside->addWidget(txtCommand);
    auto *linesLabel = new QLabel(QStringLiteral("Commands To Execute Line By Line:"), frMain);
    linesLabel->setObjectName(QStringLiteral("lblInfo1"));
    inside->addWidget(linesLabel);
    txtCom = new pellor::platform::CodeEditor(frMain);
    txtCom->setObjectName(QStringLiteral("txtCom"));
    // The command box looks like the document editors; its text stays plain.
    LoadEditorSettings(txtCom);
    txtCom->SetLanguage(QString());
    linesLabel->setBuddy(txtCom);
    inside->addWidget(txtCom, 1);
    column->addWidget(frMain, 1);

    auto *buttons = new QHBoxLayout;
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("&Done"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    buttons->addWidget(cmdOK);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdCancel);
    // No default button: Enter belongs to the boxes.
    for (QPushButton *button : {cmdHelp, cmdOK, cmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    column->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmLangOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, &frmLangOptions::cmdHelp_Click);
    setFixedSize(QSize(440, 340).expandedTo(sizeHint()));
}

void frmLangOptions::DoAction(const QString &Act, QTreeWidgetItem *It)
{
    m_mode = Act.toLower();
    m_item = nullptr;
    txtCommand->clear();
    txtCom->setCrlfText(QString());
    if (m_mode == QLatin1String("new")) {
        txtCommand->setFocus();
        exec();
    } else if (m_mode == QLatin1String("edit")) {
        if (!It)
            return;
        m_item = It;
        txtCommand->setText(It->text(0));
        txtCom->setCrlfText(It->text(1));
        txtCommand->setFocus();
        exec();
    } else if (m_mode == QLatin1String("delete")) {
        if (It && m_list && m_list->indexOfTopLevelItem(It) >= 0)
            delete m_list->takeTopLevelItem(m_list->indexOfTopLevelItem(It));
    }
}

void frmLangOptions::cmdOK_Click()
{
    const QString name = txtCommand->text();
    const QString lines = TrimBlanks(txtCom->crlfText());
    if (TrimBlanks(name).isEmpty() || lines.isEmpty()) {
        MsgBox(QStringLiteral("Invalid Command Name or Command. Kindly provide a valid name and command"),
               pellor::platform::vbInformation, QStringLiteral("Invalid Input"));
        return;
    }
    if (m_mode == QLatin1String("new")) {
        // The name as typed; the editor's "edit" trims it.
        auto *row = new QTreeWidgetItem(m_list, {name, lines});
        m_list->setCurrentItem(row);
    } else if (m_mode == QLatin1String("edit") && m_item) {
        m_item->setText(0, TrimBlanks(name));
        m_item->setText(1, lines);
    }
    accept();
}

void frmLangOptions::cmdHelp_Click()
{
    frmQuickHelp help(this);
    help.ShowDoc(pellor::platform::AppPaths::docsFolder() + QStringLiteral("/qh/compile.htm"), QString());
}

void frmLangOptions::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
