#include "automation/frmScript.h"

#include "automation/IConnect.h"
#include "automation/ScriptObjects.h"
#include "core/modMain.h"
#include "platform/editor/CodeEditor.h"
#include "platform/prompt/Prompt.h"
#include "platform/script/ScriptControl.h"

using pellor::platform::MsgBox;
using pellor::platform::ScriptControl;
using pellor::platform::vbCritical;
using pellor::platform::vbInformation;

namespace {
constexpr int kScriptTimeoutMs = 10000;
}

frmScript::frmScript(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmScript"));
    setWindowTitle(QStringLiteral("Scripting Engine"));
    setAttribute(Qt::WA_DontShowOnScreen);

    scMain = new ScriptControl(this);
    scMain->setObjectName(QStringLiteral("scMain"));
    scMain->Language = QStringLiteral("VBScript");
    scMain->Timeout = kScriptTimeoutMs;
    connect(scMain, &ScriptControl::errorRaised, this, &frmScript::scMain_Error);
    connect(scMain, &ScriptControl::timedOut, this, &frmScript::scMain_Timeout);

    Designer = new QWidget(this);
    Designer->setObjectName(QStringLiteral("Designer"));
    Designer->hide();
    Editor = new pellor::platform::CodeEditor(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->hide();
    Dialog = new pellor::automation::ScriptDialog(this);
    m_app = new pellor::automation::ScriptApp(this);
    m_clipboard = new pellor::automation::ScriptClipboard(this);
    m_forms = new pellor::automation::ScriptForms(this);
}

frmScript::~frmScript()
{
    Form_Unload();
}

void frmScript::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_host = new IConnect(this);
}

void frmScript::Form_Unload()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    hide();
    // The run's code and variables go with the window, and so does its host.
    scMain->Reset();
    delete m_host.data();
}

QVariant frmScript::DoScript(const QString &Cap, const QString &Script)
{
    QString cap = Cap;
    return DoScript(cap, Script);
}

QVariant frmScript::DoScript(QString &Cap, const QString &Script)
{
    Cap = Cap.trimmed();
    Form_Load();
    setWindowTitle(Cap);

    if (Script.isEmpty()) {
        MsgBox(QStringLiteral("No code found for the script '") + Cap + QLatin1Char('\''), vbCritical, pellor::ProgramTitle);
        Form_Unload();
        return QVariant();
    }

    // Plain substring tests, as scripts have always been checked: "Sub Mainly"
    // passes, "Function MainHelper" is refused.
    const QString lower = Script.toLower();
    if (!lower.contains(QLatin1String("sub main")) || lower.contains(QLatin1String("function main"))) {
        MsgBox(QStringLiteral("Script Error : Sub Main() not found in the script '") + Cap + QLatin1Char('\''),
               vbCritical, pellor::ProgramTitle);
        Form_Unload();
        return QVariant();
    }

    scMain->AllowUI = true;
    scMain->AddObject(QStringLiteral("QV_EDITOR"), Editor, true);
    scMain->AddObject(QStringLiteral("QV_DESIGNER"), Designer, true);
    scMain->AddObject(QStringLiteral("QV_SCRIPT"), m_host.data(), true);
    scMain->AddObject(QStringLiteral("QV_DIALOG"), Dialog, true);
    scMain->AddObject(QStringLiteral("QV_APP"), m_app, false);
    scMain->AddObject(QStringLiteral("QV_CLIPBOARD"), m_clipboard, false);
    scMain->AddObject(QStringLiteral("QV_FORMS"), m_forms, false);

    // An error or the time-out unloads the window from its event handler;
    // the steps after it are then skipped.
    if (scMain->AddCode(Script) && m_loaded)
        scMain->Run(QStringLiteral("main"));
    Form_Unload();
    return QVariant();
}

void frmScript::Run(const QString &Cap, const QString &Script)
{
    frmScript window;
    window.DoScript(Cap, Script);
}

void frmScript::scMain_Error()
{
    if (!m_loaded)
        return;
    MsgBox(QStringLiteral("Script Or Console Command Error. ") + scMain->Error.description + QStringLiteral("\r\n")
               + QStringLiteral("Error In Line:") + QString::number(scMain->Error.line),
           vbCritical, QStringLiteral("Lookup Script Error"));
    Form_Unload();
}

void frmScript::scMain_Timeout()
{
    if (!m_loaded)
        return;
    MsgBox(QStringLiteral("Script ") + windowTitle() + QStringLiteral(" timed out. The script will be cancelled now"),
           vbInformation, pellor::ProgramTitle);
    Form_Unload();
}
