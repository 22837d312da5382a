#pragma once
// The script control: our own VBScript interpreter behind the members that
// the program uses of a script control.
//
// Offers: named objects (AddObject; a QObject's members are reached by name
// without regard to case: Q_PROPERTY, Q_INVOKABLE methods and slots, direct
// children by object name; a returned QObject* is an object, a QVariantList
// an array; a non-const reference parameter hands its value back; class info
// "DefaultMember" or a method Item is the default member, and For Each takes
// _NewEnum()/Items() or Count and Item(index from 0); with addMembers the
// object's own members, not those of Qt's classes, are also global names),
// AddCode (runs the top-level code), Run of a Sub or Function, Eval,
// ExecuteStatement, Reset, a time-out that stops runaway code, and the Error
// and Timeout events with description and line. MsgBox and InputBox go
// through the UI handler; CreateObject finds classes registered here.
//
// Each control is one interpreter: nothing is shared between controls, and
// Reset (or destroying the control) ends everything, running Class_Terminate
// of the objects still held. A runaway script is stopped by the time-out, by
// "Out of stack space" for deep recursion (through Execute and Eval too),
// and by "Out of string space" / "Out of memory" for texts and arrays past
// their limits and for a run past its memory budget. The errorRaised and timedOut handlers may delete the control.
//
// Not offered: languages other than VBScript, the script's own debugging,
// modules, events of the added objects.

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace pellor::platform {

namespace vbs {
class Runtime;
}

class ScriptControl : public QObject
{
    Q_OBJECT
public:
    explicit ScriptControl(QObject *parent = nullptr);
    ~ScriptControl() override;

    QString Language = QStringLiteral("VBScript");
    bool AllowUI = true;      // MsgBox and InputBox allowed; otherwise they raise "Permission denied"
    int Timeout = 10000;      // ms of script time (time in message boxes not counted); -1 none
    // A text longer than MaxStringLength characters is "Out of string space";
    // an array of more than MaxArrayElements elements, or a run that grows
    // the heap by more than MemoryBudget bytes, "Out of memory".
    qint64 MaxStringLength = qint64(1) << 27;
    qint64 MaxArrayElements = qint64(1) << 25;
    qint64 MemoryBudget = qint64(2) << 30;

    struct ErrorInfo
    {
        int number = 0;
        QString description, source, text;
        int line = 0, column = 0;
    } Error;

    void AddObject(const QString &name, QObject *object, bool addMembers = false);
    // False, with Error filled and errorRaised emitted, on a syntax error or
    // an error of the top-level code; false too on a time-out (timedOut).
    bool AddCode(const QString &code);
    // The procedure's result; an invalid QVariant after an error or time-out.
    QVariant Run(const QString &procedure, const QVariantList &args = {});
    QVariant Eval(const QString &expression);
    bool ExecuteStatement(const QString &statement);
    // Drops all code, variables and named objects.
    void Reset();
    bool hasProcedure(const QString &name) const;
    // Whether the last call ended by the time-out.
    bool timedOutLast() const { return m_timedOut; }

    // MsgBox: text, style (buttons + icon + default button), title ("" when
    // the script gave none) -> the button pressed, 1 OK .. 7 No.
    // InputBox: prompt, title, initial text -> the text, nullopt on Cancel.
    struct UiHandler
    {
        std::function<int(const QString &text, int style, const QString &title)> messageBox;
        std::function<std::optional<QString>(const QString &prompt, const QString &title, const QString &initial)> inputBox;
    };
    // Without a handler of its own or a default one, the boxes go through the
    // program's prompt service (platform/prompt), an empty title becoming the
    // program's name.
    void setUiHandler(UiHandler handler);
    // The handler of every control without its own.
    static void setDefaultUiHandler(UiHandler handler);

    // CreateObject: a new QObject per call; one without a parent is deleted
    // with the script's last reference to it.
    using Factory = std::function<QObject *()>;
    void registerClass(const QString &progId, Factory factory);
    static void registerGlobalClass(const QString &progId, Factory factory);
    // Asked for identifiers registered nowhere (the component factory).
    static void setClassResolver(std::function<QObject *(const QString &progId)> resolver);

signals:
    void errorRaised(); // the "Error" event
    void timedOut();    // the "Timeout" event

private:
    std::unique_ptr<vbs::Runtime> m_rt;
    UiHandler m_ui;
    bool m_timedOut = false;
    QHash<QString, Factory> m_classes;

    vbs::Runtime &runtime();
    template <typename F>
    bool guarded(F &&f);
};

} // namespace pellor::platform
