#include "automation/IConnect.h"

#include "automation/HostFrame.h"
#include "core/modFile.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/script/MetaCall.h"

#include <QFile>
#include <QProcess>
#include <QTabBar>
#include <QWidget>

namespace pellor::automation {
HostFrame &hostFrame()
{
    static HostFrame frame;
    return frame;
}
} // namespace pellor::automation

using pellor::automation::hostFrame;

namespace {

// Arguments arrive as any script value: what cannot be read as text counts
// as the empty text, so no call fails on its argument's type.
QString asText(const QVariant &value)
{
    return value.canConvert<QString>() ? value.toString() : QString();
}

// A command number; 0 when the value is no number.
int asNumber(const QVariant &value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && d >= INT_MIN && d <= INT_MAX ? int(qRound(d)) : 0;
}

QVariant noObject() { return QVariant::fromValue<QObject *>(nullptr); }

// Disables the frame for the duration of a call, so that the user starts no
// other work meanwhile.
class FrameDisabled
{
public:
    FrameDisabled() : m_frame(hostFrame().window ? hostFrame().window() : nullptr)
    {
        if (m_frame)
            m_frame->setEnabled(false);
    }
    ~FrameDisabled()
    {
        if (m_frame)
            m_frame->setEnabled(true);
    }

private:
    QWidget *m_frame;
};

bool hasDesignTabs(const frmDoc *doc)
{
    return doc && doc->tabMain && doc->tabMain->isVisibleTo(doc);
}

} // namespace

IConnect::IConnect(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("IConnect"));
}

QVariant IConnect::callMember(const QString &name, QVariantList &args)
{
    QVariant result;
    if (pellor::platform::callByName(this, name, args, &result) != pellor::platform::MetaCallStatus::Done)
        return QVariant();
    return result;
}

QVariant IConnect::ExecMenuCommand(const QVariant &Command)
{
    if (!hostFrame().execM)
        return QVariant();
    const QString result = hostFrame().execM(asText(Command));
    return result.isEmpty() ? QVariant() : QVariant(result);
}

QVariant IConnect::ExecEditorCommand(const QVariant &lCommand, const QVariant &CmdData)
{
    if (!ExecIfCodeview().toBool())
        return QVariant();
    frmDoc *doc = ActiveDocument();
    if (!doc->rt)
        return QVariant();
    return doc->rt->ExecuteCmd(asNumber(lCommand), CmdData);
}

QVariant IConnect::ExecDesignerCommand(const QVariant &lCommand, const QVariant &ExecOption)
{
    if (!ExecIfDesignview().toBool())
        return QVariant();
    frmDoc *doc = ActiveDocument();
    // The design control's own member, reached by name as any client would.
    QVariantList args{asNumber(lCommand), asNumber(ExecOption)};
    QVariant result;
    pellor::platform::callByName(doc->dhEdit, u"ExecCommand", args, &result);
    return result;
}

QVariant IConnect::ExecFileOpen(const QVariant &Filename)
{
    FrameDisabled disabled;
    return OpenDocumentFile(asText(Filename));
}

QVariant IConnect::ExecConsoleScript(const QVariant &Filename)
{
    const QString name = asText(Filename);
    // A name without a folder part lives in the Console folder.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const QString path = slash <= 0 ? pellor::platform::AppPaths::consoleFolder() + QLatin1Char('/') + name.mid(slash + 1)
                                    : name;
    QFile file(path);
    QByteArray bytes;
    QString failure;
    if (!file.open(QIODevice::ReadOnly))
        failure = file.exists() ? file.errorString() : QStringLiteral("File not found");
    else if (bytes = file.readAll(); file.error() != QFileDevice::NoError)
        failure = file.errorString();
    if (!failure.isEmpty()) {
        if (hostFrame().putStatus)
            hostFrame().putStatus(QStringLiteral("Error : ") + failure + QStringLiteral("- File :") + name, false, true);
        return false;
    }
    // Lines end at CR LF, a lone CR or LF; the last needs no end. Every line,
    // an empty one too, is a console line.
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (const QString &line : std::as_const(lines))
        if (hostFrame().execCommand)
            hostFrame().execCommand(line);
    return false;
}

QVariant IConnect::ExecShellCmd(const QVariant &CmdToExec)
{
    if (hostFrame().execCommand)
        hostFrame().execCommand(asText(CmdToExec));
    return QVariant();
}

QVariant IConnect::ExecURLOpen(const QVariant &Url)
{
    FrameDisabled disabled;
    if (hostFrame().showFileInBrowser)
        hostFrame().showFileInBrowser(asText(Url));
    return QVariant();
}

QVariant IConnect::ExecSetProjectFolder(const QVariant &Foldername)
{
    const QString folder = asText(Foldername);
    if (!folder.trimmed().isEmpty() && documentServices().loadProjectFolder)
        documentServices().loadProjectFolder(folder);
    return QVariant();
}

QVariant IConnect::ExecGetProjectFolder()
{
    if (!documentServices().projectFolder)
        return QVariant();
    return documentServices().projectFolder();
}

QVariant IConnect::ExecInsertCode(const QVariant &Code)
{
    frmDoc *doc = ActiveDocument();
    if (!doc)
        return QVariant(); // no document to insert into
    InsertIntoDocument(doc->rt, asText(Code));
    return QVariant();
}

QVariant IConnect::ExecSetModeDesign()
{
    frmDoc *doc = ActiveDocument();
    if (!hasDesignTabs(doc))
        return QVariant();
    doc->tabMain->setCurrentIndex(1);
    doc->tabMain_Click();
    return QVariant();
}

QVariant IConnect::ExecGetText()
{
    frmDoc *doc = ActiveDocument();
    if (!doc || !doc->rt)
        return QStringLiteral("");
    return doc->rt->property("Text").toString();
}

QVariant IConnect::ExecSetText(const QVariant &Text)
{
    frmDoc *doc = ActiveDocument();
    if (doc && doc->rt)
        doc->rt->setProperty("Text", asText(Text));
    return QStringLiteral("");
}

QVariant IConnect::ExecIfDocument() { return ActiveDocument() != nullptr; }

QVariant IConnect::ExecIfCodeview()
{
    const frmDoc *doc = ActiveDocument();
    return doc && doc->ViewMode == 0;
}

QVariant IConnect::ExecIfDesignview() { return ActiveDocument() && !ExecIfCodeview().toBool(); }

QVariant IConnect::ExecWriteFile(const QVariant &Filename, const QVariant &Str)
{
    QString text = asText(Str);
    return pellor::WriteTextFile(asText(Filename), text);
}

QVariant IConnect::ExecReadFile(const QVariant &Filename) { return pellor::ReadTextFile(asText(Filename)); }

QVariant IConnect::ExecDebugPrint(const QVariant &Strtoprint)
{
    if (!hostFrame().putStatus)
        return QVariant();
    const QString text = asText(Strtoprint);
    // A break before every print would leave an empty line between each two
    // lines a script writes.
    hostFrame().putStatus(text, !m_printed, true);
    if (text.count(u' ') != text.size()) // a message of blanks writes nothing
        m_printed = true;
    return QVariant();
}

QVariant IConnect::ExecShowFolder(const QVariant &mCaption)
{
    return pellor::platform::PromptService::instance().folder(asText(mCaption), QString());
}

QVariant IConnect::ExecGetActiveFile()
{
    const frmDoc *doc = ActiveDocument();
    return doc ? QVariant(doc->Filename) : QVariant();
}

QVariant IConnect::ExecShell(const QVariant &Filename)
{
    const QString line = asText(Filename);
    if (line.trimmed().isEmpty())
        return QVariant();
    // The line names a program and its arguments; no shell ever sees it, so
    // its text cannot start anything else.
    QStringList args = QProcess::splitCommand(line);
    qint64 pid = 0;
    if (!args.isEmpty()) {
        const QString program = args.takeFirst();
        if (QProcess::startDetached(program, args, QString(), &pid))
            return pid;
    }
    if (hostFrame().putStatus)
        hostFrame().putStatus(QStringLiteral("Unknown Command Or Filename: ") + line, false, false);
    return -1;
}

QVariant IConnect::ExecQuit(QVariant &Connector, QVariant &Instance)
{
    Instance = noObject();
    Connector = noObject();
    return QVariant();
}

QVariant IConnect::ExecRefreshProj()
{
    if (documentServices().refreshProjectTree)
        documentServices().refreshProjectTree();
    return QVariant();
}

QVariant IConnect::ExecGetDesigner()
{
    frmDoc *doc = ActiveDocument();
    return hasDesignTabs(doc) && doc->dhEdit ? QVariant::fromValue<QObject *>(doc->dhEdit) : noObject();
}

QVariant IConnect::ExecGetEditor()
{
    frmDoc *doc = ActiveDocument();
    return doc && doc->rt ? QVariant::fromValue<QObject *>(doc->rt) : noObject();
}
