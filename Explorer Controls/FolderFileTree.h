#pragma once
// The folder tree: all volumes of the computer under "My Computer", or one
// folder as the root with its sub-folders and, on request, its files. A
// folder is read when its node is first expanded, off the GUI thread; until
// then it carries an empty placeholder child so that it shows an expand
// button. The tree tells its host about clicks, double clicks and path
// changes, creates sub-folders and rebuilds itself keeping the expanded
// nodes and the selection.

#include "Explorer Controls/modapi.h"

#include <QWidget>

#include <memory>

class QTreeView;

namespace pellor::explorer {

class TreeModel;
struct TreeNode;

class FolderFileTree : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(int LabelEdit READ LabelEdit WRITE setLabelEdit)
    Q_PROPERTY(bool Checkboxes READ Checkboxes WRITE setCheckboxes)
    Q_PROPERTY(bool HotTracking READ HotTracking WRITE setHotTracking)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
public:
    enum class NodeKind { Computer, Drive, Root, Folder, File, Placeholder };

    explicit FolderFileTree(QWidget *parent = nullptr);
    ~FolderFileTree() override;

    // Stores the file's picture under its icon key; always 0.
    Q_INVOKABLE int GetIcon(const QString &Filename);
    Q_INVOKABLE QString IconKey(const QString &Path) const { return GetIconKey(Path); }
    ImageList *imageList() { return &m_images; }

    // Builds the tree: "ROOT" for every volume, otherwise a folder as the
    // root (named RootName, or "Root (folder)" when that is empty). An empty
    // Pattern keeps the one in force ("*.*" at first); an empty RootPath
    // changes only the pattern. IfExt False drops the last extension from
    // file labels.
    Q_INVOKABLE void InitAll(const QString &RootPath = kRootPath, const QString &RootName = QString(),
                             bool ShowFiles = true, const QString &Pattern = QString(), bool IfExt = true);
    // The folder of the selection, ending in "/": a folder's own path, a
    // file's folder, "ROOT" for My Computer; null when nothing is selected.
    Q_INVOKABLE QString Path() const;
    // Rebuilds from the stored settings (a non-empty Pattern replaces the
    // stored one), opening again the nodes that were open and selecting the
    // node that was selected.
    Q_INVOKABLE void Refresh(const QString &Pattern = QString());
    // Asks for a name and creates that folder in the selected folder (or the
    // selected file's folder).
    Q_INVOKABLE void CreateFolder();
    // Removes every node (the tree then shows nothing and Path is null).
    Q_INVOKABLE void clear();

    QTreeView *TV() const { return m_view; }
    QString pattern() const { return m_pattern; }
    QString rootPath() const { return m_rootPath; }

    // Node queries, by key (a file's key is its full path, a folder's key
    // its path ending in "/", My Computer's "ROOT_MYCOMPUTER").
    int nodeCount() const;
    QString rootKey() const; // the first node's key; "" when empty
    QStringList childKeys(const QString &key) const;
    QString nodeText(const QString &key) const;
    QString nodeImage(const QString &key) const;
    NodeKind nodeKind(const QString &key) const;
    bool hasNode(const QString &key) const;
    QString selectedKey() const;
    bool selectKey(const QString &key);
    bool isExpanded(const QString &key) const;
    void setExpanded(const QString &key, bool expanded);
    // The key of the node under a point of the tree view, given in twips
    // relative to its client area; "" when there is none.
    QString keyAt(double xTwips, double yTwips) const;

    // True while folders are being read or a rebuild is reopening nodes.
    bool busy() const;

    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    int LabelEdit() const { return m_labelEdit; }
    void setLabelEdit(int mode);
    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);
    bool HotTracking() const { return m_hotTracking; }
    void setHotTracking(bool on);
    QString ToolTipText() const;
    void setToolTipText(const QString &text);

signals:
    void FolderClick(const QString &Folder);
    void FolderDblClick(const QString &Folder);
    void FileClick(const QString &File);
    void FileDblClick(const QString &File);
    void PathChanged(const QString &NewPath);
    // A handler may set KeyCode to 0; Enter (Qt::Key_Return) left as it is
    // then acts as a double click.
    void KeyDown(int &KeyCode, int Shift);
    // Button 1 left, 2 right, 4 middle; x and y in twips within the tree view.
    void MouseDown(int Button, int Shift, double x, double y);
    void MouseUp(int Button, int Shift, double x, double y);
    void MouseMove(int Button, int Shift, double x, double y);
    void NodeCheck(const QString &key, bool checked);
    void PropertyChanged(const QString &name);
    // No folder is being read and no rebuild is reopening nodes any more.
    void idle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onExpanded(TreeNode *node);
    void fillFinished(quint64 generation, const QString &key, const std::shared_ptr<struct TreeFill> &fill);
    void actOnDoubleClick();
    void continueRestore();
    void checkIdle();
    TreeNode *find(const QString &key) const;
    TreeNode *selectedNode() const;

    QTreeView *m_view = nullptr;
    TreeModel *m_model = nullptr;
    ImageList m_images{false};

    QString m_rootPath;
    QString m_rootName;
    bool m_showFiles = false;
    QString m_pattern;
    bool m_showExtensions = true;

    quint64 m_generation = 0;
    int m_reading = 0;
    bool m_restoring = false;
    QStringList m_restoreExpanded;
    QString m_restoreSelected;
    bool m_restoreFocus = false; // the tree had the keyboard when the rebuild began

    int m_mousePointer = 0;
    int m_labelEdit = 0;
    bool m_checkboxes = false;
    bool m_hotTracking = false;
};

} // namespace pellor::explorer
