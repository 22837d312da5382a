#include "mainwindow/DdeRequests.h"

namespace pellor {

DdeRequest ParseDdeRequest(const QString &command)
{
    DdeRequest request;
    const QString prefix = command.left(3);
    if (prefix == QLatin1String("op:"))
        request.kind = DdeRequest::Open;
    else if (prefix == QLatin1String("st:"))
        request.kind = DdeRequest::Status;
    else if (prefix == QLatin1String("sn:"))
        request.kind = DdeRequest::StatusPlain;
    else
        return request;
    // The prefix test comes before trimming, so the string starts with the
    // prefix: only trailing blanks go, and blanks after the prefix stay.
    qsizetype end = command.size();
    while (end > 0 && command.at(end - 1) == QLatin1Char(' '))
        --end;
    request.argument = command.mid(3, qMax<qsizetype>(0, end - 3));
    if (request.kind == DdeRequest::Open)
        request.argument.remove(QLatin1Char('"'));
    return request;
}

} // namespace pellor
