#pragma once
// The code's way through the design view and back, kept apart from any
// window so it can be tested on text alone.
//
// A browser that loads a page and hands back its HTML rewrites much of it:
// tags lower-cased, attributes quoted, entities resolved, <tbody> added,
// the doctype joined, server-side blocks (<?php ?>, <% %>) turned into
// comments or stray attributes. The user's source must survive that:
//  - before loading, every server-side block is swapped for a placeholder
//    the browser leaves alone (a comment between tags, a plain word inside
//    a tag, a comment, a script or a title) and put back afterwards;
//  - what stands before the body's start tag and from its end tag on is
//    always the original (the design view edits the body only);
//  - inside the body, a line merge of the original, the page as loaded and
//    the page as edited keeps every original line the user did not touch,
//    and takes the edited page's lines only where the user changed it.
// An unedited design view thus gives back the code byte for byte.

#include <QString>
#include <QStringList>

#include <optional>

namespace pellor::documents {

class DesignRoundTrip
{
public:
    explicit DesignRoundTrip(const QString &code = QString());

    // The code the round trip started from.
    const QString &code() const { return m_code; }
    // What the design view is given to load.
    const QString &loadText() const { return m_loadText; }
    // The server-side blocks found, in order.
    const QStringList &blocks() const { return m_blocks; }

    // The page's HTML as the design view read it right after loading.
    void setAsLoaded(const QString &html) { m_asLoaded = html; }
    bool hasAsLoaded() const { return m_asLoaded.has_value(); }

    // The code for the page's HTML now: the original where the page is as
    // loaded, the page's own lines where it was edited. Before the page as
    // loaded is known, or for an empty page, the original.
    QString codeFor(const QString &html) const;

    // Puts the server-side blocks back into a text the design view gave.
    QString restoreBlocks(const QString &html) const;

private:
    QString m_code;
    QString m_loadText;
    QStringList m_blocks;
    QString m_token; // the placeholders' common start, found in no code
    std::optional<QString> m_asLoaded;
};

// The three-way line merge: original lines wherever the edited text keeps
// the as-loaded text's lines, the edited text's lines where they differ.
// Line ends of the original are kept; lines taken from the edited text end
// as the original's first line does.
QString MergeEditedLines(const QString &original, const QString &asLoaded, const QString &edited);

// Where the body's content starts and ends in a page: after its start tag
// and before its last end tag, skipping comments, scripts and quoted
// attribute values. -1 for a tag that is not there.
struct BodyBounds
{
    qsizetype contentStart = -1;
    qsizetype contentEnd = -1;
};
BodyBounds FindBody(const QString &html);

} // namespace pellor::documents
