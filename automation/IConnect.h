#pragma once
// The host object handed to scripts as "QV_SCRIPT" (and later to plug-ins and
// assistant controls). Clients call its methods by name, without regard to
// case, with arguments of any type; no method raises an error to its caller.
//
// Offers so far the methods whose services exist: running a menu command,
// inserting text into the active document, printing to the output box. The
// other methods of the host come with the services they call.

#include <QObject>
#include <QVariant>

class IConnect : public QObject
{
    Q_OBJECT
public:
    explicit IConnect(QObject *parent = nullptr);

    // Runs the command through the frame's ExecM; the failure's description,
    // or Empty when the command ran or no command has that name.
    Q_INVOKABLE QVariant ExecMenuCommand(const QVariant &Command);
    // Puts the text in place of the active document's selection; nothing
    // without an active document. Empty.
    Q_INVOKABLE QVariant ExecInsertCode(const QVariant &Code);
    // "-> " and the text in the output box, on a line of its own. The first
    // print also puts an empty line before it, setting this host's output
    // apart from what came before; later prints follow line by line. Empty.
    Q_INVOKABLE QVariant ExecDebugPrint(const QVariant &Strtoprint);

private:
    bool m_printed = false;
};
