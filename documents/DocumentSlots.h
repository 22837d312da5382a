#pragma once
// The table of document windows (slots 1 to 99) and the document commands
// that start-up and the hand-over call.

#include <QString>
#include <array>

namespace DocumentSlots {
constexpr int MaxSlot = 100;
// -1 free, 0 taken (the classic flag values other code compares against).
extern std::array<int, MaxSlot + 1> SlotFree;
extern int SlotHighWater;
extern int NewDocumentCounter;
extern int ActiveDocumentSlot;
// Marks slots 0 to 100 free and resets the new-document counter.
void FreeAll();
} // namespace DocumentSlots

extern bool ClosingAllWindows;

// Opens a file into a document window. Returns false when nothing was opened.
bool OpenDocumentFile(const QString &fileName, bool imageOnly = false, bool ftp = false,
                      const QString &ftpFile = QString(), const QString &ftpDir = QString(),
                      const QString &ftpAccount = QString());

// Reopens untitled documents whose autosaves a crash left behind.
void RecoverAutosaves();

// Enables the document-dependent menus and buttons for the given view mode
// (-1 none, 0 code view, 1 design view).
void UpdateViewMenus(bool enabled, int viewMode);
