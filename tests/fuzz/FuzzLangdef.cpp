// Fuzz target: a language definition file, read as the loader reads it, then
// the lexer styling a sample and the definition's own text with it.

#include "platform/editor/CodeLexer.h"
#include "platform/langdef/DefinitionText.h"
#include "platform/langdef/LanguageDefinitionFile.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

using namespace pellor;

namespace {

const QByteArray kSample = "<p class=\"x\">a &amp; b</p> /* c */ // d\r\n"
                           "int main() { return a == b ? \"s\\\"t\" : 'c'; } -- e\n"
                           "{ (* f *) } <!-- g --> # h ' i\r"
                           "x = y + 1.5e3; end if; BEGIN\n";

void style(const platform::CompiledLanguage &lang, const QByteArray &text)
{
    QByteArray styles(text.size(), '\0');
    std::vector<int> states;
    platform::StyleLines(lang, text.constData(), text.size(), 0, styles.data(), &states);
    for (char s : styles)
        if (s < 0 || s >= platform::CodeStyleCount)
            std::abort();
    // Styling from any state a line ended in must not fail either.
    QByteArray again(kSample.size(), '\0');
    for (int state : std::set<int>(states.begin(), states.end()))
        platform::StyleLines(lang, kSample.constData(), kSample.size(), state, again.data(), nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const languages::LanguageRegistration reg =
        languages::ParseLanguageRegistration(languages::SplitDataLines(languages::DecodeDataText(bytes)));
    const platform::CompiledLanguage lang(languages::MakeCodeLanguage(reg.caseSensitive, reg.style, reg.lists));
    style(lang, kSample);
    style(lang, bytes);
    return 0;
}
