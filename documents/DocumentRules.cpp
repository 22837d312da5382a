/*
 * Turns captions, file filters and selected text into new strings and small result structs,
 * keeping no state between calls. The captions built here for new documents are the ones
 * IsUntitledCaption later recognises. GetFilterIndex and SplitFilter read the same "|"-separated
 * layout of description and pattern pairs. CommentText and UncommentText pick single-line or
 * multi-line marks by the same test, and CanCommentText asks CommentText itself, so the two cannot
 * disagree.
 */
#include "documents/DocumentRules.h"

#include "core/modFile.h"

namespace pellor::documents {

namespace {
const QString kLf = QStringLiteral("\n");
}

QString UntitledCaption(const QString &newExt, int number)
{
    // newExt must come without a dot, because IsUntitledCaption refuses one after the last
    // backslash: "(html)" is recognised, "(.html)" is not.
    return QStringLiteral("> New Document (") + newExt + QStringLiteral(") ") + QString::number(number);
}

QString RecoveredCaption(int number)
{
    return QStringLiteral("> New Document (Recovered) ") + QString::number(number);
}

QString FtpCaption(const QString &account, const QString &remoteDir, const QString &remoteFile)
{
    // The root is emptied first, or its "/" would put two backslashes before the file; "/docs"
    // gives "FTP - account\docs\file".
    QString folder = remoteDir == QLatin1String("/") ? QString() : remoteDir;
    folder.replace(u'/', u'\\');
    return QStringLiteral("FTP - ") + account + folder + u'\\' + remoteFile;
}

bool IsUntitledCaption(const QString &caption)
{
    if (!caption.toLower().contains(QLatin1String("> new document")))
        return false;
    return !pellor::GetLastPart(caption, QStringLiteral("\\")).contains(u'.');
}

bool IsBinaryExtension(const QString &extension)
{
    static const QStringList binary = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("pif"), QStringLiteral("scr"),
        QStringLiteral("class"), QStringLiteral("dll"), QStringLiteral("ocx"), QStringLiteral("vbx"),
        QStringLiteral("vxd"), QStringLiteral("tlb"), QStringLiteral("frx"), QStringLiteral("jar"),
        QStringLiteral("ace"), QStringLiteral("zip"),
    };
    // The extension is expected without its dot.
    return binary.contains(extension.toLower());
}

int GetFilterIndex(const QString &filter, const QString &ext)
{
    // A file without an extension names no type: every row would contain
    // the bare " -", and the first of them is no better a guess.
    if (ext.isEmpty())
        return 0;
    const QStringList parts = filter.split(u'|');
    // The " -" stops a match on the start of a longer extension: "htm -" is not in "html -".
    const QString wanted = ext.toLower() + QStringLiteral(" -");
    // The first match wins; a description at part 4 gives 4 / 2 + 1 = 3.
    for (int i = 0; i < parts.size(); ++i)
        if (parts[i].toLower().contains(wanted))
            return i / 2 + 1;
    return 0;
}

FilterEntries SplitFilter(const QString &filter)
{
    FilterEntries entries;
    if (filter.isEmpty()) {
        // Splitting an empty string would yield one empty description, so this case returns only
        // the spare pattern.
        entries.patterns.append(QString());
        return entries;
    }
    const QStringList parts = filter.split(u'|');
    for (int i = 0; i < parts.size(); i += 2) {
        entries.descriptions.append(parts[i]);
        // A last description without a pattern gets an empty one, which keeps both lists aligned
        // by index.
        entries.patterns.append(i + 1 < parts.size() ? parts[i + 1] : QString());
    }
    entries.patterns.append(QString()); // the spare element callers index up to
    return entries;
}

AskSaveRow MakeAskSaveRow(int slot, const QString &caption, bool untitled)
{
    AskSaveRow row;
    row.key = QStringLiteral("key") + QString::number(slot);
    row.file = pellor::GetLastPart(caption, QStringLiteral("\\"));
    row.path = untitled ? QStringLiteral("Unsaved Document") : pellor::StripLastPart(caption, QStringLiteral("\\"));
    return row;
}

int AskSaveAnswerAfterSaving(int selectedCount, int stillChanged)
{
    Q_UNUSED(selectedCount);
    return stillChanged > 0 ? 2 : 6;
}

// A non-empty single-line list always decides: if it holds only blank entries the result is
// unchanged, with no fallback to the multi-line pair.
CommentResult CommentText(const QString &selection, const QString &single, const QString &starts, const QString &ends)
{
    CommentResult result;
    if (!single.isEmpty()) {
        if (selection.isEmpty())
            return result; // an empty selection has no line to mark
        // A list of several marks comments with the first: putting the whole
        // LF-separated list in front of a line would break the line.
        QString mark;
        for (const QString &entry : single.split(kLf))
            if (!entry.isEmpty()) {
                mark = entry;
                break;
            }
        if (mark.isEmpty())
            return result;
        // Empty lines are marked too, and a CR before the LF stays at the end of its part.
        QStringList parts = selection.split(kLf);
        for (QString &part : parts)
            part.prepend(mark);
        result.changed = true;
        result.text = parts.join(kLf);
        return result;
    }
    const QString start = pellor::StripLastPart(starts, kLf);
    const QString end = pellor::StripLastPart(ends, kLf);
    // Both marks are needed, since a start alone would leave the comment open.
    if (start.isEmpty() || end.isEmpty())
        return result;
    result.changed = true;
    result.text = start + u' ' + selection + u' ' + end;
    return result;
}

bool CanCommentText(const QString &single, const QString &starts, const QString &ends)
{
    // The probe is one letter because an empty selection is refused on the single-line path even
    // when marks exist.
    return CommentText(QStringLiteral("x"), single, starts, ends).changed;
}

// Marks are removed wherever they occur, not only at line starts: with "//", "//a //b" becomes "a
// b". The result counts as changed once marks exist, even if none was found in the selection.
CommentResult UncommentText(const QString &selection, const QString &single, const QString &starts, const QString &ends)
{
    CommentResult result;
    QString text = selection;
    if (!single.isEmpty()) {
        for (const QString &entry : single.split(kLf))
            if (!entry.isEmpty())
                text.remove(entry, Qt::CaseSensitive);
    } else {
        const QString start = pellor::StripLastPart(starts, kLf);
        const QString end = pellor::StripLastPart(ends, kLf);
        if (start.isEmpty() || end.isEmpty())
            return result;
        text.remove(start, Qt::CaseSensitive);
        text.remove(end, Qt::CaseSensitive);
    }
    result.changed = true;
    result.text = text;
    return result;
}

} // namespace pellor::documents

void SplitKeyValue(const QString &text, QString &key, QString &value)
{
    // Later "=" signs stay in the value: "a = b=c" gives "a" and "b=c".
    const qsizetype at = text.indexOf(u'=');
    if (at < 0) {
        key = text;
        value.clear();
        return;
    }
    // key is written before text is read again, so a caller must not pass one string as both.
    key = text.left(at).trimmed();
    value = text.mid(at + 1).trimmed();
}

// Quotes already inside the text are left as they are.
QString QuoteText(const QString &text) { return u'"' + text + u'"'; }
