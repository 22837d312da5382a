// bench_lexer
//
// Styles 215 KB and 2.15 MB of C-like text with a definition listing 20,000
// operator entries and, as its peer, with the same definition listing eight.
// The cost should follow the text, not the length of the lists. Prints
// "name: value unit" lines and "ratio name: value" lines (many / few).

#include "platform/editor/CodeLexer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>

using namespace pellor::platform;

namespace {

CodeLanguage definition(int extraOperators)
{
    CodeLanguage lang;
    lang.caseSensitive = true;
    lang.lists[ListKeywords] = QStringLiteral("int\nreturn\nif\nfor\nwhile");
    QStringList ops{"+", "-", "*", "/", "=", "==", "<", ">", "(", ")"};
    for (int i = 0; i < extraOperators; ++i)
        ops << QStringLiteral("%1%2").arg(QChar(u"+-*/=<>()"[i % 9])).arg(i);
    lang.lists[ListOperators] = ops.join(QLatin1Char('\n'));
    lang.lists[ListSingleLineComments] = QStringLiteral("//");
    lang.lists[ListMultiLineCommentStarts] = QStringLiteral("/*");
    lang.lists[ListMultiLineCommentEnds] = QStringLiteral("*/");
    lang.lists[ListStringDelimiters] = QStringLiteral("\"");
    lang.lists[ListLineTerminator] = QStringLiteral(";");
    return lang;
}

QByteArray sample(qsizetype bytes)
{
    static const char line[] = "    if (count > 10 && a[i] == b) total = total + (count * 2 - 7) / 3; // sum\n";
    QByteArray out;
    out.reserve(bytes + sizeof line);
    while (out.size() < bytes)
        out += line;
    out.truncate(bytes);
    return out;
}

double styleMs(const CompiledLanguage &lang, const QByteArray &text)
{
    QByteArray styles(text.size(), '\0');
    QElapsedTimer timer;
    timer.start();
    StyleLines(lang, text.constData(), text.size(), 0, styles.data(), nullptr);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main()
{
    const CompiledLanguage many(definition(20000));
    const CompiledLanguage few(definition(0));
    for (const qsizetype bytes : {qsizetype(215 * 1000), qsizetype(2150 * 1000)}) {
        const QByteArray text = sample(bytes);
        double manyMs = 1e300, fewMs = 1e300;
        for (int round = 0; round < 3; ++round) { // interleaved, best of three
            manyMs = std::min(manyMs, styleMs(many, text));
            fewMs = std::min(fewMs, styleMs(few, text));
        }
        const int kb = int(bytes / 1000);
        std::printf("style_%dkb_20000_operators: %.2f ms\n", kb, manyMs);
        std::printf("style_%dkb_10_operators: %.2f ms\n", kb, fewMs);
        std::printf("ratio style_%dkb_many_vs_few: %.2f\n", kb, manyMs / fewMs);
    }
    return 0;
}
