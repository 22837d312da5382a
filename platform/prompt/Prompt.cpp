/*
 * Answers the program's questions through one replaceable service. MsgBox() and other callers go
 * to PromptService::instance(), which hands out whatever slot() holds and builds a QtPrompts when
 * it holds nothing. QtPrompts sets up a dialog for each request, runs it modally and turns the
 * outcome into a plain value. ScriptedPrompts notes the request in `asked` and takes the next
 * value from the queue for that kind, so answers must be queued before the code that asks runs.
 * Both read message-box styles through buttonsOf(), so they agree on which buttons a style has.
 */
#include "platform/prompt/Prompt.h"

#include "platform/prompt/frmInput.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>

namespace pellor::platform {

namespace {

// The one owner of the installed service, shared by instance() and install(). It is returned by
// reference so that both can replace the pointer, and it starts out null.
std::unique_ptr<PromptService> &slot()
{
    static std::unique_ptr<PromptService> service;
    return service;
}

// The window a question belongs to. A splash stays above every other window
// and would cover a question asked while it shows (the program's start asks
// some): it makes way for good, and the question stands on its own.
QWidget *dialogParent()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::SplashScreen && window->isVisible())
            window->hide();
    // Null when no window of the program is active; the dialog then opens without a parent.
    QWidget *active = QApplication::activeWindow();
    return active && active->windowType() != Qt::SplashScreen ? active : nullptr;
}

QString titleOrAppName(const QString &title)
{
    if (!title.isEmpty())
        return title;
    // Qt falls back to the application name when no display name is set, so the literal is a last
    // resort.
    const QString display = QGuiApplication::applicationDisplayName();
    return display.isEmpty() ? QStringLiteral("Pellor") : display;
}

// The buttons of a message-box style, left to right, as answer codes.
QList<int> buttonsOf(int style)
{
    // The low three bits pick the button set, whatever icon or default flags are added. vbYesNo +
    // vbQuestion + vbDefaultButton2 is 4 + 32 + 256 = 292, and 292 & 7 is 4 again. Values without
    // a case, 0 among them, give a lone OK.
    switch (style & 0x7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

// Covers each code buttonsOf() can return. A code added there needs a case here too, or
// messageBox() would ask for NoButton.
QMessageBox::StandardButton standardButton(int code)
{
    switch (code) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon iconOf(int style)
{
    // Compared as a whole value, not bit by bit: vbExclamation (48) is vbCritical (16) and
    // vbQuestion (32) together, so single-bit tests would mistake it for either.
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The toolkit's own file dialog opens at its size hint with columns of a
// fixed width, which cuts names, sizes, types and dates. Each folder's
// columns are fitted to what it lists once it is read.
void fitFileDialogColumns(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (!view || !model)
        return; // a dialog of the desktop's own
    // Measured in characters and lines, so the size follows the font. The cap below keeps it on
    // screen: with 1920 x 1040 available, at most 1728 x 936.
    const QSize wanted(dialog.fontMetrics().averageCharWidth() * 110, dialog.fontMetrics().height() * 28);
    QSize size = dialog.sizeHint().expandedTo(wanted);
    if (const QScreen *screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(size);
    // The view is the connection's context, so the lambda cannot run after the view it points to
    // is gone.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
        QHeaderView *header = view->header();
        int others = 0;
        for (int column = 1; column < header->count(); ++column) {
            view->resizeColumnToContents(column);
            others += header->sectionSize(column);
        }
        // The name takes the room left, or scrolls where a name is longer.
        view->resizeColumnToContents(0);
        // With a viewport of 800 and the other columns at 350, the name column gets 450; if its
        // longest name needs 500 it keeps 500 and the view scrolls.
        header->resizeSection(0, std::max(header->sectionSize(0), view->viewport()->width() - others));
    });
}

// A window manager shortens a title its title bar cannot hold, and a short
// message makes a narrow box ("P… r"): the box is made wide enough for its
// title in a bold face beside the bar's picture and buttons.
void keepTitleWhole(QMessageBox &box)
{
    // QMessageBox works out its own size from its layout, so the width is imposed by an item in
    // that layout, not by resizing the box.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return; // a box of another make: it keeps its own width
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // An estimate, as Qt does not tell the width of the title bar's parts. With a bold line height
    // of 16 it gives 5 * 24 + 16 = 136, so a title of 300 asks for 436; a very long title stops at
    // 640.
    const int picturesAndButtons = 5 * (metrics.height() + 8) + 16;
    const int width = std::min(metrics.horizontalAdvance(box.windowTitle()) + picturesAndButtons, 640);
    // Goes into a new last row across all columns with no height of its own, so it widens the box
    // without moving the text or buttons. The layout takes ownership of the spacer.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Applies the parts of a request that open and save dialogs share. Callers set the accept and file
// modes first.
void prepareFileDialog(QFileDialog &dialog, const FileDialogRequest &request)
{
    // Comes before setDirectory() so that the column fitting is already connected when the
    // starting folder is read.
    fitFileDialogColumns(dialog);
    dialog.setWindowTitle(request.title);
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    const QString filters = toQtFilter(request.filter);
    if (!filters.isEmpty()) {
        const QStringList list = filters.split(QStringLiteral(";;"));
        dialog.setNameFilters(list);
        // The request counts from 1: with two filters, 2 selects list.at(1), while 0 or 3 is out
        // of range and leaves the dialog's own choice. The filters must be set before one can be
        // selected.
        const int index = request.filterIndex - 1;
        if (index >= 0 && index < list.size())
            dialog.selectNameFilter(list.at(index));
    }
    // Follows setDirectory(), so a bare file name is taken relative to the requested folder.
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

} // namespace

PromptService::~PromptService() = default;

// Creates the Qt service on the first call, and again on the first call after install(nullptr).
// The reference is good only until the next install().
PromptService &PromptService::instance()
{
    auto &service = slot();
    if (!service)
        service = std::make_unique<QtPrompts>();
    return *service;
}

// Destroys the service installed before, so references from instance() or installNew() must not be
// used afterwards.
void PromptService::install(std::unique_ptr<PromptService> service) { slot() = std::move(service); }

int MsgBox(const QString &text, int style, const QString &title)
{
    // The title is settled before the service sees it, so a scripted service records the
    // application's name where the caller gave none.
    return PromptService::instance().messageBox(text, style, titleOrAppName(title));
}

QString toQtFilter(const QString &filter)
{
    // Empty parts are kept here, because dropping one would shift every later description onto the
    // wrong patterns. "Text|*.txt; *.log|All|*.*" becomes "Text (*.txt *.log);;All (*)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (pattern.isEmpty())
                continue;
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        // "*.*;*" (both spellings of every file) would read "(* *)".
        patterns.removeDuplicates();
        // A pair whose pattern list is blank yields no filter, so the result can hold fewer
        // entries than the input has pairs.
        if (patterns.isEmpty())
            continue;
        out << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

// ---- QtPrompts ----

int QtPrompts::messageBox(const QString &text, int style, const QString &title)
{
    // Starts without buttons; they are added below in the order of `codes`. The title is resolved
    // again for callers that use the service directly instead of MsgBox().
    QMessageBox box(iconOf(style), titleOrAppName(title), text, QMessageBox::NoButton, dialogParent());
    const QList<int> codes = buttonsOf(style);
    // Runs parallel to `codes`: the button at an index stands for the code at the same index,
    // which is how the click is turned back into an answer.
    QList<QAbstractButton *> buttons;
    for (int code : codes)
        buttons << box.addButton(standardButton(code));
    int defaultIndex = 0;
    if (style & vbDefaultButton3)
        defaultIndex = 2;
    else if (style & vbDefaultButton2)
        defaultIndex = 1;
    // A style may name a default the box does not have, such as vbDefaultButton3 with Yes/No
    // (index 2 of two buttons). The choice is then left to Qt.
    if (defaultIndex < buttons.size())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.at(defaultIndex)));
    // Needs the title and buttons in place, since it measures the one and adds a row below the
    // layout as it stands.
    keepTitleWhole(box);
    box.exec();
    const int index = buttons.indexOf(box.clickedButton());
    if (index >= 0)
        return codes.at(index);
    // Closed without a button: Cancel where there is one, else the last button.
    return codes.contains(vbCancel) ? int(vbCancel) : codes.last();
}

std::optional<QString> QtPrompts::inputText(const QString &prompt, const QString &title,
                                            const QString &initial, const QString &status)
{
    frmInput form(dialogParent());
    form.Prepare(prompt, title, initial, status);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty box returns an empty string, which callers can tell from the nullopt of a
    // cancelled one.
    return form.txtMain->text();
}

QStringList QtPrompts::openFileNames(const FileDialogRequest &request)
{
    QFileDialog dialog(dialogParent());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    prepareFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtPrompts::saveFileName(const FileDialogRequest &request)
{
    QFileDialog dialog(dialogParent());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative of the request's flag. With overwritePrompt left at false, the
    // name of an existing file comes back without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    prepareFileDialog(dialog, request);
    // The second test guards constFirst(), which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> QtPrompts::color(const QColor &initial, const QString &title)
{
    // getColor() reports a cancel by returning an invalid colour.
    const QColor chosen = QColorDialog::getColor(initial, dialogParent(), title);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QFont> QtPrompts::font(const QFont &initial, const QString &title)
{
    // On cancel getFont() returns the initial font, so only this flag tells a cancel from choosing
    // the same font again.
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, dialogParent(), title);
    if (!ok)
        return std::nullopt;
    return chosen;
}

QString QtPrompts::folder(const QString &title, const QString &initialDir)
{
    return QFileDialog::getExistingDirectory(dialogParent(), title, initialDir);
}

bool QtPrompts::printSetup(QPrinter &printer, const QString &title)
{
    // The dialog works on the caller's printer, so accepted settings are found there afterwards;
    // nothing is printed here.
    QPrintDialog dialog(&printer, dialogParent());
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompts::pageSetup(QPrinter &printer, const QString &title)
{
    QPageSetupDialog dialog(&printer, dialogParent());
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

// ---- ScriptedPrompts ----

ScriptedPrompts &ScriptedPrompts::installNew()
{
    auto service = std::make_unique<ScriptedPrompts>();
    // Taken before the move, which empties `service` but leaves the object where it is. The
    // reference ends with the next install().
    ScriptedPrompts &ref = *service;
    PromptService::install(std::move(service));
    return ref;
}

// Each kind has its own queue, so the order between kinds, say a text before a message-box code,
// neither matters nor is checked.
void ScriptedPrompts::answer(int code) { m_codes.enqueue(code); }
void ScriptedPrompts::answerText(std::optional<QString> text) { m_texts.enqueue(std::move(text)); }
void ScriptedPrompts::answerFiles(QStringList files) { m_files.enqueue(std::move(files)); }
void ScriptedPrompts::answerSaveName(QString fileName) { m_saveNames.enqueue(std::move(fileName)); }
void ScriptedPrompts::answerColor(std::optional<QColor> color) { m_colors.enqueue(std::move(color)); }
void ScriptedPrompts::answerFont(std::optional<QFont> font) { m_fonts.enqueue(std::move(font)); }
void ScriptedPrompts::answerFolder(QString folder) { m_folders.enqueue(std::move(folder)); }
void ScriptedPrompts::answerPrint(bool accepted) { m_prints.enqueue(accepted); }

// The kind must match the recorded spelling exactly; an unknown one gives an empty list.
QList<ScriptedPrompts::Asked> ScriptedPrompts::askedOf(const QString &kind) const
{
    QList<Asked> out;
    for (const Asked &a : asked) {
        if (a.kind == kind)
            out << a;
    }
    return out;
}

// Above zero at the end of a test, it shows that an expected question was never asked.
int ScriptedPrompts::pendingAnswers() const
{
    return int(m_codes.size() + m_texts.size() + m_files.size() + m_saveNames.size() + m_colors.size()
               + m_fonts.size() + m_folders.size() + m_prints.size() + m_pageSetups.size());
}

namespace {

// The scripted answer next in line, or what a user who closes the window gives.
template <typename T>
T nextOr(QQueue<T> &answers, T closed)
{
    return answers.isEmpty() ? closed : answers.dequeue();
}

ScriptedPrompts::Asked question(const char *kind, const QString &text, const QString &title,
                                const QString &initial = QString())
{
    ScriptedPrompts::Asked a;
    a.kind = QString::fromLatin1(kind);
    a.text = text;
    a.title = title;
    a.initial = initial;
    return a;
}

// Stores the file name in `text` and the starting folder in `initial`, besides the whole request
// in `file`.
ScriptedPrompts::Asked fileQuestion(const char *kind, const FileDialogRequest &request)
{
    ScriptedPrompts::Asked a = question(kind, request.fileName, request.title, request.initialDir);
    a.file = request;
    return a;
}

} // namespace

int ScriptedPrompts::messageBox(const QString &text, int style, const QString &title)
{
    Asked a = question("messageBox", text, title);
    a.style = style;
    // Recorded before an answer is looked for, so questions without a queued answer are listed
    // too.
    asked << a;
    // A queued code is returned as it is, without a check that the box has such a button.
    if (!m_codes.isEmpty())
        return m_codes.dequeue();
    const QList<int> codes = buttonsOf(style);
    // Tested before vbNo because a Yes/No/Cancel box has both and must answer vbCancel.
    if (codes.contains(vbCancel))
        return vbCancel;
    if (codes.contains(vbNo))
        return vbNo;
    return codes.constFirst();
}

std::optional<QString> ScriptedPrompts::inputText(const QString &prompt, const QString &title,
                                                  const QString &initial, const QString &status)
{
    Asked a = question("inputText", prompt, title, initial);
    a.status = status;
    asked << a;
    // The type is spelled out because std::nullopt alone does not match the queue's element type
    // when T is deduced.
    return nextOr<std::optional<QString>>(m_texts, std::nullopt);
}

QStringList ScriptedPrompts::openFileNames(const FileDialogRequest &request)
{
    asked << fileQuestion("openFileNames", request);
    return nextOr<QStringList>(m_files, {});
}

QString ScriptedPrompts::saveFileName(const FileDialogRequest &request)
{
    asked << fileQuestion("saveFileName", request);
    return nextOr<QString>(m_saveNames, {});
}

std::optional<QColor> ScriptedPrompts::color(const QColor &initial, const QString &title)
{
    // name() gives "#rrggbb", so the record does not show the colour's alpha.
    asked << question("color", initial.name(), title);
    return nextOr<std::optional<QColor>>(m_colors, std::nullopt);
}

std::optional<QFont> ScriptedPrompts::font(const QFont &initial, const QString &title)
{
    asked << question("font", initial.toString(), title);
    return nextOr<std::optional<QFont>>(m_fonts, std::nullopt);
}

QString ScriptedPrompts::folder(const QString &title, const QString &initialDir)
{
    asked << question("folder", initialDir, title, initialDir);
    return nextOr<QString>(m_folders, {});
}

// The printer is left untouched, even when the queued answer is true.
bool ScriptedPrompts::printSetup(QPrinter &, const QString &title)
{
    asked << question("printSetup", QString(), title);
    return nextOr(m_prints, false);
}

// `choose` is kept until the matching pageSetup() call, so whatever it captures by reference must
// live that long.
void ScriptedPrompts::answerPageSetup(bool accepted, std::function<void(QPrinter &)> choose)
{
    m_pageSetups.enqueue({accepted, std::move(choose)});
}

bool ScriptedPrompts::pageSetup(QPrinter &printer, const QString &title)
{
    asked << question("pageSetup", QString(), title);
    if (m_pageSetups.isEmpty())
        return false;
    // Taken off the queue before `choose` runs. `choose` is skipped when the answer is a refusal,
    // and tested because calling an empty std::function throws.
    auto [accepted, choose] = m_pageSetups.dequeue();
    if (accepted && choose)
        choose(printer);
    return accepted;
}

} // namespace pellor::platform
