// The script control as the script runner uses it: named objects, AddCode,
// Run, errors with their lines, the time-out, message boxes through the UI
// handler, CreateObject, and fresh state per control.

#include "tests/script/ScriptTestSupport.h"
#include "platform/prompt/Prompt.h"

#include <QPointer>
#include <QThread>
#include <QVariant>

#include <gtest/gtest.h>

using pellor::platform::ScriptControl;
using pellor::test::ScriptHarness;

namespace {

// Stands in for the host objects: commands, properties, lists, children.
class Host : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int Version READ version)
public:
    QStringList commands;
    QString m_caption = QStringLiteral("start");

    QString caption() const { return m_caption; }
    void setCaption(const QString &c) { m_caption = c; }
    int version() const { return 7; }

    Q_INVOKABLE QVariant ExecMenuCommand(const QVariant &command)
    {
        commands << command.toString();
        return QVariant();
    }
    Q_INVOKABLE int Add(int a, int b) { return a + b; }
    Q_INVOKABLE QString Describe(const QString &text, bool loud = false)
    {
        return loud ? text.toUpper() + QLatin1Char('!') : text;
    }
    Q_INVOKABLE QVariantList Names() const { return {QStringLiteral("a"), QStringLiteral("b"), 3}; }
    Q_INVOKABLE QObject *Make(const QString &name)
    {
        auto *o = new Host;
        o->setParent(this);
        o->setObjectName(name);
        o->m_caption = name;
        return o;
    }
    Q_INVOKABLE void ExecQuit(QVariant &connector, QVariant &instance)
    {
        instance = QVariant::fromValue<QObject *>(nullptr);
        connector = QVariant::fromValue<QObject *>(nullptr);
    }
public slots:
    void Ping() { commands << QStringLiteral("ping"); }
};

// A collection as the program's windows list is: Count and Item(index).
class Forms : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
public:
    QList<QObject *> items;
    Q_INVOKABLE int Count() const { return int(items.size()); }
    Q_INVOKABLE QObject *Item(int i) const { return i >= 0 && i < items.size() ? items[i] : nullptr; }
    Q_INVOKABLE QObject *Item(const QString &name) const
    {
        for (QObject *o : items)
            if (o->property("Caption").toString().compare(name, Qt::CaseInsensitive) == 0)
                return o;
        return nullptr;
    }
};

// Runs a script of its own from inside a call, as a console line run from a
// script does.
class Nester : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QVariant RunInner(const QString &code)
    {
        ScriptControl inner;
        inner.AddCode(code);
        return inner.Eval(QStringLiteral("result"));
    }
    Q_INVOKABLE void Slow() { QThread::msleep(150); }
};

TEST(ScriptControlObjects, AScriptRunFromInsideAHostCallLeavesTheOuterRunIntact)
{
    ScriptHarness h;
    Nester nester;
    h.sc.Timeout = 100;
    h.sc.AddObject(QStringLiteral("Nester"), &nester);
    h.run(QStringLiteral("Sub Main\n"
                         "  Dim outer: outer = \"kept\"\n"
                         "  MsgBox Nester.RunInner(\"outer = 1: result = 6 * 7\") & \" \" & outer\n"
                         "  Nester.Slow\n"
                         "  MsgBox \"not reached: the slow call used up the time\"\n"
                         "End Sub\n"));
    EXPECT_EQ(h.shown, QStringList({"42 kept"}));
    EXPECT_EQ(h.timeouts.count(), 1);
}

TEST(ScriptControlObjects, GlobalMembersAnswerWithAndWithoutTheName)
{
    ScriptHarness h;
    Host script, app;
    h.sc.AddObject(QStringLiteral("QV_SCRIPT"), &script, true);
    h.sc.AddObject(QStringLiteral("QV_APP"), &app, false);
    h.run(QStringLiteral("Sub Main\n"
                         "  ExecMenuCommand \"Save Document\"\n"
                         "  QV_SCRIPT.ExecMenuCommand \"save_document\"\n"
                         "  execmenucommand(\"lower\")\n"
                         "  QV_APP.ExecMenuCommand \"app\"\n"
                         "  MsgBox TypeName(Version) & \" \" & QV_APP.Version\n"
                         "End Sub\n"));
    EXPECT_EQ(h.errors.count(), 0) << h.sc.Error.description.toStdString();
    EXPECT_EQ(script.commands, QStringList({"Save Document", "save_document", "lower"}));
    EXPECT_EQ(app.commands, QStringList({"app"}));
    // Version is a member of both, but only the first object's members are global.
    EXPECT_EQ(h.shown, QStringList({"Long 7"}));
}

TEST(ScriptControlObjects, QtsOwnMembersAreNoGlobalNames)
{
    ScriptHarness h;
    Host script;
    QObject plain;
    h.sc.AddObject(QStringLiteral("QV_SCRIPT"), &script, true);
    h.sc.AddObject(QStringLiteral("QV_PLAIN"), &plain, true);
    // objectName and deleteLater belong to QObject: plain script variables here.
    const QString out = h.run(QStringLiteral("Sub Main\n"
                                             "  objectName = \"mine\"\n"
                                             "  MsgBox objectName & \" \" & TypeName(deleteLater) & \" \" & Version\n"
                                             "  QV_SCRIPT.objectName = \"named\"\n"
                                             "End Sub\n"));
    EXPECT_EQ(h.errors.count(), 0) << h.sc.Error.description.toStdString();
    EXPECT_EQ(out, QStringLiteral("mine Empty 7"));
    EXPECT_EQ(script.objectName(), QStringLiteral("named")); // still reached through the name
}

TEST(ScriptControlObjects, MembersByNameWithConversions)
{
    ScriptHarness h;
    Host host;
    h.sc.AddObject(QStringLiteral("Host"), &host);
    const QString out = h.run(QStringLiteral(
        "Sub Main\n"
        "  MsgBox host.caption\n"
        "  Host.CAPTION = 12\n"
        "  MsgBox Host.Add(\"2\", 3.4) & \" \" & Host.Describe(\"hi\") & \" \" & Host.Describe(\"hi\", True)\n"
        "  Dim n, x: n = Host.Names()\n"
        "  For Each x In n: MsgBox x: Next\n"
        "  Dim child: Set child = Host.Make(\"kid\")\n"
        "  MsgBox child.Caption & \" \" & TypeName(child) & \" \" & Host.kid.Caption\n"
        "  Host.Ping\n"
        "End Sub\n"));
    EXPECT_EQ(h.errors.count(), 0) << h.sc.Error.description.toStdString();
    EXPECT_EQ(out, QStringLiteral("start|5 hi HI!|a|b|3|kid Host kid"));
    EXPECT_EQ(host.caption(), QStringLiteral("12"));
    EXPECT_EQ(host.commands, QStringList({"ping"}));
}

TEST(ScriptControlObjects, MemberErrorsAreScriptErrors)
{
    struct Case { const char *name; const char *code; int number; };
    const Case cases[] = {
        {"unknown member", "Host.NoSuch 1", 438},
        {"read-only property", "Host.Version = 3", 438},
        {"wrong argument count", "x = Host.Add(1)", 450},
        {"text for a number", "x = Host.Add(\"a\", 1)", 13},
        {"member of a non-object", "x = 5: x.Caption = 1", 424},
    };
    for (const Case &c : cases) {
        ScriptHarness h;
        Host host;
        h.sc.AddObject(QStringLiteral("Host"), &host);
        EXPECT_FALSE(h.sc.AddCode(QString::fromUtf8(c.code))) << c.name;
        EXPECT_EQ(h.sc.Error.number, c.number) << c.name;
        EXPECT_EQ(h.sc.Error.line, 1) << c.name;
        EXPECT_EQ(h.errors.count(), 1) << c.name;
    }
}

TEST(ScriptControlObjects, ForEachOverAHostCollectionAndDefaultMember)
{
    ScriptHarness h;
    Forms forms;
    Host a, b;
    a.setCaption(QStringLiteral("frmMain"));
    b.setCaption(QStringLiteral("frmDoc"));
    forms.items = {&a, &b};
    h.sc.AddObject(QStringLiteral("QV_FORMS"), &forms);
    const QString out = h.run(QStringLiteral("Sub Main\n"
                                             "  Dim f\n"
                                             "  For Each f In QV_FORMS\n"
                                             "    MsgBox f.Caption\n"
                                             "  Next\n"
                                             "  MsgBox QV_FORMS(1).Caption & \" \" & QV_FORMS.Count\n"
                                             "  MsgBox QV_FORMS(\"FRMMAIN\").Caption & \" \" & QV_FORMS.Item(1).Caption\n"
                                             "End Sub\n"));
    EXPECT_EQ(h.errors.count(), 0) << h.sc.Error.description.toStdString();
    EXPECT_EQ(out, QStringLiteral("frmMain|frmDoc|frmDoc 2|frmMain frmDoc"));
}

TEST(ScriptControlObjects, ReferenceParametersHandValuesBack)
{
    ScriptHarness h;
    Host host;
    h.sc.AddObject(QStringLiteral("QV_SCRIPT"), &host, true);
    const QString out = h.run(QStringLiteral("Sub Main\n"
                                             "  Dim c, i\n"
                                             "  Set c = QV_SCRIPT: Set i = QV_SCRIPT\n"
                                             "  ExecQuit c, i\n"
                                             "  MsgBox (c Is Nothing) & \" \" & (i Is Nothing)\n"
                                             "End Sub\n"));
    EXPECT_EQ(h.errors.count(), 0) << h.sc.Error.description.toStdString();
    EXPECT_EQ(out, QStringLiteral("True True"));
}

TEST(ScriptControlObjects, AGoneObjectIsAnErrorNotACrash)
{
    ScriptHarness h;
    auto *host = new Host;
    h.sc.AddObject(QStringLiteral("Host"), host);
    delete host;
    EXPECT_FALSE(h.sc.AddCode(QStringLiteral("x = Host.Caption")));
    EXPECT_EQ(h.sc.Error.number, 424);
}

TEST(ScriptControlRun, RunsMainWithArgumentsAndResults)
{
    ScriptHarness h;
    ASSERT_TRUE(h.sc.AddCode(QStringLiteral("Function Add(a, b)\n  Add = a + b\nEnd Function\n"
                                            "Function Hello(n)\n  Hello = \"hi \" & n\nEnd Function\n")));
    EXPECT_EQ(h.sc.Run(QStringLiteral("add"), {2, 3}).toInt(), 5);
    EXPECT_EQ(h.sc.Run(QStringLiteral("Hello"), {QStringLiteral("you")}).toString(), QStringLiteral("hi you"));
    EXPECT_EQ(h.sc.Eval(QStringLiteral("Add(1, 1) * 10")).toInt(), 20);
    EXPECT_TRUE(h.sc.ExecuteStatement(QStringLiteral("g = Add(4, 4)")));
    EXPECT_EQ(h.sc.Eval(QStringLiteral("g")).toInt(), 8);
    EXPECT_EQ(h.errors.count(), 0);

    EXPECT_FALSE(h.sc.Run(QStringLiteral("Missing")).isValid());
    EXPECT_EQ(h.sc.Error.number, 35);
    EXPECT_FALSE(h.sc.Run(QStringLiteral("Add"), {1}).isValid());
    EXPECT_EQ(h.sc.Error.number, 450);
}

TEST(ScriptControlRun, SyntaxErrorNamesItsLineAndRunsNothing)
{
    ScriptHarness h;
    EXPECT_FALSE(h.sc.AddCode(QStringLiteral("MsgBox \"top\"\nSub Main\n  If x Then MsgBox 1 Else\n  y = = 2\nEnd Sub\n")));
    EXPECT_EQ(h.errors.count(), 1);
    EXPECT_EQ(h.sc.Error.number, 1023);
    EXPECT_EQ(h.sc.Error.description, QStringLiteral("Expected expression"));
    EXPECT_EQ(h.sc.Error.line, 4);
    EXPECT_EQ(h.sc.Error.text, QStringLiteral("y = = 2"));
    EXPECT_EQ(h.sc.Error.source, QStringLiteral("VBScript compilation error"));
    EXPECT_TRUE(h.shown.isEmpty());
    EXPECT_FALSE(h.sc.hasProcedure(QStringLiteral("main")));
}

TEST(ScriptControlRun, SyntaxErrorOnTheThirdLine)
{
    ScriptHarness h;
    EXPECT_FALSE(h.sc.AddCode(QStringLiteral("Sub Main\r\n  MsgBox 1\r\n  MsgBox (2\r\nEnd Sub\r\n")));
    EXPECT_EQ(h.sc.Error.line, 3);
    EXPECT_EQ(h.sc.Error.description, QStringLiteral("Expected ')'"));
}

TEST(ScriptControlRun, RuntimeErrorNamesItsLineAndStopsTheRun)
{
    ScriptHarness h;
    const QString out = h.run(QStringLiteral("Sub Main\n  MsgBox \"a\"\n  x = 1 / 0\n  MsgBox \"b\"\nEnd Sub\n"));
    EXPECT_EQ(out, QStringLiteral("a"));
    EXPECT_EQ(h.errors.count(), 1);
    EXPECT_EQ(h.sc.Error.number, 11);
    EXPECT_EQ(h.sc.Error.description, QStringLiteral("Division by zero"));
    EXPECT_EQ(h.sc.Error.line, 3);
    EXPECT_EQ(h.sc.Error.source, QStringLiteral("VBScript runtime error"));
    // The control stays usable after an error.
    EXPECT_EQ(h.sc.Eval(QStringLiteral("1 + 1")).toInt(), 2);
}

TEST(ScriptControlRun, ErrorRaisedByTheScriptKeepsItsTexts)
{
    ScriptHarness h;
    h.run(QStringLiteral("Sub Main\n  Err.Raise 1234, \"Mine\", \"It broke\"\nEnd Sub\n"));
    EXPECT_EQ(h.sc.Error.number, 1234);
    EXPECT_EQ(h.sc.Error.description, QStringLiteral("It broke"));
    EXPECT_EQ(h.sc.Error.source, QStringLiteral("Mine"));
    EXPECT_EQ(h.sc.Error.line, 2);
}

TEST(ScriptControlRun, HandlersMayDeleteTheControl)
{
    for (const char *code : {"x = 1 / 0", "Do: Loop"}) {
        auto *sc = new ScriptControl;
        sc->Timeout = 100;
        QPointer<ScriptControl> alive(sc);
        auto drop = [&sc] {
            delete sc;
            sc = nullptr;
        };
        QObject::connect(sc, &ScriptControl::errorRaised, drop);
        QObject::connect(sc, &ScriptControl::timedOut, drop);
        EXPECT_FALSE(sc->AddCode(QString::fromUtf8(code))) << code;
        EXPECT_TRUE(alive.isNull()) << code;
    }
}

TEST(ScriptControlRun, TimeoutStopsAnEndlessLoop)
{
    ScriptHarness h;
    h.sc.Timeout = 200;
    h.run(QStringLiteral("Sub Main\n  MsgBox \"in\"\n  Do: Loop\nEnd Sub\n"));
    EXPECT_EQ(h.timeouts.count(), 1);
    EXPECT_EQ(h.errors.count(), 0);
    EXPECT_TRUE(h.sc.timedOutLast());
    EXPECT_EQ(h.shown, QStringList({"in"}));
    // Loops inside On Error Resume Next and inside calls are stopped too.
    ASSERT_TRUE(h.sc.AddCode(QStringLiteral("Sub Spin\n  On Error Resume Next\n  While True: x = x + 1: Wend\nEnd Sub\n"
                                            "Function Rec(n)\n  Rec = Rec(n)\nEnd Function\n")));
    h.sc.Run(QStringLiteral("Spin"));
    EXPECT_EQ(h.timeouts.count(), 2);
    // And the next run starts its own clock.
    EXPECT_EQ(h.sc.Eval(QStringLiteral("2 * 3")).toInt(), 6);
    EXPECT_FALSE(h.sc.timedOutLast());
}

TEST(ScriptControlRun, TimeoutStopsCodeWithoutLoopsOrCalls)
{
    // Each line takes a while and none is a loop turn or a call: the clock is
    // read between statements all the same.
    const struct
    {
        const char *name;
        const char *line;
    } cases[] = {
        {"arrays", "ReDim a(999999)\n"},
        {"texts", "s = Space(3000000) & Space(3000000)\n"},
    };
    for (const auto &c : cases) {
        ScriptHarness h;
        h.sc.Timeout = 100;
        QString code;
        for (int i = 0; i < 2000; ++i)
            code += QString::fromUtf8(c.line);
        code += QStringLiteral("MsgBox \"finished\"\n");
        EXPECT_FALSE(h.sc.AddCode(code)) << c.name;
        EXPECT_EQ(h.timeouts.count(), 1) << c.name;
        EXPECT_EQ(h.errors.count(), 0) << c.name;
        EXPECT_TRUE(h.shown.isEmpty()) << c.name;
    }
}

TEST(ScriptControlRun, TimeSpentInMessageBoxesDoesNotCount)
{
    ScriptHarness h;
    h.sc.Timeout = 150;
    ScriptControl::UiHandler slow;
    slow.messageBox = [](const QString &, int, const QString &) {
        QThread::msleep(300);
        return 1;
    };
    h.sc.setUiHandler(slow);
    h.run(QStringLiteral("Sub Main\n  MsgBox 1\n  For i = 1 To 1000: Next\nEnd Sub\n"));
    EXPECT_EQ(h.timeouts.count(), 0);
    EXPECT_EQ(h.errors.count(), 0);
}

TEST(ScriptControlRun, DeepRecursionIsOutOfStackSpace)
{
    ScriptHarness h;
    h.run(QStringLiteral("Function Down(n)\n  Down = Down(n + 1) + 1\nEnd Function\nSub Main\n  Down 0\nEnd Sub\n"));
    EXPECT_EQ(h.sc.Error.number, 28);
    EXPECT_EQ(h.sc.Error.description, QStringLiteral("Out of stack space"));
    EXPECT_EQ(h.sc.Error.line, 2);
}

TEST(ScriptControlRun, EachControlStartsFresh)
{
    {
        ScriptHarness first;
        first.run(QStringLiteral("Dim shared\nshared = \"set\"\nSub Main\n  MsgBox shared\nEnd Sub\n"));
        EXPECT_EQ(first.shown, QStringList({"set"}));
    }
    ScriptHarness second;
    second.run(QStringLiteral("Sub Main\n  MsgBox IsEmpty(shared) & TypeName(shared)\nEnd Sub\n"));
    EXPECT_EQ(second.shown, QStringList({"TrueEmpty"}));

    // Without Randomize, every run draws the same numbers.
    ScriptHarness r1, r2;
    EXPECT_EQ(r1.sc.Eval(QStringLiteral("Rnd & \" \" & Rnd")).toString(),
              r2.sc.Eval(QStringLiteral("Rnd & \" \" & Rnd")).toString());

    ScriptHarness h;
    h.run(QStringLiteral("x = 5\nSub Main\nEnd Sub\n"));
    h.sc.Reset();
    EXPECT_FALSE(h.sc.hasProcedure(QStringLiteral("main")));
    EXPECT_TRUE(h.sc.Eval(QStringLiteral("IsEmpty(x)")).toBool());
}

TEST(ScriptControlUi, MessageAndInputBoxesGoThroughTheHandler)
{
    ScriptHarness h;
    h.reply = 6;
    h.answers = {QStringLiteral("typed"), std::nullopt};
    const QString out = h.run(QStringLiteral(
        "Sub Main\n"
        "  If MsgBox(\"Go on?\", vbYesNo + vbQuestion, \"Ask\") = vbYes Then a = InputBox(\"Name:\", \"T\", \"def\")\n"
        "  b = InputBox(\"Again:\")\n"
        "  MsgBox a & \"|\" & IsEmpty(b)\n"
        "End Sub\n"));
    EXPECT_EQ(out, QStringLiteral("Go on?|typed|True"));
    EXPECT_EQ(h.styles.first(), 36);
    EXPECT_EQ(h.titles, QStringList({"Ask", ""}));
    EXPECT_EQ(h.prompts, QStringList({"Name:", "Again:"}));
}

TEST(ScriptControlUi, WithoutAllowUiBoxesArePermissionDenied)
{
    ScriptHarness h;
    h.sc.AllowUI = false;
    h.run(QStringLiteral("Sub Main\n  MsgBox \"no\"\nEnd Sub\n"));
    EXPECT_TRUE(h.shown.isEmpty());
    EXPECT_EQ(h.sc.Error.number, 70);
    EXPECT_EQ(h.sc.Error.description, QStringLiteral("Permission denied"));
}

TEST(ScriptControlUi, DefaultHandlerServesControlsWithoutTheirOwn)
{
    QStringList seen;
    ScriptControl::UiHandler ui;
    ui.messageBox = [&seen](const QString &text, int, const QString &) {
        seen << text;
        return 1;
    };
    ScriptControl::setDefaultUiHandler(ui);
    ScriptControl sc;
    EXPECT_TRUE(sc.AddCode(QStringLiteral("MsgBox \"via default\"")));
    EXPECT_EQ(seen, QStringList({"via default"}));
    ScriptControl::setDefaultUiHandler({}); // it refers to this case's list
}

TEST(ScriptControlCreateObject, RegisteredClassesAreCreatedAndReleased)
{
    ScriptHarness h;
    QPointer<QObject> made;
    h.sc.registerClass(QStringLiteral("Pellor.Host"), [&made] {
        auto *o = new Host;
        made = o;
        return o;
    });
    const QString out = h.run(QStringLiteral("Sub Main\n"
                                             "  Dim o: Set o = CreateObject(\"pellor.host\")\n"
                                             "  MsgBox o.Add(2, 2)\n"
                                             "  Set o = Nothing\n"
                                             "  Set o = CreateObject(\"No.Such\")\n"
                                             "End Sub\n"));
    EXPECT_EQ(out, QStringLiteral("4"));
    EXPECT_TRUE(made.isNull()); // the script's last reference deleted it
    EXPECT_EQ(h.sc.Error.number, 429);
    EXPECT_EQ(h.sc.Error.line, 5);
}

TEST(ScriptControlCreateObject, GlobalRegistrationAndResolver)
{
    ScriptControl::registerGlobalClass(QStringLiteral("Lib.Known"), [] { return new Host; });
    ScriptControl::setClassResolver([](const QString &id) -> QObject * {
        return id == QStringLiteral("Lib.Resolved") ? new Host : nullptr;
    });
    ScriptHarness h;
    h.run(QStringLiteral("Sub Main\n  MsgBox CreateObject(\"Lib.Known\").Version & CreateObject(\"Lib.Resolved\").Version\nEnd Sub\n"));
    EXPECT_EQ(h.shown, QStringList({"77"}));
    ScriptControl::setClassResolver(nullptr);
}

TEST(ScriptControlCreateObject, ObjectsHeldInACycleAreReleasedWithTheControl)
{
    QPointer<QObject> made;
    {
        ScriptHarness h;
        h.sc.registerClass(QStringLiteral("Pellor.Host"), [&made] {
            auto *o = new Host;
            made = o;
            return o;
        });
        h.run(QStringLiteral("Class Node\n  Public Other, Keep\nEnd Class\n"
                             "Sub Main\n"
                             "  Dim x, y\n"
                             "  Set x = New Node: Set y = New Node\n"
                             "  Set x.Other = y: Set y.Other = x\n"
                             "  Set x.Keep = CreateObject(\"Pellor.Host\")\n"
                             "End Sub\n"));
        EXPECT_EQ(h.errors.count(), 0) << h.sc.Error.description.toStdString();
        EXPECT_FALSE(made.isNull()); // the cycle still holds it
    }
    EXPECT_TRUE(made.isNull());
}

} // namespace

namespace {

TEST(ScriptControlUi, WithoutAHandlerBoxesGoThroughThePromptService)
{
    auto &prompts = pellor::platform::ScriptedPrompts::installNew();
    prompts.answer(7);
    prompts.answerText(QStringLiteral("from prompt"));
    ScriptControl sc;
    ASSERT_TRUE(sc.AddCode(QStringLiteral("r = MsgBox(\"Sure?\", vbYesNo, \"Mine\")\n"
                                          "t = InputBox(\"Your name\")\n")));
    EXPECT_EQ(sc.Eval(QStringLiteral("r")).toInt(), 7);
    EXPECT_EQ(sc.Eval(QStringLiteral("t")).toString(), QStringLiteral("from prompt"));
    const auto boxes = prompts.askedOf(QStringLiteral("messageBox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Sure?"));
    EXPECT_EQ(boxes[0].style, 4);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Mine"));
    const auto inputs = prompts.askedOf(QStringLiteral("inputText"));
    ASSERT_EQ(inputs.size(), 1);
    EXPECT_EQ(inputs[0].text, QStringLiteral("Your name"));
    EXPECT_EQ(inputs[0].title, QStringLiteral("Pellor"));
    pellor::platform::PromptService::install(nullptr);
}

} // namespace

#include "ControlTest.moc"
