#pragma once
// The binary editor's one window: a page of 512 bytes in hex and as
// characters, a small edit box over one hex cell that overwrites bytes, the
// movement buttons and keys, a search line, a go-to line, page printing and
// the status bar. The bytes live in a FileBuffer; the page arithmetic in
// PageState. Questions and dialogs go through the prompt service.

#include "Code/Hexedit/FileBuffer.h"
#include "Code/Hexedit/HexPage.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;

namespace veltobin {

// A drawing surface of the page: the window paints it from its state.
class BinSurface : public QWidget
{
public:
    BinSurface(QWidget *parent, std::function<void(QPainter &)> paint);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

public:
    std::function<void(QMouseEvent *)> onRelease;

private:
    std::function<void(QPainter &)> m_paint;
};

} // namespace veltobin

class frmBin : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmBin(QWidget *parent = nullptr);
    ~frmBin() override;

    static const QString kCaption; // the window's caption before a file is loaded
    static const QString kTitle;   // the title of its message boxes

    // File to open right after start; the open command takes it.
    QString StartFile;
    // The program's arguments are its command line; the file is that line
    // with its double quotes removed, so a name with blanks arrives whole
    // however it was split. A line of blanks names no file.
    static QString StartFileFromArguments(const QStringList &arguments);

    // Loads a file: StartFile when set, else one the user picks.
    void cmdFileOpen_Click();
    void cmdSave_Click();
    void cmdPrintPage_Click();
    void ErrMsgProc(const QString &description);

    // Redraws the page from PageStart; bytes first..last are highlighted when
    // asked and both lie on the page.
    void DrawPage(bool highlight = false, qint64 first = 0, qint64 last = 0, QColor box = QColor(),
                  QColor text = QColor());

    // State the other parts of the window, and tests, read.
    const veltobin::FileBuffer &fileData() const { return FileData; }
    const veltobin::PageState &page() const { return Page; }
    bool Modified = false;
    bool SavePending = false;
    qint64 LastFoundPos = 0;
    QString panelText(int panel) const; // status panels 1..5

    // Controls, by their names.
    veltobin::BinSurface *picOffSet1 = nullptr;
    veltobin::BinSurface *picOffset2 = nullptr;
    veltobin::BinSurface *picHexDisp = nullptr;
    veltobin::BinSurface *picChrDisp = nullptr;
    QWidget *picContainer = nullptr;
    QLineEdit *txbEdit = nullptr;
    QLineEdit *txbSearch = nullptr;
    QLineEdit *txbGoTo = nullptr;
    std::array<QRadioButton *, 2> OptSearch{}; // 0 Hex, 1 Chr
    QCheckBox *ckbCaseSensitive = nullptr;
    QPushButton *cmdFileOpen = nullptr, *cmdSave = nullptr, *cmdPrintPage = nullptr;
    QPushButton *cmdSearchFromStart = nullptr, *cmdSearchOrFindNext = nullptr, *cmdGoTo = nullptr;
    QPushButton *cmdLeft = nullptr, *cmdRight = nullptr, *cmdFirst = nullptr, *cmdPgUp = nullptr;
    QPushButton *cmdUp = nullptr, *cmdDn = nullptr, *cmdPgDn = nullptr, *cmdLast = nullptr;
    QAction *mnuOpen = nullptr, *mnuSave = nullptr, *mnuPrint = nullptr, *mnuExit = nullptr;
    QMenu *mnuEdit = nullptr;
    QAction *PopUpOverWrite = nullptr;
    QLabel *imgOverWriteOn = nullptr, *imgOverwriteOff = nullptr;

    // Pixel metrics of the panes, fixed when the window is made.
    int HexCellWidth = 0, HexRowHeight = 0, ChrCellWidth = 0, CharWidth = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildMenus();
    QWidget *buildTopStrip();
    QWidget *buildPanes();
    QWidget *buildNavButtons();

    bool loaded() const;
    void resetToNoFile();
    void EnableFileCommands(bool on);
    bool askSaveBeforeOpen();

    // Drawing (frmBin_view.cpp).
    void paintOffsets(QPainter &p);
    void paintHeader(QPainter &p);
    void paintHex(QPainter &p);
    void paintChars(QPainter &p);
    bool highlighted(qint64 pos) const;
    // The bytes of the page shown, edits applied (see FileBuffer::bytes).
    QByteArray pageBytes(QBitArray *unreadable = nullptr, QString *failure = nullptr) const;
    void DoUpdate();
    QImage composePage();

    // Editing and movement (frmBin_edit.cpp).
    bool CommitCellEdit();
    void StoreCellValue(qint64 position);
    void refillBox();
    void afterMove(bool stored, bool markCurrent);
    bool handleKey(QKeyEvent *key);
    bool filterEditKey(QKeyEvent *key);
    void move(bool (veltobin::PageState::*command)(), bool markCurrent);
    static bool isCellMove(bool (veltobin::PageState::*command)());
    void hexPaneReleased(QMouseEvent *event);
    void popUpOverwriteMenu();
    void showOverwriteIndicator();

    // Search and go-to (frmBin_search.cpp).
    void optSearchClicked(int index);
    void cmdSearchFromStart_Click();
    void cmdSearchOrFindNext_Click();
    void cmdGoTo_Click();
    void FindText();
    void FindHexBytes();
    qint64 runSearch(const QByteArray &pattern, qint64 from, const unsigned char *fold);
    void showHit(qint64 pos, qint64 length, QColor box, QColor text);
    void resetSearches();

    veltobin::FileBuffer FileData;
    veltobin::PageState Page;
    QString EntryText;
    QString m_dialogFile; // the path last chosen in the open or save dialog
    qint64 m_textFoundPos = 0;

    struct Highlight
    {
        bool on = false;
        qint64 first = 0, last = 0;
        QColor box, text;
    } m_highlight;

    QFont m_font;
    int m_charHeight = 0;
    int m_ascent = 0;
    std::array<QLabel *, 5> m_panels{};
    QMenu *mnuPopOverWrite = nullptr;

    bool m_toldUnreadable = false; // the window said the file cannot all be read
    bool m_searching = false;
    bool m_cancelSearch = false;
    bool m_closeAfterSearch = false;
};
