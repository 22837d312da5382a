#pragma once
// The documents' rules that need no window: captions, the untitled test,
// binary types, key=value lines, filter indexes, the save prompt's rows and
// the comment-block transforms. The windows call these and show the result.

#include <QString>
#include <QStringList>

namespace pellor::documents {

// "> New Document (html) 3"
QString UntitledCaption(const QString &newExt, int number);
// "> New Document (Recovered) 3"
QString RecoveredCaption(int number);
// "FTP - " + account + folder with "/" turned into "\" + "\" + file; a folder
// of exactly "/" counts as empty.
QString FtpCaption(const QString &account, const QString &remoteDir, const QString &remoteFile);

// An untitled document is known by its caption: it contains "> new document"
// in any case and its part after the last "\" (or "/") holds no ".".
bool IsUntitledCaption(const QString &caption);

// The 14 extensions that are never opened as text (compared in lower case).
bool IsBinaryExtension(const QString &extension);

// 1-based index of the first "|"-separated description (parts 0, 2, 4, ...)
// that contains ext followed by " -", both in lower case; 0 when none.
// Only descriptions are searched: a pattern never names a type.
int GetFilterIndex(const QString &filter, const QString &ext);

// Descriptions and patterns of a "|"-separated filter, as FillFilterCombo
// splits it: one pattern per description, plus one spare empty pattern.
struct FilterEntries
{
    QStringList descriptions;
    QStringList patterns;
};
FilterEntries SplitFilter(const QString &filter);

// One row of the save prompt.
struct AskSaveRow
{
    QString key;  // "key" + slot
    QString file; // the caption after its last "\"
    QString path; // the folder part, or "Unsaved Document"
};
AskSaveRow MakeAskSaveRow(int slot, const QString &caption, bool untitled);

// The save prompt's answer once its selected documents were saved: Yes (6)
// only when none of them is still changed, else Cancel (2), so the caller
// closes nothing that would lose its text.
int AskSaveAnswerAfterSaving(int selectedCount, int stillChanged);

// Block comments. `single` is the language's single-line list; `starts` and
// `ends` its multi-line lists (each LF-separated).
// CommentText returns the selection commented; nullopt-like empty result is
// told apart by `changed`.
struct CommentResult
{
    bool changed = false;
    QString text;
};
CommentResult CommentText(const QString &selection, const QString &single, const QString &starts, const QString &ends);
// True when the marks let CommentText wrap a selection at all: the two menu
// items are offered only for such a language.
bool CanCommentText(const QString &single, const QString &starts, const QString &ends);
CommentResult UncommentText(const QString &selection, const QString &single, const QString &starts, const QString &ends);

} // namespace pellor::documents

// System-named helpers of the document module.
// Splits at the first "=": trimmed key and value; without "=" the whole
// text, untrimmed, is the key and the value is empty.
void SplitKeyValue(const QString &text, QString &key, QString &value);
// The text between two double quotes (a display form, never a shell quoting).
QString QuoteText(const QString &text);
