#pragma once
// The execute strings other processes send to the frame.

#include <QString>

namespace pellor {

struct DdeRequest
{
    enum Kind { Ignored, Open, Status, StatusPlain };
    Kind kind = Ignored;
    QString argument;
};

// "op:" + command line: the path to open (trimmed, prefix dropped, every
// double quote removed); "st:"/"sn:" + text: an output line. The prefix is
// tested before trimming and case-sensitively, so anything else is ignored.
DdeRequest ParseDdeRequest(const QString &command);

} // namespace pellor
