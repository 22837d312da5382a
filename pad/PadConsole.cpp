#include "pad/PadConsole.h"

#include "platform/text/modUtils.h"

namespace pellor::pad {

QString StatusText(const QString &status, bool prompt)
{
    QString s = status;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return prompt ? QStringLiteral("->") + s : s;
}

std::optional<OutputRequest> ParseOutputRequest(const QString &request)
{
    bool prompt = false;
    if (request.startsWith(QLatin1String("st:")))
        prompt = true;
    else if (!request.startsWith(QLatin1String("sn:")))
        return std::nullopt;
    return OutputRequest{TrimBlanks(request).mid(3), prompt};
}

int ClampSplitterTop(int top, int clientHeight)
{
    if (top < SplitterMargin)
        return SplitterMargin;
    if (top > clientHeight - SplitterMargin)
        return clientHeight - SplitterMargin;
    return top;
}

QString ConsoleCommand(const QString &typed)
{
    QString cmd = TrimBlanks(typed);
    if (cmd.startsWith(QLatin1Char('@')))
        cmd.remove(0, 1);
    return cmd;
}

QStringList UpdateHistory(QStringList history, const QString &cmd)
{
    history.removeIf([&cmd](const QString &entry) { return TrimBlanks(entry) == cmd; });
    history.prepend(cmd);
    return history;
}

} // namespace pellor::pad
