#pragma once
// The rules of the pad's console panel, apart from its widgets: how output
// lines are shown, which DDE requests are output, where the splitter bar may
// stand, how a typed command is read and kept in the history.

#include <QString>
#include <QStringList>

#include <optional>

namespace pellor::pad {

// The margin, in twips, that the splitter bar keeps from the client area's
// top and bottom.
inline constexpr int SplitterMargin = 800;

// The lines PutStatus appends: the text with every line end made one line
// break, after the prompt "->" when asked.
QString StatusText(const QString &status, bool prompt);

struct OutputRequest
{
    QString text;
    bool prompt = false;
};
// "st:" + text (a line with the prompt) and "sn:" + text (a plain line),
// tested case-sensitively on the request as received; the text is what
// follows the first three characters of the request trimmed of blanks.
// Anything else is no output.
std::optional<OutputRequest> ParseOutputRequest(const QString &request);

// The bar's top kept at least SplitterMargin from the top and, failing that,
// from the bottom of a client area clientHeight high.
int ClampSplitterTop(int top, int clientHeight);

// A typed command: trimmed, a leading "@" dropped.
QString ConsoleCommand(const QString &typed);
// The history after running cmd: every entry equal to it (trimmed) removed,
// cmd put first.
QStringList UpdateHistory(QStringList history, const QString &cmd);

} // namespace pellor::pad
