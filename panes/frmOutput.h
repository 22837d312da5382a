#pragma once
// The assistant pane: the tool window docked as the panel "outpanel". A tab
// strip chooses the view that fills the pane: the output box with the console
// line ("Output"), the task, note and recent-file lists, and one tab per
// assistant control. The lists' contents, the console and the assistants are
// filled in by their own owners through the hooks below.
//
// Most starts never show the lists: their widgets, toolbars and the pane's
// pop-up menu are made when first needed (their tab is chosen, a member
// below asks for them, a script names them). Until then the lists' files, as
// read at start, stand for them.

#include "core/ListViewFile.h"
#include "panes/TwipsRect.h"
#include "platform/Twips.h"
#include "platform/savefile/BackgroundWrite.h"

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace pellor::panes {

// What the pane's layout reads, all in twips.
struct OutputLayoutInput
{
    int innerWidth = 0;  // SW
    int innerHeight = 0; // SH
    // The panel's client left, top, width allowance and height allowance, each
    // taken as a 16-bit integer.
    qint16 L = 0, T = 0, W = 0, H = 0;
    bool listToolbarShown = false; // one of tbTasks, tbNotes, tbRec is shown
    int toolbarWidth = 0;          // width of tbNotes
    int outputTop = 0;             // top of txtOp as it stands before the layout
    int commandHeight = 0;         // height of txtCom (unchanged by the layout)
    int runWidth = 0;              // size of cmdRun (unchanged by the layout)
    int runHeight = 0;
};

struct OutputLayout
{
    TwipsRect tabStrip; // the whole area of tbMain; its tabs sit along its bottom edge
    TwipsRect output;
    TwipsRect command;
    TwipsRect run;
    TwipsRect lists;    // lstTodo, lstNotes, lstRec and every assistant control
    TwipsRect toolbars; // tbTasks, tbNotes, tbRec
};

// The pane's layout rule as plain arithmetic.
OutputLayout layoutOutputPane(const OutputLayoutInput &in);

// Most lines the output box keeps; the oldest lines go first.
// Most lines the output box keeps; the oldest lines go first, in chunks of a
// tenth of the limit, so the box holds up to 10% more between two trims.
inline constexpr int kOutputLineLimit = 100000;
// Lines that may wait for the event loop before they are inserted regardless.
inline constexpr int kFlushLines = 2000;

} // namespace pellor::panes

class frmOutput : public QWidget
{
    Q_OBJECT
public:
    // Offers a new host object to an assistant control through its PlugMain:
    // the host object when the control took it, else nullptr.
    using AssistantHostOffer = std::function<QObject *(QObject *control)>;

    // Builds the controls and runs the window's load, which loads the
    // assistant controls and offers each a host object through offerHost.
    explicit frmOutput(QWidget *parent = nullptr, AssistantHostOffer offerHost = {});
    ~frmOutput() override;

    // Tab numbers are 1-based: 1 Output, 2 Tasks, 3 Notes, 4 Recent, 5 and on the assistants.
    enum Tab { TabOutput = 1, TabTasks = 2, TabNotes = 3, TabRecent = 4 };

    // --- hooks the frame and the later owners set ---
    // Client left, top, width allowance and height allowance (twips) of the
    // panel "outpanel", as QRect(L, T, W, H); without it the pane lays itself
    // out over its whole window.
    std::function<QRect()> panelInsets;
    // The frame's ExecM (the unload toggles the panel through "assistant_pane").
    std::function<QString(const QString &)> execM;
    // The console line runner: macros, menu-command and script prefixes, shell commands.
    std::function<void(const QString &line)> consoleRunner;
    // A line typed into the console box (trimmed) and run with Enter or ">";
    // false when the history stays as it is (the line cleared the box).
    std::function<bool(const QString &typed)> consoleTyped;

    // --- the window's own members ---
    Q_INVOKABLE void Form_Resize();
    // The pane's height in pixels at which the output box shows that many
    // lines of its font with its scroll bar; the size a first start gives it.
    int heightForOutputLines(int lines) const;
    Q_INVOKABLE void tbMain_Click();
    // Activation: lay out, then apply the console colours and font. The frame
    // calls it when the focus enters the pane from outside it, docked or
    // floating; a pane that is a window of its own activates itself.
    void Form_Activate();
    // Applies the stored console colours and font (section "Console") to the
    // output box and the console line; a value that is missing or cannot be
    // applied leaves what the control has.
    Q_INVOKABLE void UpdateColors();
    // Unload steps: run at a close by the program (the frame's exit).
    void Form_Unload();

    int selectedTab() const;          // 1-based, 0 when none
    void selectTab(int tab);          // selecting applies the tab's view
    int tabCount() const;

    // Hands a console line to the console runner (nothing while there is none).
    Q_INVOKABLE void ExecuteCommand(const QString &line);

    // Appends text to the output box without touching what is there; CR LF,
    // CR and LF each end a line. The text reaches txtOp at the next turn of the
    // event loop (or at once in a long burst), then the caret moves to the end.
    void appendOutput(const QString &text);
    // Puts text still waiting into txtOp now; call it before reading txtOp directly.
    void flushOutput();
    // Empties the output box, text still waiting included.
    void clearOutput();
    // The output box's text with CR LF line ends, text still waiting included.
    QString outputText();

    // Adds one tab per entry of the assistant lists ("*.ini" in the
    // Assistants folder) and creates its control (AssistantLoader.cpp).
    Q_INVOKABLE void LoadAssistantPlugs();
    // The text before its first NUL character.
    static QString StripCrap(const QString &mStr);

    // An assistant control gets its own tab (tag "k" + its number) and is laid
    // out like the lists. Returns its number: the next entry number.
    int addAssistant(const QString &caption, QWidget *control);
    int assistantCount() const { return int(m_assistants.size()); }
    // The control of an entry number; null for an entry without one.
    QWidget *assistant(int number) const;
    // The host object an entry's control took; null when it took none.
    QObject *assistantHost(int number) const;
    int mLastAssistant = 0;

    // The tab pictures: one per fixed tab, then the default picture of an
    // assistant tab (index 4), then the assistants' own pictures.
    QList<QIcon> imgMain;

    // Controls.
    QTabBar *tbMain = nullptr;
    QPlainTextEdit *txtOp = nullptr;
    QComboBox *txtCom = nullptr;
    QPushButton *cmdRun = nullptr;
    QWidget *picFocus = nullptr;
    // The lists and their toolbars, each made (hidden, the list filled) at its first call.
    QTreeWidget *lstTodo();
    QTreeWidget *lstNotes();
    QTreeWidget *lstRec();
    QToolBar *tbTasks();
    QToolBar *tbNotes();
    QToolBar *tbRec();
    // The pop-up menu, made at its first call; the members below are null until then.
    QMenu *viewMenu();
    // The part of that name (object name, any letter case) among those made
    // on first need, made now; null for any other name. Scripts reach the
    // pane's parts by name through it.
    Q_INVOKABLE QObject *namedPart(const QString &name);
    // Whether the pane keeps that object name (exactly) for a part made on first need.
    static bool isNamedPart(const QString &name);

    // The pop-up menu and its items.
    QMenu *mnuView = nullptr;
    std::vector<QAction *> mnuV;
    QAction *mnuBreak2 = nullptr;
    QMenu *mnuListView = nullptr;
    QAction *mnuDetails = nullptr;
    QAction *mnuList = nullptr;
    QAction *mnuBreak = nullptr;
    QMenu *mnuSTasks = nullptr;
    std::vector<QAction *> mnuT;
    QMenu *mnuSNotes = nullptr;
    std::vector<QAction *> mnuN;

    // Runs the console box's line and keeps it in the history.
    void txtCom_Enter();
    void mnuV_Click(int index);
    void mnuDetails_Click();
    void mnuList_Click();
    void picFocus_GotFocus();
    // A right press on the tab strip: the view entries only, at the pointer.
    void tbMain_MouseDown(Qt::MouseButton button, const QPoint &globalPos);

    // --- the task, note and recent lists (frmOutput_lists.cpp) ---
    // Records a file at the top of the recent list (once per path, letters'
    // case ignored) and writes the list.
    Q_INVOKABLE void AddRecentFile(const QString &mFilename);
    // 0: drops the recent rows whose file is gone and gives the others their
    // pictures; n >= 1: the picture of row n only.
    Q_INVOKABLE void SetIcons(int Index);
    // The pane's task and note menu items (0 add, 1 open, 2 delete): the
    // toolbar buttons "new", "edit" and "del" of the list.
    Q_INVOKABLE void mnuT_Click(int Index);
    Q_INVOKABLE void mnuN_Click(int Index);
    // A click on a column header of the task or note list: sorts on that
    // column, always reversing the direction.
    void listColumnClick(QTreeWidget *list, int column);
    // The buttons of the list toolbars, by key.
    void tbTasks_ButtonClick(const QString &key);
    void tbNotes_ButtonClick(const QString &key);
    void tbRec_ButtonClick(const QString &key);
    // A double click on a list, on a row or on its empty part.
    void listDoubleClick(QTreeWidget *list);
    // Writes the three lists to their files in the data folder.
    void saveLists();
    // A list's file: the data folder's "tasks.dat", "notes.dat" or "recent.dat".
    static QString listFile(const QString &name);

    // The start tab kept between runs (setting "Pane" of section "outpanel");
    // 0 when the stored value is not a number.
    static int readStartTabSetting();
    static void saveStartTabSetting(int tab);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum ListKind { ListTasks, ListNotes, ListRecent };
    // A list, its toolbar and, until the list is made, the bytes of its file
    // as read at start with the changes made since (recent files opened).
    struct ListPart
    {
        QTreeWidget *list = nullptr;
        QToolBar *bar = nullptr;
        QByteArray unbuilt;
        // Once the list has changed while not made (recent files opened):
        // its rows, which then stand for `unbuilt`, so a change does not
        // read and write the whole file's text again.
        std::optional<QList<pellor::ListViewRow>> unbuiltRows;
    };

    void buildControls();
    void Form_Load();
    void place(QWidget *w, const pellor::panes::TwipsRect &r);
    void setListDetails(QTreeWidget *list, bool details);
    QTreeWidget *ensureList(ListKind kind);
    QToolBar *ensureToolbar(ListKind kind);
    void wireList(ListKind kind);
    void fillList(ListKind kind);
    void readLists();
    void addUnbuiltRecentFile(const QString &name, const QString &folder);
    void setRecentPicture(QTreeWidgetItem *row);
    void giveRecentPictures();
    // Keeps the list on disk: its bytes go to the writer once the changes in
    // hand are made; a failure is told when the writer reports it
    // (reportListWrites).
    void saveList(ListKind kind);
    void saveList(QTreeWidget *list);
    void writeChangedLists();
    void submitList(ListKind kind);
    // On this thread: tells the user once of a list that could not be written.
    void reportListWrites();
    void showListMenu(QTreeWidget *list, const QPoint &pos);
    void openSelectedRecent();
    QIcon recentIcon(const QVariant &key) const;

    AssistantHostOffer m_offerHost;
    // By entry number; a control its owner deleted drops out.
    std::vector<QPointer<QWidget>> m_assistants;
    std::vector<QPointer<QObject>> m_assistantHosts;
    QString m_pending; // output not yet in txtOp
    int m_pendingLines = 0;
    QTimer m_flushTimer;
    int m_outputTopTwips = 120; // the design top of txtOp until the first layout
    bool m_unloaded = false;
    bool m_inTabClick = false;
    QHash<QString, QIcon> m_recentIcons; // file pictures by icon key
    QStringList m_unsavedLists;          // lists whose last write failed (told once)
    std::array<ListPart, 3> m_lists;     // by ListKind
    std::array<bool, 3> m_listsToSave{}; // changed lists not yet handed to the writer
    bool m_listDetails = true;           // the task and note lists show their columns and headers
    // What the last layout gave each part: a part made later takes its place from it.
    std::optional<pellor::panes::OutputLayout> m_layout;
    // Last, so it is the first to go: its end waits for the writes under way.
    // The lists are kept on disk at each change, and their writes (each
    // flushed to the disk) never hold the frame, where files are opened.
    pellor::platform::BackgroundWriter m_listWriter{
        [this] { QMetaObject::invokeMethod(this, &frmOutput::reportListWrites, Qt::QueuedConnection); }};
};
