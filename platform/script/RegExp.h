#pragma once
// The language's RegExp class and the Matches, Match and SubMatches objects
// it hands out. Patterns are written in the language's own dialect and
// translated for QRegularExpression, which does the matching.

#include "platform/script/Value.h"

namespace pellor::platform::vbs {

// A new RegExp object (`New RegExp`).
ObjectPtr newRegExp();

// A pattern of the language's dialect as a QRegularExpression pattern, or the
// language's error number for a malformed pattern (5017 to 5021).
struct RegExpTranslation
{
    QString pattern;
    int error = 0;
};
RegExpTranslation translateRegExp(const QString &pattern, bool multiline);

} // namespace pellor::platform::vbs
