/*
 * Implements the objects through which a script reaches application data, the clipboard, the file,
 * colour and font dialogs and the loaded windows. ScriptDialog works on its own properties: a
 * script sets them, calls a Show method and reads the result from the same properties. ScriptForms
 * keeps no list; Count, Item and Items gather the windows anew through loadedWindows. The
 * clipboard methods likewise hold no state and go to the system clipboard on each call.
 */
#include "automation/ScriptObjects.h"

#include "core/modMain.h"
#include "automation/HostFrame.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>
#include <QWidget>

namespace pellor::automation {

using pellor::platform::CodeEditor;
using pellor::platform::FileDialogRequest;
using pellor::platform::PromptService;

// --- application ---

ScriptApp::ScriptApp(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("App")); }

QString ScriptApp::Path() const { return pellor::platform::AppPaths::programFolder(); }

QString ScriptApp::EXEName() const
{
    // completeBaseName cuts at the last dot only, so a file called "tool.x.bin" reports "tool.x".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString ScriptApp::Title() const { return pellor::ProgramTitle; }
int ScriptApp::Major() const { return PELLOR_VERSION_MAJOR; }
int ScriptApp::Minor() const { return PELLOR_VERSION_MINOR; }
int ScriptApp::Revision() const { return PELLOR_VERSION_PATCH; }

// --- clipboard ---

namespace {

const QString kRtfMime = QStringLiteral("text/rtf");

} // namespace

ScriptClipboard::ScriptClipboard(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("Clipboard")); }

void ScriptClipboard::Clear() { QApplication::clipboard()->clear(); }

QString ScriptClipboard::GetText(int Format) const
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return QString();
    // Decoded as UTF-8 because SetText encodes it so. Without RTF on the clipboard data() is
    // empty, and so is the result.
    if (Format == vbCFRTF)
        return QString::fromUtf8(data->data(kRtfMime));
    if (Format != vbCFText)
        return QString();
    return data->hasText() ? data->text() : QString();
}

void ScriptClipboard::SetText(const QString &Text, int Format)
{
    if (Format == vbCFRTF) {
        auto *data = new QMimeData;
        data->setData(kRtfMime, Text.toUtf8());
        // The clipboard takes ownership of data, so it must not be deleted here. The new content
        // replaces the old, so two calls cannot put RTF and plain text there together.
        QApplication::clipboard()->setMimeData(data);
        return;
    }
    if (Format == vbCFText)
        QApplication::clipboard()->setText(Text);
}

bool ScriptClipboard::GetFormat(int Format) const
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return false;
    switch (Format) {
    case vbCFText: return data->hasText();
    case vbCFRTF: return data->hasFormat(kRtfMime);
    case vbCFBitmap:
    case vbCFDIB: return data->hasImage();
    default: return false;
    }
}

// --- common dialogs ---

ScriptDialog::ScriptDialog(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("Dialog")); }

namespace {

FileDialogRequest fileRequest(const ScriptDialog &d)
{
    FileDialogRequest request;
    request.title = d.DialogTitle;
    request.initialDir = d.InitDir;
    request.fileName = d.FileName;
    request.filter = d.Filter;
    request.filterIndex = d.FilterIndex;
    // Flags is a bit mask: 0x202 turns on both multiSelect and overwritePrompt, and other bits
    // have no effect here.
    request.multiSelect = d.Flags & cdlOFNAllowMultiselect;
    request.overwritePrompt = d.Flags & cdlOFNOverwritePrompt;
    return request;
}

} // namespace

void ScriptDialog::ShowOpen()
{
    const QStringList files = PromptService::instance().openFileNames(fileRequest(*this));
    if (files.isEmpty())
        return; // cancelled
    FileTitle = QFileInfo(files.first()).fileName();
    if (files.size() == 1) {
        FileName = files.first();
        return;
    }
    // Several files: the folder, then each name, separated by NUL characters.
    QStringList parts{QFileInfo(files.first()).absolutePath()};
    // For /a/x.txt and /a/y.txt FileName becomes "/a", "x.txt" and "y.txt" joined by NUL. Only the
    // first file supplies the folder, so the result names the right files only if they all share
    // it.
    for (const QString &file : files)
        parts << QFileInfo(file).fileName();
    FileName = parts.join(QChar(0));
}

void ScriptDialog::ShowSave()
{
    const QString file = PromptService::instance().saveFileName(fileRequest(*this));
    if (file.isEmpty())
        return; // cancelled
    FileName = file;
    FileTitle = QFileInfo(file).fileName();
}

void ScriptDialog::ShowColor()
{
    // Color keeps its Windows byte order, while the prompt service works with QColor, hence a
    // conversion each way.
    const auto chosen = PromptService::instance().color(CodeEditor::toQColor(Color), DialogTitle);
    if (chosen)
        Color = CodeEditor::fromQColor(*chosen);
}

void ScriptDialog::ShowFont()
{
    QFont initial;
    if (!FontName.isEmpty())
        initial.setFamily(FontName);
    // A size of zero or less keeps QFont's default. That also covers the -1 that pointSizeF
    // returns for a font sized in pixels, which an earlier call may have stored below.
    if (FontSize > 0)
        initial.setPointSizeF(FontSize);
    initial.setBold(FontBold);
    initial.setItalic(FontItalic);
    initial.setUnderline(FontUnderline);
    initial.setStrikeOut(FontStrikethru);
    const auto chosen = PromptService::instance().font(initial, DialogTitle);
    if (!chosen)
        return;
    FontName = chosen->family();
    FontSize = chosen->pointSizeF();
    FontBold = chosen->bold();
    FontItalic = chosen->italic();
    FontUnderline = chosen->underline();
    FontStrikethru = chosen->strikeOut();
}

// --- loaded windows ---

ScriptForms::ScriptForms(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("Forms")); }

namespace {

bool isProgramWindow(const QWidget *w)
{
    return w->objectName().startsWith(QLatin1String("frm"));
}

void addWindowTree(QWidget *top, QList<QObject *> &out, QSet<QObject *> &seen)
{
    auto add = [&](QWidget *w) {
        // A dialog with a parent is both a descendant of that window and a top-level widget; seen
        // keeps it from being listed twice.
        if (isProgramWindow(w) && !seen.contains(w)) {
            seen.insert(w);
            out.append(w);
        }
    };
    add(top);
    const auto children = top->findChildren<QWidget *>();
    for (QWidget *child : children)
        add(child);
}

} // namespace

QList<QObject *> ScriptForms::loadedWindows()
{
    QList<QObject *> windows;
    QSet<QObject *> seen;
    const HostFrame &host = hostFrame();
    QWidget *frame = host.window ? host.window() : nullptr;
    if (frame)
        addWindowTree(frame, windows, seen);
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops)
        if (top != frame) // its whole tree is in already
            addWindowTree(top, windows, seen);
    return windows;
}

int ScriptForms::Count() const { return int(loadedWindows().size()); }

QObject *ScriptForms::Item(const QVariant &Index) const
{
    const QList<QObject *> windows = loadedWindows();
    // A string is tried as a window name first. No listed name can look like a number, as each
    // begins with "frm", so "1" falls through to the window at index 1.
    if (Index.typeId() == QMetaType::QString) {
        const QString name = Index.toString();
        for (QObject *w : windows)
            if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return w;
        bool number = false;
        const int i = name.toInt(&number);
        return number && i >= 0 && i < windows.size() ? windows[i] : nullptr;
    }
    bool number = false;
    const int i = Index.toInt(&number);
    return number && i >= 0 && i < windows.size() ? windows[i] : nullptr;
}

QVariantList ScriptForms::Items() const
{
    QVariantList list;
    // The list is a snapshot: windows opened while a script walks it are not added.
    for (QObject *w : loadedWindows())
        list.append(QVariant::fromValue(w));
    return list;
}

} // namespace pellor::automation
