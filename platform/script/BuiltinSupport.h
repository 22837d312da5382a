#pragma once
// Helpers shared by the files of built-in functions.

#include "platform/script/Runtime.h"

#include <QHash>

namespace pellor::platform::vbs::builtins {

using A = std::vector<Arg>;
using Table = QHash<QString, Builtin>;

inline const Value &arg(A &a, std::size_t i) { return a[i].get(); }
inline bool has(A &a, std::size_t i) { return i < a.size(); }
inline Value plainArg(A &a, std::size_t i) { return Runtime::plain(arg(a, i)); }
// Objects give their default value; other values are read where they lie.
inline QString str(A &a, std::size_t i)
{
    const Value &v = arg(a, i);
    return v.isObject() ? Runtime::plain(v).toString() : v.toString();
}
inline int lng(A &a, std::size_t i)
{
    const Value &v = arg(a, i);
    return v.isObject() ? Runtime::plain(v).toLong() : v.toLong();
}
// An optional number: omitted or Empty gives the default.
inline int optInt(A &a, std::size_t i, int def)
{
    return has(a, i) && !arg(a, i).isEmpty() ? lng(a, i) : def;
}
// vbBinaryCompare (0, the default) or vbTextCompare (1).
Qt::CaseSensitivity compareMode(A &a, std::size_t i);
Value makeList(std::vector<Value> items);
// A date from a Date, a date text or a number.
double dateOf(const Value &v);
int weekdayOf(double serial, int firstDay);

void add(Table &t, const char *name, BuiltinFn fn, int minArgs, int maxArgs);
void addTextBuiltins(Table &t);
void addDateBuiltins(Table &t);

} // namespace pellor::platform::vbs::builtins
