// Language rules that want a precise look: the kind of a result, the source
// forms the lexer accepts, and the number and line of each error.

#include "tests/script/ScriptTestSupport.h"

#include <gtest/gtest.h>

using pellor::test::ScriptHarness;

namespace {

struct KindCase
{
    const char *expr;
    int varType;
    const char *text;
};

TEST(ScriptLanguage, KindAndTextOfResults)
{
    const KindCase cases[] = {
        {"1 + 1", 2, "2"},
        {"32767 + 1", 3, "32768"},
        {"-32768", 3, "-32768"}, // 32768 is a Long before it is negated
        {"2147483647 + 1", 5, "2147483648"},
        {"CLng(1) + 1", 3, "2"},
        {"10 / 4", 5, "2.5"},
        {"10 \\ 4", 2, "2"},
        {"CLng(10) Mod 4", 3, "2"},
        {"2 ^ 2", 5, "4"},
        {"\"a\" & 1", 8, "a1"},
        {"1 & 2", 8, "12"},
        {"1 + \"1\"", 5, "2"},
        {"True + 1", 2, "0"},
        {"CByte(255) + CByte(1)", 2, "256"},
        {"CByte(1) + CByte(1)", 17, "2"},
        {"CSng(1.5) + 1", 4, "2.5"},
        {"CCur(1.5) * 2", 6, "3"},
        {"#1/1/2020# + 1", 7, "1/2/2020"},
        {"#1/2/2020# - #1/1/2020#", 5, "1"},
        {"1 < 2", 11, "True"},
        {"Empty", 0, ""},
        {"Empty + Empty", 2, "0"},
        {"&HFFFF", 2, "-1"},
        {"&H10000", 3, "65536"},
        {"Not 0", 2, "-1"},
        {"Not CLng(0)", 3, "-1"},
        {"True And 5", 2, "5"},
        {"Array(1, 2)(1)", 2, "2"},
        {"1E15", 5, "1E+15"},
        {"123456789012345", 5, "123456789012345"},
        {"0.00001", 5, "0.00001"},
        {"1 / 7", 5, "0.142857142857143"},
        {"CDbl(\"-1.5e2\")", 5, "-150"},
        {"Int(-0.5)", 5, "-1"},
    };
    for (const KindCase &c : cases) {
        ScriptHarness h;
        const QString expr = QString::fromUtf8(c.expr);
        EXPECT_EQ(h.sc.Eval(QStringLiteral("VarType(%1)").arg(expr)).toInt(), c.varType) << c.expr;
        EXPECT_EQ(h.sc.Eval(QStringLiteral("CStr(%1)").arg(expr)).toString(), QString::fromUtf8(c.text)) << c.expr;
        EXPECT_EQ(h.errors.count(), 0) << c.expr << ": " << h.sc.Error.description.toStdString();
    }
}

TEST(ScriptLanguage, SourceForms)
{
    ScriptHarness h;
    const QString out = h.run(QString(QChar(0xFEFF)) + QStringLiteral(
        "OPTION EXPLICIT\r\n"
        "DIM Total : Total = 1 + _\r\n"
        "    2 + _\n"
        "    3\n"
        "Rem a comment line\n"
        "sub MAIN ' the entry, in any case\n"
        "  Dim [odd name], x: [odd name] = \"bracketed\": x = 1 REM trailing remark\n"
        "  msgbox TOTAL & \" \" & [odd name]\n"
        "  If x = 1 Then MsgBox \"one\" Else MsgBox \"other\" ' comment after else\n"
        "  If x = 2 Then MsgBox \"two\"\n"
        "  MsgBox \"tab\tin text\" & \"-\" & \"\"\"quoted\"\"\"\n"
        "  Call MsgBox(\"called\")\n"
        "  Let x = 2 : MsgBox x\n"
        "END SUB\n"));
    EXPECT_EQ(h.errors.count(), 0) << h.sc.Error.description.toStdString() << " line " << h.sc.Error.line;
    EXPECT_EQ(out, QStringLiteral("6 bracketed|one|tab\tin text-\"quoted\"|called|2"));
}

struct ErrorCase
{
    const char *name;
    const char *code;
    int number;
    int line;
};

TEST(ScriptLanguage, SyntaxErrors)
{
    const ErrorCase cases[] = {
        {"unterminated string", "x = 1\nx = \"abc\n", 1033, 2},
        {"missing Then", "If x\n  y = 1\nEnd If\n", 1017, 1},
        {"missing End If", "Sub A\n  If x Then\n    y = 1\nEnd Sub\n", 1012, 4},
        {"missing End Sub", "Sub A\n  x = 1\n", 1014, 3},
        {"missing Loop", "Do\n  x = 1\n", 1019, 3},
        {"missing Wend", "While x\n", 1018, 2},
        {"Next without For", "x = 1\nNext\n", 1055, 2},
        {"Loop without Do", "Loop\n", 1038, 1},
        {"missing Next", "For i = 1 To 2\nx = 1\nEnd Sub\n", 1020, 3},
        {"missing To", "For i = 1 2\nNext\n", 1013, 1},
        {"missing Select", "Select Case x\nCase 1\nEnd If\n", 1022, 3},
        {"bad Exit", "Sub A\n  Exit Do\nEnd Sub\n", 1039, 2},
        {"Exit Function in a Sub", "Sub A\n  Exit Function\nEnd Sub\n", 1039, 2},
        {"expression missing", "x = \n", 1023, 1},
        {"end of statement", "x = 1 2\n", 1025, 1},
        {"invalid character", "x = 1 ? 2\n", 1032, 1},
        {"nested Sub", "Sub A\nSub B\nEnd Sub\nEnd Sub\n", 1024, 2},
        {"redefined local", "Sub A\n  Dim x, x\nEnd Sub\n", 1041, 2},
        {"redefined method", "Class C\nSub Go\nEnd Sub\nSub go()\nEnd Sub\nEnd Class\n", 1041, 5},
        {"Property outside a class", "Property Get P\nEnd Property\n", 1048, 1},
        {"Sub inside a Sub's block", "Sub A\n  If x Then\n    Sub B\n    End Sub\n  End If\nEnd Sub\n", 1024, 3},
        {"Case value and no statement", "Select Case x\nCase 1 2\nEnd Select\n", 1025, 2},
        {"hex digits missing", "x = &H + 1\n", 1031, 1},
        {"End Select after a statement", "Select Case x\nCase 1\n y = 1 End Select\n", 1025, 3},
        {"missing End Class", "Class C\n  Dim x\n", 1014, 3},
        {"Let without argument", "Class C\nProperty Let P()\nEnd Property\nEnd Class\n", 1054, 2},
        {"two defaults", "Class C\nPublic Default Function A\nEnd Function\nPublic Default Function B\nEnd Function\nEnd Class\n", 1052, 4},
        {"bad date literal", "x = #not a date#\n", 1002, 1},
        {"bad hex", "x = &HZZ\n", 1031, 1},
        {"Case with a range", "Select Case x\nCase 1 To 10\nEnd Select\n", 1025, 2},
        {"Case Is", "Select Case x\nCase 1\nCase Is > 3\nEnd Select\n", 1023, 3},
        {"Sub call with two arguments in parentheses", "x = 1\nMsgBox(\"a\", 1)\n", 1044, 2},
        {"member call with two arguments in parentheses", "Sub A\n  o.Go(1, 2)\nEnd Sub\n", 1044, 2},
        {"syntax error inside Const", "Const a b\n", 1011, 1},
        {"deep nesting", nullptr, 28, 1},
    };
    for (const ErrorCase &c : cases) {
        ScriptHarness h;
        const QString code = c.code ? QString::fromUtf8(c.code)
                                    : QStringLiteral("x = ") + QString(2000, QLatin1Char('(')) + QStringLiteral("1")
                                          + QString(2000, QLatin1Char(')'));
        EXPECT_FALSE(h.sc.AddCode(code)) << c.name;
        EXPECT_EQ(h.sc.Error.number, c.number) << c.name << ": " << h.sc.Error.description.toStdString();
        EXPECT_EQ(h.sc.Error.line, c.line) << c.name;
        EXPECT_EQ(h.errors.count(), 1) << c.name;
    }
}

TEST(ScriptLanguage, RuntimeErrors)
{
    const ErrorCase cases[] = {
        {"text times number", "x = 1\nx = \"a\" * 2\n", 13, 2},
        {"index past the end", "Dim a(2)\na(3) = 1\n", 9, 2},
        {"wrong rank", "Dim a(2, 2)\nx = a(1)\n", 9, 2},
        {"UBound of a dynamic array never sized", "Dim a()\nx = UBound(a)\n", 9, 2},
        {"ReDim of a fixed array", "Dim a(2)\nReDim a(5)\n", 10, 2},
        {"ReDim Preserve of a first dimension", "ReDim a(1, 1)\nReDim Preserve a(2, 1)\n", 9, 2},
        {"division by zero", "x = 0\ny = 5 \\ x\n", 11, 2},
        {"overflow", "x = CInt(\"70000\")\n", 6, 1},
        {"Null where a value is needed", "x = Len(Null)\ny = Left(Null, CInt(Null))\n", 94, 2},
        {"Set of a number", "Set x = 5\n", 424, 1},
        {"member of Nothing", "Set x = Nothing\nx.Go\n", 424, 2},
        {"Nothing as a value", "Set o = Nothing\nx = o + 1\n", 91, 2},
        {"object without a default", "Class C\nEnd Class\nSet o = New C\nx = o & \"\"\n", 438, 4},
        {"unknown class", "Set o = New Missing\n", 506, 1},
        {"wrong argument count", "Sub S(a)\nEnd Sub\nS 1, 2\n", 450, 3},
        {"built-in argument count", "x = Left(\"a\")\n", 450, 1},
        {"For Each over a number", "For Each x In 5\nNext\n", 451, 1},
        {"assignment to a constant", "Const K = 1\nK = 2\n", 501, 2},
        {"Mid from zero", "x = Mid(\"abc\", 0)\n", 5, 1},
        {"Chr out of range", "x = Chr(300)\n", 5, 1},
        {"undefined with Option Explicit", "Option Explicit\nDim a\na = b\n", 500, 3},
        {"calling a variable", "x = 1\nx 2\n", 13, 2},
        {"array as text", "x = Array(1) & \"\"\n", 13, 1},
        {"error raised by script", "Err.Raise 5000\n", 5000, 1},
        {"runaway text", "s = \"ab\"\nDo: s = s & s: Loop\n", 14, 2},
        {"runaway text in a procedure", "Sub Grow\n  Dim s: s = \"ab\"\n  Do\n    s = s & s\n  Loop\nEnd Sub\nGrow\n", 14, 4},
        {"huge text", "x = Space(2000000000)\n", 14, 1},
        {"huge array", "ReDim a(100000, 100000)\n", 7, 1},
        {"line of the called procedure", "Sub Inner\n  Err.Raise 7\nEnd Sub\nSub Outer\n  Inner\nEnd Sub\nOuter\n", 7, 2},
        {"ReDim of an array lent ByRef", "Dim a()\nReDim a(2)\nSub Grow(x)\n  ReDim a(5)\nEnd Sub\nGrow a(1)\n", 10, 4},
    };
    for (const ErrorCase &c : cases) {
        ScriptHarness h;
        h.sc.MaxStringLength = 1 << 16; // the runaway texts stop early
        EXPECT_FALSE(h.sc.AddCode(QString::fromUtf8(c.code))) << c.name;
        EXPECT_EQ(h.sc.Error.number, c.number) << c.name << ": " << h.sc.Error.description.toStdString();
        EXPECT_EQ(h.sc.Error.line, c.line) << c.name;
        EXPECT_EQ(h.errors.count(), 1) << c.name;
    }
}

TEST(ScriptLanguage, TopLevelDeclarationsHoldForTheWholeText)
{
    ScriptHarness h;
    const QString out = h.run(QStringLiteral("Option Explicit\n"
                                             "total = LIMIT * 2\n"
                                             "MsgBox total\n"
                                             "Dim total\n"
                                             "Const LIMIT = 21\n"));
    EXPECT_EQ(h.errors.count(), 0) << h.sc.Error.description.toStdString();
    EXPECT_EQ(out, QStringLiteral("42"));
}

TEST(ScriptLanguage, ResumeNextSkipsOnlyTheFailingStatement)
{
    ScriptHarness h;
    const QString out = h.run(QStringLiteral(
        "Function Risky(n)\n"
        "  Risky = 10 / n\n"
        "  MsgBox \"not after the error\"\n"
        "End Function\n"
        "Sub Main\n"
        "  On Error Resume Next\n"
        "  Dim r: r = \"kept\"\n"
        "  r = Risky(0)\n"
        "  MsgBox r & \" \" & Err.Number: Err.Clear\n"
        "  For i = 1 To 3\n"
        "    x = 1 / (i - 2)\n"
        "    If Err.Number <> 0 Then MsgBox \"loop \" & i: Err.Clear\n"
        "  Next\n"
        "  On Error GoTo 0\n"
        "  MsgBox \"end \" & Err.Number\n"
        "End Sub\n"));
    EXPECT_EQ(h.errors.count(), 0);
    EXPECT_EQ(out, QStringLiteral("kept 11|loop 2|end 0"));
}

TEST(ScriptLanguage, ClassTerminateRunsWhenTheLastReferenceGoes)
{
    ScriptHarness h;
    const QString out = h.run(QStringLiteral(
        "Class T\n"
        "  Public Name\n"
        "  Sub Class_Terminate\n"
        "    MsgBox \"bye \" & Name\n"
        "  End Sub\n"
        "End Class\n"
        "Sub Scope\n"
        "  Dim local: Set local = New T: local.Name = \"local\"\n"
        "End Sub\n"
        "Sub Main\n"
        "  Dim a, b\n"
        "  Set a = New T: a.Name = \"a\"\n"
        "  Set b = a\n"
        "  Set a = Nothing\n"
        "  MsgBox \"still held\"\n"
        "  b = 0\n"
        "  Scope\n"
        "  MsgBox \"done\"\n"
        "End Sub\n"));
    EXPECT_EQ(h.errors.count(), 0) << h.sc.Error.description.toStdString();
    EXPECT_EQ(out, QStringLiteral("still held|bye a|bye local|done"));
}

TEST(ScriptLanguage, ClassTerminateOfGlobalObjectsRunsWhenTheControlEnds)
{
    QStringList shown;
    {
        ScriptHarness h;
        h.run(QStringLiteral("Class T\n  Sub Class_Terminate\n    MsgBox \"bye\"\n  End Sub\nEnd Class\n"
                             "Dim keep\nSet keep = New T\n"));
        EXPECT_TRUE(h.shown.isEmpty());
        h.sc.Reset();
        shown = h.shown;
    }
    EXPECT_EQ(shown, QStringList({"bye"}));
}

TEST(ScriptLanguage, LongChainsOfObjectsAndArraysAreReleasedWithoutRecursion)
{
    ScriptHarness h;
    const QString out = h.run(QStringLiteral(
        "Class Node\n  Public NextNode\nEnd Class\n"
        "Sub Main\n"
        "  Dim head, n, i, a\n"
        "  Set head = Nothing\n"
        "  For i = 1 To 200000\n"
        "    Set n = New Node: Set n.NextNode = head: Set head = n\n"
        "  Next\n"
        "  Set n = Nothing: Set head = Nothing\n"
        "  For i = 1 To 200000: a = Array(a): Next\n"
        "  a = 0\n"
        "  MsgBox \"released\"\n"
        "End Sub\n"));
    EXPECT_EQ(out, QStringLiteral("released"));
}

TEST(ScriptLanguage, OverlongExpressionIsAnErrorNotACrash)
{
    ScriptHarness h;
    QString code = QStringLiteral("x = 1");
    for (int i = 0; i < 20000; ++i)
        code += QStringLiteral(" + 1");
    EXPECT_FALSE(h.sc.AddCode(code));
    EXPECT_EQ(h.sc.Error.number, 28);
}

} // namespace
