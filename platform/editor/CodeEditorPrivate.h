#pragma once
// Pieces shared by the editor's source files; not part of its interface.

#include <cstddef>
#include <functional>

namespace pellor::platform {

// Scintilla's document loader, as SCI_CREATELOADER hands it out. It must not
// have internal linkage: the compiler would then see no implementation of it
// and turn the calls into pure-virtual traps.
class SciLoader
{
public:
    virtual int Release() = 0;
    virtual int AddData(const char *data, ptrdiff_t length) = 0;
    virtual void *ConvertToDocument() = 0;

protected:
    ~SciLoader() = default;
};

// Finishes an edit made through the editor's own API: Change is raised
// before the call returns.
class ChangeScope
{
public:
    explicit ChangeScope(std::function<void()> flush) : m_flush(std::move(flush)) {}
    ~ChangeScope() { m_flush(); }

private:
    std::function<void()> m_flush;
};

namespace editor_detail {
constexpr int MarkerBookmark = 1;
constexpr int MarkerHighlight = 2;
constexpr int MarginNumbers = 0;
constexpr int MarginSymbols = 1;
} // namespace editor_detail

} // namespace pellor::platform
