#pragma once
// The prompt service: every message box, the one-line input prompt and every
// common dialog (open, save, colour, font, folder, print) goes through it.
// The real service shows Qt dialogs; tests install ScriptedPrompts, which
// answers from a queue and records what was asked, so no test ever waits on a
// modal window.
//
// Message-box styles and answers keep the classic numeric values, because
// callers compare against them and other windows (the save prompt) answer
// with the same codes.

#include <QColor>
#include <QFont>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <memory>
#include <functional>
#include <optional>

class QPrinter;

namespace pellor::platform {

enum MsgStyle {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct FileDialogRequest
{
    QString title;
    QString initialDir;
    QString fileName;
    QString filter;        // "Desc|*.a;*.b|Desc2|*.c"
    int filterIndex = 1;   // 1-based, as the classic dialogs count
    bool multiSelect = false;
    bool overwritePrompt = false;
};

class PromptService
{
public:
    virtual ~PromptService();

    // Returns one of MsgAnswer.
    virtual int messageBox(const QString &text, int style, const QString &title) = 0;
    // The one-line input prompt (frmInput). std::nullopt when cancelled or closed.
    // `status` is the tool tip of the text box.
    virtual std::optional<QString> inputText(const QString &prompt, const QString &title,
                                             const QString &initial, const QString &status = QString()) = 0;
    virtual QStringList openFileNames(const FileDialogRequest &request) = 0; // empty = cancelled
    virtual QString saveFileName(const FileDialogRequest &request) = 0;      // empty = cancelled
    virtual std::optional<QColor> color(const QColor &initial, const QString &title) = 0;
    virtual std::optional<QFont> font(const QFont &initial, const QString &title) = 0;
    virtual QString folder(const QString &title, const QString &initialDir) = 0; // empty = cancelled
    virtual bool printSetup(QPrinter &printer, const QString &title) = 0;       // false = cancelled
    virtual bool pageSetup(QPrinter &printer, const QString &title) = 0;        // false = cancelled

    // The installed service; the real one (Qt dialogs) unless a double is installed.
    static PromptService &instance();
    // Installs a service (tests); nullptr returns to the real one.
    static void install(std::unique_ptr<PromptService> service);
};

// Shows a message box through the service; an empty title is the application's name.
int MsgBox(const QString &text, int style = vbOKOnly, const QString &title = QString());

// "Desc|*.a;*.b|Desc2|*.c" -> "Desc (*.a *.b);;Desc2 (*.c)". "*.*" becomes "*"
// (on Linux "*.*" would miss names without a dot); a description without its
// pattern list at the end is dropped.
QString toQtFilter(const QString &filter);

// The real service: Qt dialogs, the program's own input prompt.
class QtPrompts : public PromptService
{
public:
    int messageBox(const QString &text, int style, const QString &title) override;
    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &initial, const QString &status = QString()) override;
    QStringList openFileNames(const FileDialogRequest &request) override;
    QString saveFileName(const FileDialogRequest &request) override;
    std::optional<QColor> color(const QColor &initial, const QString &title) override;
    std::optional<QFont> font(const QFont &initial, const QString &title) override;
    QString folder(const QString &title, const QString &initialDir) override;
    bool printSetup(QPrinter &printer, const QString &title) override;
    bool pageSetup(QPrinter &printer, const QString &title) override;
};

// The scripted double. Answers are queued per kind and used in order; every
// call is recorded in `asked`. With no answer queued:
//   messageBox -> vbCancel when the box has a Cancel button, vbNo for Yes/No,
//                 vbOK otherwise (Abort/Retry/Ignore answers vbAbort);
//   inputText, color, font -> cancelled; file and folder dialogs -> cancelled
//   (empty); printSetup, pageSetup -> false.
class ScriptedPrompts : public PromptService
{
public:
    struct Asked
    {
        QString kind;   // "messageBox", "inputText", "openFileNames", "saveFileName",
                        // "color", "font", "folder", "printSetup", "pageSetup"
        QString text;   // message, input prompt, or the dialog's initial file/folder
        QString title;
        int style = 0;  // message-box style
        QString initial;          // preset text of the input prompt
        FileDialogRequest file;   // the request of a file dialog
        QString status;           // tool tip of the input prompt's text box
    };

    // Creates a scripted service, installs it and returns it (owned by the service slot).
    static ScriptedPrompts &installNew();

    void answer(int code);                          // next message box
    void answerText(std::optional<QString> text);   // next input prompt (nullopt = Cancel)
    void answerFiles(QStringList files);            // next open dialog (empty = Cancel)
    void answerSaveName(QString fileName);          // next save dialog (empty = Cancel)
    void answerColor(std::optional<QColor> color);
    void answerFont(std::optional<QFont> font);
    void answerFolder(QString folder);
    void answerPrint(bool accepted);
    // Next page set-up: accepted or not; `choose` changes the printer as a
    // user would in the dialog.
    void answerPageSetup(bool accepted, std::function<void(QPrinter &)> choose = {});

    // What was asked of the given kind, in order.
    QList<Asked> askedOf(const QString &kind) const;
    // Answers queued but never used.
    int pendingAnswers() const;

    QList<Asked> asked;

    int messageBox(const QString &text, int style, const QString &title) override;
    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &initial, const QString &status = QString()) override;
    QStringList openFileNames(const FileDialogRequest &request) override;
    QString saveFileName(const FileDialogRequest &request) override;
    std::optional<QColor> color(const QColor &initial, const QString &title) override;
    std::optional<QFont> font(const QFont &initial, const QString &title) override;
    QString folder(const QString &title, const QString &initialDir) override;
    bool printSetup(QPrinter &printer, const QString &title) override;
    bool pageSetup(QPrinter &printer, const QString &title) override;

private:
    QQueue<int> m_codes;
    QQueue<std::optional<QString>> m_texts;
    QQueue<QStringList> m_files;
    QQueue<QString> m_saveNames;
    QQueue<std::optional<QColor>> m_colors;
    QQueue<std::optional<QFont>> m_fonts;
    QQueue<QString> m_folders;
    QQueue<bool> m_prints;
    QQueue<std::pair<bool, std::function<void(QPrinter &)>>> m_pageSetups;
};

} // namespace pellor::platform
