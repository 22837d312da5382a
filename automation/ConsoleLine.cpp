#include "automation/ConsoleLine.h"

#include "platform/console/ConsoleRunner.h"
#include "platform/text/modUtils.h"

#include <QFileInfo>
#include <QStringList>

#include <array>
#include <utility>

namespace pellor::automation {

namespace {

// A value as a script expression: string literals joined by "&", a control
// character as Chr(n), and a literal broken after each "/", so that no "//"
// (which separates the line's statements) is ever made of a value or of a
// value and the text around it.
QString scriptExpression(const QString &value)
{
    QStringList parts;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            parts << QLatin1Char('"') + literal + QLatin1Char('"');
        literal.clear();
    };
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            flush();
            parts << QStringLiteral("Chr(%1)").arg(c.unicode());
            continue;
        }
        literal += c;
        if (c == u'"')
            literal += c;
        else if (c == u'/')
            flush();
    }
    flush();
    return parts.isEmpty() ? QStringLiteral("\"\"") : parts.join(QStringLiteral(" & "));
}

// Where the scan of a line stands, as the language that runs it reads it.
struct QuoteState
{
    enum Place { Bare, InSingle, InDouble } place = Bare;
    bool escaped = false; // the character before was an escaping backslash

    // Moves past one character of the line's own text.
    void step(QChar c, MacroQuoting quoting)
    {
        if (quoting == MacroQuoting::Script) {
            // Script text: only string literals ("" inside one toggles twice).
            if (c == u'"')
                place = place == InDouble ? Bare : InDouble;
            return;
        }
        if (quoting != MacroQuoting::Shell)
            return; // values go in as they are: where they stand does not matter
        if (escaped) {
            escaped = false;
            return;
        }
        switch (place) {
        case Bare:
            if (c == u'\\')
                escaped = true;
            else if (c == u'\'')
                place = InSingle;
            else if (c == u'"')
                place = InDouble;
            break;
        case InSingle:
            if (c == u'\'')
                place = Bare;
            break;
        case InDouble:
            if (c == u'\\')
                escaped = true;
            else if (c == u'"')
                place = Bare;
            break;
        }
    }
};

// A value as written where the scan stands, so that it is read as exactly its
// characters: one word bare, the same characters inside quotes.
QString quoted(const QString &value, MacroQuoting quoting, const QuoteState &state)
{
    switch (quoting) {
    case MacroQuoting::Shell:
        return platform::ShellQuote(value, state.place == QuoteState::InSingle ? platform::ShellQuoteContext::SingleQuoted
                                           : state.place == QuoteState::InDouble
                                               ? platform::ShellQuoteContext::DoubleQuoted
                                               : platform::ShellQuoteContext::Bare);
    case MacroQuoting::Script:
        return state.place == QuoteState::InDouble
            ? QStringLiteral("\" & ") + scriptExpression(value) + QStringLiteral(" & \"")
            : scriptExpression(value);
    case MacroQuoting::None:
        break;
    }
    return value;
}

// The base name, folder and extension of a path, as the macros take them:
// a name without "." is its own extension and has an empty base name.
struct PathParts
{
    QString name, folder, ext;
};

PathParts partsOf(const QString &path)
{
    // Only "/" separates folders here: "\\" is an ordinary character of a
    // Linux file name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString last = path.mid(slash + 1);
    PathParts parts;
    parts.folder = slash > 0 ? path.left(slash) : slash == 0 ? QStringLiteral("/") : QString();
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    parts.name = dot >= 0 ? last.left(dot) : QString();
    parts.ext = dot >= 0 ? last.mid(dot + 1) : last;
    return parts;
}

QString menuArgument(const QString &text)
{
    return QLatin1Char('"') + QString(TrimBlanks(text)).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

} // namespace

QString ExpandFileVariables(const QString &fileName, const QString &line, MacroQuoting quoting)
{
    const QString file = TrimBlanks(fileName);
    // Only a document saved on disk has names to give.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return line;
    return ExpandFileMacros(file, line, quoting);
}

QString ExpandFileMacros(const QString &file, const QString &line, MacroQuoting quoting)
{
    const PathParts parts = partsOf(file);
    // Longer macros before their prefixes; the short (8.3) forms are the long
    // ones here and there are no drives.
    const std::array<std::pair<QLatin1String, QString>, 9> macros{{
        {QLatin1String("$fnameext"), file},
        {QLatin1String("$fname"), parts.name},
        {QLatin1String("$fpath"), parts.folder},
        {QLatin1String("$fext"), parts.ext},
        {QLatin1String("$fdrive"), QString()},
        {QLatin1String("$fdosnameext"), file},
        {QLatin1String("$fdosname"), parts.name},
        {QLatin1String("$fdospath"), parts.folder},
        {QLatin1String("$fdosext"), parts.ext},
    }};
    QString out;
    out.reserve(line.size());
    QuoteState state;
    for (qsizetype i = 0; i < line.size();) {
        bool replaced = false;
        if (line.at(i) == u'$') {
            for (const auto &[macro, value] : macros) {
                if (!QStringView(line).mid(i).startsWith(macro))
                    continue;
                if (macro == QLatin1String("$fdrive")) {
                    // Always empty: nothing to quote.
                } else if (state.escaped) {
                    // A backslash before the macro would escape the value's
                    // first character: the value takes the macro's place whole.
                    out.chop(1);
                    state.escaped = false;
                    out += quoted(value, quoting, state);
                } else {
                    out += quoted(value, quoting, state);
                }
                i += macro.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            state.step(line.at(i), quoting);
            out += line.at(i++);
        }
    }
    return out;
}

ConsoleLine ReadConsoleLine(const QString &line, const QString &fileName)
{
    const QString typed = TrimBlanks(line);
    // The line's kind decides how a file name is quoted in it; a quoted
    // value never begins with ":", so the kind cannot change by expansion.
    const bool named = typed.startsWith(QLatin1String("::")) || typed.startsWith(QLatin1String(":$"));
    const MacroQuoting quoting = named                                   ? MacroQuoting::None
        : typed.startsWith(QLatin1Char(':'))                             ? MacroQuoting::Script
                                                                         : MacroQuoting::Shell;
    ConsoleLine out;
    out.expanded = ExpandFileVariables(fileName, typed, quoting);
    out.folderLine = ExpandFileVariables(fileName, typed, MacroQuoting::None);
    QString command = out.expanded;
    if (command.startsWith(QLatin1String("::")))
        command = QStringLiteral(":execmenucommand ") + menuArgument(command.mid(2));
    else if (command.startsWith(QLatin1String(":$")))
        command = QStringLiteral(":execconsolescript ") + menuArgument(command.mid(2));
    if (command.startsWith(QLatin1Char(':'))) {
        out.kind = ConsoleLine::Script;
        out.command = command;
        return out;
    }
    if (!command.startsWith(QLatin1Char('@')))
        command.prepend(QLatin1Char('@'));
    out.command = command;
    out.kind = command.toLower() == QLatin1String("@cls") ? ConsoleLine::Clear : ConsoleLine::Shell;
    return out;
}

QString ConsoleScript(const QString &code)
{
    return QStringLiteral("Sub Main() \r\n") + QString(code).replace(QStringLiteral("//"), QStringLiteral("\r\n"))
        + QStringLiteral("\r\nEnd Sub");
}

} // namespace pellor::automation
