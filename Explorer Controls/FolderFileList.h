#pragma once
// The file list: every volume of the computer ("ROOT"), or those files of one
// folder that match a pattern, optionally followed by its sub-folders, each
// row with its picture. A double click on a folder or volume moves into it;
// the host hears of path changes, clicks, double clicks and right clicks.
// Folders are read off the GUI thread.

#include "Explorer Controls/modapi.h"

#include <QWidget>

#include <memory>

class QListView;
class QMenu;

namespace pellor::explorer {

class ListModel;
struct ListFill;

class FolderFileList : public QWidget
{
    Q_OBJECT
public:
    explicit FolderFileList(QWidget *parent = nullptr);
    ~FolderFileList() override;

    Q_INVOKABLE int GetIcon(const QString &Filename);
    Q_INVOKABLE QString IconKey(const QString &Path) const { return GetIconKey(Path); }
    ImageList *imageList() { return &m_images; }

    // Lists a folder, or every volume for "ROOT" (blanks around it allowed).
    // An empty Pattern keeps the stored one ("*.*" at first) and receives it;
    // Path receives the folder as listed, ending in "/"; GetPath keeps Path as
    // it was given. IfFolder adds the sub-folders after the files.
    void FillPath(QString &Path, QString &Pattern, bool IfFolder);
    Q_INVOKABLE void FillPath(const QString &Path, const QString &Pattern = QString(), bool IfFolder = false);
    // Fills again from the stored path, pattern and folder setting.
    Q_INVOKABLE void Refresh();
    Q_INVOKABLE QString GetPath() const { return m_path; }
    QString pattern() const { return m_pattern; }
    bool ifFolder() const { return m_ifFolder; }

    QListView *LV() const { return m_view; }
    QMenu *viewMenu() const { return m_menu; }

    // Rows as shown: keys, texts and picture keys in order.
    int rowCount() const;
    QString rowKey(int row) const;
    QString rowText(int row) const;
    QString rowImage(int row) const;
    bool rowIsFolder(int row) const;
    // The key of the row under a point of the list, in twips; "" when none.
    QString keyAt(double xTwips, double yTwips) const;
    bool selectKey(const QString &key);

    // True while a folder is being read.
    bool busy() const { return m_reading; }

signals:
    void PathChanged(const QString &Path);
    void RightClick(const QString &Path, double x, double y, int Shift);
    void FileClick(const QString &Path);
    void FileDblClick(const QString &Path);
    void FolderClick(const QString &Path);
    void FolderDblClick(const QString &Path);
    // The folder being read has been listed.
    void idle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void doubleClick();
    void click();
    void fitRowSize();

    QListView *m_view = nullptr;
    ListModel *m_model = nullptr;
    QMenu *m_menu = nullptr;
    ImageList m_images{false};
    QString m_path;
    QString m_pattern;
    bool m_ifFolder = false;
    quint64 m_generation = 0;
    bool m_reading = false;
};

} // namespace pellor::explorer
