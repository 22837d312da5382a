#pragma once
// The assistant list files: "*.ini" files of the Assistants folder, each line
// an entry "Name=Library.Class" with an optional ",icon file" after the
// identifier. Lines that are empty, start with ";", have no "=" or lack a
// name or identifier are passed over. The pane's loader
// (frmOutput::LoadAssistantPlugs) reads them.

#include <QList>
#include <QString>

namespace pellor::panes {

struct AssistantEntry
{
    QString name;   // the tab's caption
    QString progId; // "Library.Class"
    QString icon;   // a picture file relative to the Assistants folder; "" for none
    friend bool operator==(const AssistantEntry &, const AssistantEntry &) = default;
};

// The entries of one list file's text, in order.
QList<AssistantEntry> ParseAssistantList(const QString &text);

// The entries of every list file of the Assistants folder, in reading order.
QList<AssistantEntry> ReadAssistantLists();

} // namespace pellor::panes
