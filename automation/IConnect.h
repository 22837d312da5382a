#pragma once
// The host object handed to every plug-in run, every script window (as
// "QV_SCRIPT") and every assistant control entry. Clients call its 26 methods
// by name without regard to letter case, with arguments of any type: scripts
// through the script engine, plug-ins through PellorHost::callMember, both
// through the one dispatcher (platform/script/MetaCall.h). No method raises
// an error to its caller: a failing step is skipped and the method returns
// what it had reached. Empty (an invalid QVariant) is not the empty text "".
//
// The methods act on the frame (through HostFrame) and on its active child
// window when they are called; an instance keeps no state between calls but
// the first-print mark of ExecDebugPrint.

#include "PellorComponent.h"

#include <QObject>
#include <QVariant>

class IConnect : public QObject, public PellorHost
{
    Q_OBJECT
    Q_INTERFACES(PellorHost)
public:
    explicit IConnect(QObject *parent = nullptr);

    // The dispatcher's entry for plug-ins.
    QVariant callMember(const QString &name, QVariantList &args) override;

    // Runs the command through the frame's ExecM; the failure's description,
    // or Empty when the command ran or no command has that name.
    Q_INVOKABLE QVariant ExecMenuCommand(const QVariant &Command);
    // In code view only: the editor's numbered command with its data.
    Q_INVOKABLE QVariant ExecEditorCommand(const QVariant &lCommand, const QVariant &CmdData = QVariant());
    // In design view only: the design control's numbered command.
    Q_INVOKABLE QVariant ExecDesignerCommand(const QVariant &lCommand, const QVariant &ExecOption = QVariant());
    // Opens the file as the open command does, the frame disabled meanwhile.
    Q_INVOKABLE QVariant ExecFileOpen(const QVariant &Filename);
    // Runs a console script file line by line; False, always. A bare name is
    // looked for in the Console folder.
    Q_INVOKABLE QVariant ExecConsoleScript(const QVariant &Filename);
    Q_INVOKABLE QVariant ExecShellCmd(const QVariant &CmdToExec);
    // Shows the address in the preview browser ("" previews the active document).
    Q_INVOKABLE QVariant ExecURLOpen(const QVariant &Url);
    // Re-roots the work desk's project tree; a blank name changes nothing.
    Q_INVOKABLE QVariant ExecSetProjectFolder(const QVariant &Foldername);
    Q_INVOKABLE QVariant ExecGetProjectFolder();
    // Puts the text in place of the active document's selection; nothing
    // without an active document. Empty.
    Q_INVOKABLE QVariant ExecInsertCode(const QVariant &Code);
    Q_INVOKABLE QVariant ExecSetModeDesign();
    Q_INVOKABLE QVariant ExecGetText();
    Q_INVOKABLE QVariant ExecSetText(const QVariant &Text);
    Q_INVOKABLE QVariant ExecIfDocument();
    Q_INVOKABLE QVariant ExecIfCodeview();
    Q_INVOKABLE QVariant ExecIfDesignview();
    Q_INVOKABLE QVariant ExecWriteFile(const QVariant &Filename, const QVariant &Str);
    Q_INVOKABLE QVariant ExecReadFile(const QVariant &Filename);
    // "-> " and the text in the output box, on a line of its own. The first
    // print also puts an empty line before it, setting this host's output
    // apart from what came before; later prints follow line by line. Empty.
    Q_INVOKABLE QVariant ExecDebugPrint(const QVariant &Strtoprint);
    // The folder the user chooses, "" when cancelled.
    Q_INVOKABLE QVariant ExecShowFolder(const QVariant &mCaption = QVariant());
    Q_INVOKABLE QVariant ExecGetActiveFile();
    // Starts a program from a command line split into its arguments (never
    // through a shell): its process id; -1, told in the output box, when it
    // cannot be started; Empty for a blank line.
    Q_INVOKABLE QVariant ExecShell(const QVariant &Filename);
    // Sets the caller's two variables to no object, Instance first.
    Q_INVOKABLE QVariant ExecQuit(QVariant &Connector, QVariant &Instance);
    Q_INVOKABLE QVariant ExecRefreshProj();
    Q_INVOKABLE QVariant ExecGetDesigner();
    Q_INVOKABLE QVariant ExecGetEditor();

private:
    bool m_printed = false;
};
