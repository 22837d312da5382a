#pragma once
// The "Edit Language" dialog: creates, edits and deletes one language
// definition file of the language folder. It holds the definition's
// attributes, the values of its 13 word-list properties, its file extensions
// and its run commands (changed through the run command editor), can append
// the lists of a loaded language (the import) and writes the file when the
// user presses OK. It never registers a language: the Language Manager
// reloads every definition when it closes.

#include "platform/langdef/LanguageDefinitionFile.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace pellor::languages {

// The name with every blank taken out: what a language is saved under.
QString NameWithoutBlanks(const QString &name);
// Whether a name may become a file name of the language folder as it stands:
// not empty, no "/", "\", "..", NUL or other control character, and no
// leading "." (such a file would be hidden, and neither listed nor loaded).
bool IsPlainLanguageName(const QString &name);
// The definition file of a language name in `folder` (ending in "/"): the
// name + ".qvl2", or the file already there whose name differs from that only
// in letter case, so that a name never makes a second file beside its own.
QString DefinitionPathFor(const QString &folder, const QString &name);
// A list of the editor's language object (entries separated by line feeds)
// as the dialog holds values: a blank inside an entry becomes "&spc;", then
// each line feed a blank.
QString ImportedValues(const QString &list);

} // namespace pellor::languages

class frmLang;

class frmLangDef : public QDialog
{
    Q_OBJECT
public:
    // `manager` is the Language Manager whose list follows a save or delete
    // (may be null); the dialog is modal over `owner`.
    frmLangDef(frmLang *manager, QWidget *owner);

    // "new", "edit" or "delete" (any case) with the definition file for the
    // last two. "new" and "edit" return when the dialog has closed; "delete"
    // asks and deletes without showing it.
    Q_INVOKABLE void DoAction(const QString &Action, const QString &Filename = QString());
    // Fills the property choice, the empty property values and the import sources.
    void DoInit();
    // Writes the definition the controls hold; false (with the reason) when the
    // file could not be written, the old file then being left whole.
    bool SaveToFile(const QString &Filename, QString *error = nullptr);
    // Fills the controls from a file; false (nothing changed) when it cannot be read.
    bool LoadFromFile(const QString &Filename);

    // The value held for property i (0..12), as stored.
    QString propertyValue(int index) const { return m_values[index]; }

    // "Attributes"
    QLineEdit *txtName = nullptr;
    QLineEdit *txtCreated = nullptr;
    QComboBox *cmbStyle = nullptr;
    QPlainTextEdit *txtDes = nullptr;
    QCheckBox *chkLang = nullptr;
    QCheckBox *chkBreak = nullptr;
    // "Definition"
    QComboBox *cmbProp = nullptr;
    QPlainTextEdit *txtValues = nullptr;
    // "Files && Execution"
    QPlainTextEdit *txtExt = nullptr;
    QTreeWidget *lstCom = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdEdit = nullptr;
    // Below the tabs.
    QTabBar *tbMain = nullptr;
    std::array<QWidget *, 3> fr{};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdImp = nullptr;
    QWidget *picImp = nullptr;
    QComboBox *cmbBase = nullptr;
    QPushButton *cmdDoImp = nullptr;
    QLabel *sB = nullptr; // the status bar's text

    void tbMain_Click();
    void cmbProp_Click();
    void cmdOK_Click();
    void cmdClear_Click();
    void cmdImp_Click();
    void cmdDoImp_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void actOnSelectedCommand(const QString &action);
    // The definition as the form's boxes hold it (without values and commands).
    pellor::languages::LanguageDefinitionFile definitionFromControls() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The value box's text kept under the property it shows.
    void txtValues_Validate();
    void setImportStripShown(bool shown);
    bool askToReplace(const QString &path);
    void refreshManager();
    void focusName();

    frmLang *m_manager;
    QString m_action;
    QString m_filename;
    // The property values, in table order; lines in them end with CR LF.
    std::array<QString, pellor::languages::LanguagePropertyCount> m_values;
    // The property the value box shows (-1: none).
    int m_shownProperty = -1;
};
