#pragma once
// The explorer pane: a file-type filter row, a folder tree of the whole
// computer and, below a splitter the user drags, the files of the folder
// chosen in the tree. A double click opens a file in the editor, a right
// click shows the file's context menu. The work desk shows it on its
// "All Files" tab.

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;

namespace pellor::explorer {
class FolderFileList;
class FolderFileTree;
} // namespace pellor::explorer

namespace pellor::panes {

// Where the pane's parts go for a division, all in twips.
struct ExplorerPaneLayout
{
    int division = 0; // the division after clamping
    int comboTop = 0;
    int comboWidth = 0;
    int labelTop = 0;
    int folderTop = 0;
    int folderHeight = 0;
    int splitterTop = 0;
    int splitterHeight = 0;
    int fileTop = 0;
    int fileHeight = 0;
    int left = 0;
    int width = 0;
};

// The layout for the division y (the top of the file list area): y is kept
// 1000 twips from either edge, the bottom one winning on a pane lower than
// 2000 twips.
ExplorerPaneLayout layoutExplorerPane(int height, int scaleWidth, int comboLeft, int comboHeight, int y);

// Where the drag bar stands while the splitter is dragged to pos: 500 twips
// from either edge at most.
int splitterBarTop(int pos, int height);

// Fills a pane's file-type filter: "All Files" ("*.*;*") first, then the
// entries of the program's open-dialog filter. Each entry keeps its own
// pattern, so a later fill of another combo cannot shift it.
void FillPaneFilter(QComboBox *combo);
// The pattern of the chosen entry; null when none is chosen.
QString PaneFilterPattern(const QComboBox *combo);

} // namespace pellor::panes

class FileExplorer : public QWidget
{
    Q_OBJECT
public:
    explicit FileExplorer(QWidget *parent = nullptr);

    // The file context menu of the frame: true when a desktop action ran on
    // the file, so that the list is read again. Unset: no menu.
    std::function<bool(QWidget *list, const QString &path, double x, double y, int shift)> fileContextMenu;

    // Lays the pane out for the division y (twips from the top), clamping y
    // in place.
    void SizeControls(int &y);
    // The division in force (the splitter's top + 50), in twips.
    int division() const { return m_splitterTop + 50; }
    // Where the drag bar stands (twips), and whether it is shown.
    int dragBarTop() const { return m_barTop; }
    bool dragging() const { return m_moving; }

    QLabel *lblView = nullptr;
    QComboBox *cmbMain = nullptr;
    pellor::explorer::FolderFileTree *aFolder = nullptr;
    QWidget *imgSplitter = nullptr;
    QWidget *picSplitter = nullptr;
    pellor::explorer::FolderFileList *aFile = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmbMain_Click();
    void place(QWidget *w, int left, int top, int width, int height);

    bool m_moving = false;
    int m_splitterTop = 2985; // twips
    int m_barTop = 0;         // twips
};
