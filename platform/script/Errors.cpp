// The language's error numbers and their descriptions.

#include "platform/script/Value.h"

namespace pellor::platform::vbs {

// Turns the interpreter's numeric error codes into message texts and throws them as ScriptError
// exceptions. The one-argument raise looks its text up in the table, while the two-argument form
// carries wording chosen by the caller and skips the table. Either way the exception unwinds the
// running script code until something catches it. In the evaluator that can be resumedAfter, which
// records the error when On Error Resume Next is in force and otherwise lets it pass. No state is
// kept between calls.
QString errorDescription(int number)
{
    // The order of the cases has no effect on the result, and a number entered twice does not
    // compile. The texts are literals built at compile time, so returning one needs no heap
    // allocation, which matters when the error being described is a lack of memory.
    switch (number) {
    case 3: return QStringLiteral("Return without GoSub");
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 10: return QStringLiteral("This array is fixed or temporarily locked");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    // The in-place append of "s = s & x" raises this by number when the joined length exceeds
    // maxStringLength. With a limit of 1000, 990 characters plus 20 give 1010 and fail, while
    // exactly 1000 passes. The check comes before the append, so s keeps its old text.
    case 14: return QStringLiteral("Out of string space");
    case 17: return QStringLiteral("Can't perform requested operation");
    case 28: return QStringLiteral("Out of stack space");
    case 35: return QStringLiteral("Sub or Function not defined");
    case 51: return QStringLiteral("Internal error");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 70: return QStringLiteral("Permission denied");
    case 91: return QStringLiteral("Object variable not set");
    case 92: return QStringLiteral("For loop not initialized");
    case 94: return QStringLiteral("Invalid use of Null");
    case 424: return QStringLiteral("Object required");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case 438: return QStringLiteral("Object doesn't support this property or method");
    case 445: return QStringLiteral("Object doesn't support this action");
    case 446: return QStringLiteral("Object doesn't support named arguments");
    case 450: return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case 451: return QStringLiteral("Object not a collection");
    // NameExpr::call raises this by number when a built-in marked valueOnly is used as a
    // statement, before its arguments are evaluated.
    case 458: return QStringLiteral("Variable uses an Automation type not supported in VBScript");
    case 500: return QStringLiteral("Variable is undefined");
    case 501: return QStringLiteral("Illegal assignment");
    case 505: return QStringLiteral("Invalid or unqualified reference");
    case 506: return QStringLiteral("Class not defined");
    case 507: return QStringLiteral("An exception occurred");
    // Same text as 7 under a different number, so code that must tell the two apart has to compare
    // numbers, not descriptions.
    case 1001: return QStringLiteral("Out of memory");
    case 1002: return QStringLiteral("Syntax error");
    case 1003: return QStringLiteral("Expected ':'");
    case 1005: return QStringLiteral("Expected '('");
    case 1006: return QStringLiteral("Expected ')'");
    case 1007: return QStringLiteral("Expected ']'");
    case 1010: return QStringLiteral("Expected identifier");
    case 1011: return QStringLiteral("Expected '='");
    case 1012: return QStringLiteral("Expected 'If'");
    case 1013: return QStringLiteral("Expected 'To'");
    case 1014: return QStringLiteral("Expected 'End'");
    case 1015: return QStringLiteral("Expected 'Function'");
    case 1016: return QStringLiteral("Expected 'Sub'");
    case 1017: return QStringLiteral("Expected 'Then'");
    case 1018: return QStringLiteral("Expected 'Wend'");
    case 1019: return QStringLiteral("Expected 'Loop'");
    case 1020: return QStringLiteral("Expected 'Next'");
    case 1021: return QStringLiteral("Expected 'Case'");
    case 1022: return QStringLiteral("Expected 'Select'");
    case 1023: return QStringLiteral("Expected expression");
    case 1024: return QStringLiteral("Expected statement");
    case 1025: return QStringLiteral("Expected end of statement");
    case 1026: return QStringLiteral("Expected integer constant");
    case 1027: return QStringLiteral("Expected 'While' or 'Until'");
    case 1028: return QStringLiteral("Expected 'While', 'Until' or end of statement");
    case 1029: return QStringLiteral("Expected 'With'");
    case 1030: return QStringLiteral("Identifier too long");
    case 1031: return QStringLiteral("Invalid number");
    case 1032: return QStringLiteral("Invalid character");
    case 1033: return QStringLiteral("Unterminated string constant");
    case 1037: return QStringLiteral("Invalid use of 'Me' keyword");
    case 1038: return QStringLiteral("'loop' without 'do'");
    case 1039: return QStringLiteral("Invalid 'exit' statement");
    case 1040: return QStringLiteral("Invalid 'for' loop control variable");
    case 1041: return QStringLiteral("Name redefined");
    case 1042: return QStringLiteral("Must be first statement on the line");
    case 1044: return QStringLiteral("Cannot use parentheses when calling a Sub");
    case 1045: return QStringLiteral("Expected literal constant");
    case 1046: return QStringLiteral("Expected 'In'");
    case 1047: return QStringLiteral("Expected 'Class'");
    case 1048: return QStringLiteral("Must be defined inside a Class");
    case 1049: return QStringLiteral("Expected Let or Set or Get in property declaration");
    case 1050: return QStringLiteral("Expected 'Property'");
    case 1052: return QStringLiteral("Cannot have multiple default property/method in a Class");
    case 1053: return QStringLiteral("Class initialize or terminate do not have arguments");
    case 1054: return QStringLiteral("Property set or let must have at least one argument");
    case 1055: return QStringLiteral("Unexpected 'Next'");
    case 1057: return QStringLiteral("'Default' must go with 'Public'");
    case 1058: return QStringLiteral("'Default' can only be on Property Get");
    // From here to 5021 the texts concern regular expressions, hence the second set of bracket
    // messages beside 1006 and 1007.
    case 5016: return QStringLiteral("Regular Expression object expected");
    case 5017: return QStringLiteral("Syntax error in regular expression");
    case 5018: return QStringLiteral("Unexpected quantifier");
    case 5019: return QStringLiteral("Expected ']' in regular expression");
    case 5020: return QStringLiteral("Expected ')' in regular expression");
    case 5021: return QStringLiteral("Invalid range in character set");
    // Numbers without an entry, such as 0, 1004 or 1043, end here, so the lookup itself never
    // fails and raise accepts any int.
    default: return QStringLiteral("Unknown runtime error");
    }
}

// Never returns normally. NameExpr::evalOther relies on this by ending in a raise with no return
// value after it.
void raise(int number)
{
    // The values are matched to ScriptError's fields by position, so a change to their order there
    // must be repeated in both overloads. Everything after the description starts empty or zero. A
    // zero line means "not known yet": resumedAfter replaces it with rt.line before recording the
    // error.
    throw ScriptError{number, errorDescription(number), {}, 0, 0, {}, {}, 0};
}

// For errors whose wording depends on the situation. The number needs no entry in the table, and
// an empty description stays empty instead of falling back to the standard text.
void raise(int number, const QString &description)
{
    throw ScriptError{number, description, {}, 0, 0, {}, {}, 0};
}

} // namespace pellor::platform::vbs
