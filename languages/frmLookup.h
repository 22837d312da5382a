#pragma once
// The lookup toolbox pane, docked as "lookpanel": for the lookup language
// chosen in its combo it shows one tab per tag file meant for that language,
// and the selected tab's entries below. A click on an entry asks for its
// text to be inserted into the active document, or for its script to run.
//
// The pane sits below the documents and the script runner, so it reaches
// them only through its signals, which the frame connects. It also keeps the
// data of two frame menus, View > "&Lookup Tabs" (one item per tab) and the
// lookup items of the Insert menu (the text blocks of the HTML tag files);
// the frame rebuilds those items when menusChanged() is raised.
//
// Every step goes on past a failing one and tells the user nothing: a tag
// file that cannot be read gets no tab, or the row "  <no entries>".

#include "core/DockedPane.h"
#include "languages/LookupTagFile.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QTabBar;
class QToolBar;

namespace pellor::languages {

// The entry list: a list view with an optional background picture.
class LookupList : public QTreeWidget
{
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    // 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 centre, 5 tiled.
    void setPicture(const QPixmap &picture) { m_picture = picture; viewport()->update(); }
    void setPictureAlignment(int align) { m_align = align; viewport()->update(); }
    const QPixmap &picture() const { return m_picture; }
    int pictureAlignment() const { return m_align; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    int m_align = 5;
};

// An item of the Insert menu's lookup part: a separator or a text block.
struct LookupMenuItem
{
    QString caption; // "-" for a separator
    QString text;    // what choosing the item inserts
    bool visible = false;
};

} // namespace pellor::languages

class frmLookup : public pellor::DockedPane
{
    Q_OBJECT
public:
    explicit frmLookup(QWidget *parent = nullptr);
    ~frmLookup() override;

    // The row kinds' built-in pictures, by image list index.
    enum BuiltInImage { ImageDef = 1, ImageGroup = 2, ImageScript = 3 };
    // Row data: the payload (tag), and the image key the row shows.
    static constexpr int TagRole = Qt::UserRole;
    static constexpr int ImageKeyRole = Qt::UserRole + 1;

    // Rebuilds the combo from the Language menu, selects "HTML" or the
    // stored choice, builds the tabs and lays the pane out.
    Q_INVOKABLE void Form_Load();
    // Rebuilds the tabs, the tab list and the Insert menu's lookup items
    // for the current lookup language.
    Q_INVOKABLE void LoadTagFiles();
    // Fills the entry list from one tag file.
    Q_INVOKABLE void LoadTags(const QString &txtFile);
    // Reads header values of a tag file (see GetCommand in LookupTagFile.h).
    bool GetCommand(const QString &file, const QStringList &Commands, QStringList &Results) const;
    // Appends a separator and the file's text blocks to the Insert menu's
    // lookup items; I is the index of the last item used, advanced.
    void LoadToMenu(const QString &txtFile, int &I);
    Q_INVOKABLE void ProcessCommand(const QVariant &proc) { (void)proc; }

    // Selects the lookup language whose name equals this (any case), or the
    // first one; a changed choice rebuilds the tabs.
    void selectLanguage(const QString &language);
    QString language() const;
    // Selects tab Index (from 0) and shows its entries.
    void selectTab(int Index);
    // The toggle button shows the state of "Auto Change Lookup".
    void setAutoLookupPressed(bool pressed);
    bool autoLookupPressed() const;

    // What the frame's menus show.
    QStringList tabCaptions() const;
    const QList<pellor::languages::LookupMenuItem> &insertMenuItems() const { return m_insertItems; }
    // The keys of the image list, built-in ones first.
    QStringList imageKeys() const;
    QIcon builtInImage(int index) const;

    // Controls.
    QWidget *picTag = nullptr;
    QComboBox *cmbTags = nullptr;
    QToolBar *tb = nullptr;
    QAction *tbAuto = nullptr;
    QFrame *frMain = nullptr;
    QTabBar *tbFiles = nullptr;
    pellor::languages::LookupList *lstTags = nullptr;
    QLabel *lblBack = nullptr;

signals:
    // A text entry was clicked: its text goes into the active document.
    void insertText(const QString &text);
    // A script entry was clicked: run the script under the caption.
    void runScript(const QString &caption, const QString &script);
    // The toolbar button was pressed: flip "Auto Change Lookup".
    void autoLookupClicked();
    // A right-button press on the tab strip: pop up "&Lookup Tabs" here.
    void tabsMenuRequested(const QPoint &globalPos);
    // The tabs or the Insert menu's lookup items were rebuilt.
    void menusChanged();
    // A command for the frame's dispatcher (the unload's "lookup_toolbox").
    void commandRequested(const QString &command);

protected:
    void layoutContent(const QRect &area) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Unload();
    void cmbTags_Click();
    void tbFiles_Click();
    void lstTags_Click(QTreeWidgetItem *row);
    void restoreListDefaults();
    void applySetting(const QString &key, const QString &value);
    void addRow(const pellor::languages::LookupEntry &entry);
    void placeRow(QTreeWidgetItem *row);
    void sortRows();
    void showTabsOrLabel(bool any);

    QList<QIcon> m_builtIn;
    QHash<QString, QIcon> m_icons;   // the current tag file's icons, by file name
    QStringList m_iconOrder;         // their keys in the order they came
    QList<pellor::languages::LookupMenuItem> m_insertItems;
    bool m_insertPlaceholderUsed = false;
    bool m_sorted = false;
    bool m_unloaded = false;
};
