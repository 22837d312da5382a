#pragma once
// The Language Manager: lists the definition files ("*.qvl2") of the
// language folder and creates, edits and deletes them through the "Edit
// Language" dialog. Closing it reloads every language definition, so the
// Language menu, the extension map, the filters and the colouring of open
// documents follow at once.
//
// One manager is loaded at a time (loaded()); the Tools menu shows it
// modally, SetLanguage modelessly when a file type has no language or no
// run commands.

#include <QDialog>
#include <QString>
#include <QVariant>

class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class frmLang : public QDialog
{
    Q_OBJECT
public:
    explicit frmLang(QWidget *owner);

    // The manager while it is loaded; null otherwise.
    static frmLang *loaded();
    // The loaded manager, or a new one owned by `owner` (its list filled).
    static frmLang *load(QWidget *owner);
    // The Tools menu's entry: shows the manager modally and returns when it
    // has closed; a manager already open modelessly is brought forward.
    static void showManager(QWidget *owner);
    // Tells the user how to give files of extension Ext a language or run
    // commands, then opens the manager (on the language's definition when it
    // has one).
    static void SetLanguage(const QString &Ext, QWidget *owner);

    // (Re)fills the list from the language folder.
    Q_INVOKABLE QVariant ShowLangs();

    void cmdNew_Click();
    void cmdEdit_Click();
    void lstMain_DblClick();
    void cmdDel_Click();

    // The entry whose Key is this file's path; null when none.
    QListWidgetItem *entryOf(const QString &key) const;
    // An entry's Key: the definition file's full path.
    static QString keyOf(const QListWidgetItem *entry);

    QGroupBox *fr = nullptr;
    QListWidget *lstMain = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdClose = nullptr;

public slots:
    void done(int result) override;

private:
    void Form_Unload();
    bool m_unloaded = false;
};
