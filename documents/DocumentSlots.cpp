#include "documents/DocumentSlots.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDocuments, "pellor.documents")

namespace DocumentSlots {
std::array<int, MaxSlot + 1> SlotFree = [] {
    std::array<int, MaxSlot + 1> table{};
    table.fill(-1);
    return table;
}();
int SlotHighWater = 0;
int NewDocumentCounter = 0;
int ActiveDocumentSlot = 0;

void FreeAll()
{
    SlotFree.fill(-1);
    NewDocumentCounter = 0;
}
} // namespace DocumentSlots

bool ClosingAllWindows = false;

// Document windows come with the documents work; until then a request to open
// a file is recorded and reported as not opened.
bool OpenDocumentFile(const QString &fileName, bool, bool, const QString &, const QString &, const QString &)
{
    qCInfo(lcDocuments).noquote() << "open requested:" << fileName;
    return false;
}

void RecoverAutosaves() {}

void UpdateViewMenus(bool, int) {}
