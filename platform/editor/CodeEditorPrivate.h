#pragma once
// Pieces shared by the editor's source files; not part of its interface.

#include "platform/editor/CodeEditor.h"

#include <cstddef>
#include <functional>

// Scintilla's document loader interface, declared as the library declares it
// (in the global namespace, these members in this order): the object that
// SCI_CREATELOADER hands out derives from it, so calls through it reach that
// object through a base class it really has.
class ILoader
{
public:
    virtual int Release() = 0;
    virtual int AddData(const char *data, ptrdiff_t length) = 0;
    virtual void *ConvertToDocument() = 0;
};

namespace pellor::platform {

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

// A copy of the text under way (CodeEditorTextCopy.cpp).
struct CodeEditor::SliceCopy
{
    QByteArray buffer; // the head at its start, the tail at its end
    qsizetype head = 0;
    qsizetype tail = 0;
    std::function<void(TextPieces)> done;
    qint64 sliceNanoseconds = 0;
};

namespace editor_detail {
constexpr int MarkerBookmark = 1;
constexpr int MarkerHighlight = 2;
constexpr int MarginNumbers = 0;
constexpr int MarginSymbols = 1;
} // namespace editor_detail

} // namespace pellor::platform
