/*
 * Lets the user create, edit or delete a language definition file. DoAction resets the dialog,
 * loads a file for an edit and runs the dialog; cmdOK_Click then checks the name, writes the file
 * and has the manager list the languages again. One text box serves all the properties in turn:
 * m_values holds their texts, and m_shownProperty says which one the box is showing, or -1 for
 * none. Code that replaces m_values must set it to -1 before refilling the box, or the old text is
 * stored over the new value.
 */
#include "languages/frmLangEdit.h"

#include "languages/frmLangManager.h"
#include "languages/frmRunEdit.h"
#include "languages/modLang.h"
#include "platform/editor/LanguageRegistry.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/modUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using pellor::TrimBlanks;
using pellor::platform::AppPaths;
using pellor::platform::MsgBox;
namespace langs = pellor::languages;

namespace pellor::languages {

// Removes plain blanks only, so "Visual Basic" becomes "VisualBasic". A tab stays in and is turned
// down later by IsPlainLanguageName as a control character.
QString NameWithoutBlanks(const QString &name)
{
    QString out = name;
    out.remove(QLatin1Char(' '));
    return out;
}

// The name becomes a file name in the language folder, so whatever could lead to another folder is
// refused: separators, a leading "." and "..". "C++" and "C#" pass; ".net" and "a..b" do not.
bool IsPlainLanguageName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// The path may name a file that does not exist yet. If only "PHP.qvl2" is there, the name "php"
// gives the path of that file rather than that of a second one beside it.
QString DefinitionPathFor(const QString &folder, const QString &name)
{
    const QString fileName = name + QStringLiteral(".qvl2");
    const QDir dir(folder);
    if (!dir.exists(fileName)) {
        // On a disk that tells letter cases apart the name still means the
        // file it would mean where they are one.
        for (const QString &present : dir.entryList(QDir::Files | QDir::Hidden)) {
            if (present.compare(fileName, Qt::CaseInsensitive) == 0)
                return dir.filePath(present);
        }
    }
    return dir.filePath(fileName);
}

// The source list has one value per line, and a value may contain blanks, while the edit box
// separates values by blanks. "end if\nelse" becomes "end&spc;if else". The inner blanks must be
// replaced first; the other way round, the new separators would turn into "&spc;" too.
QString ImportedValues(const QString &list)
{
    QString out = list;
    out.replace(QLatin1Char(' '), QLatin1String("&spc;"));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

} // namespace pellor::languages

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Values are kept with CR LF, whereas the text box works with a bare LF. storedText is the way
// back.
QString boxText(const QString &stored)
{
    return QString(stored).replace(kCrLf, QStringLiteral("\n"));
}

// Existing CR LF pairs are first reduced to LF; otherwise the second step would turn each of them
// into CR CR LF.
QString storedText(const QString &box)
{
    return QString(box).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), kCrLf);
}

// The file's name without its folder and without the text from its last "." on.
QString baseNameOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

// Push buttons in a dialog take over the Enter key when they have the focus. Turning that off
// leaves Enter to cmdOK, the one button made the default.
QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Tab moves on to the next control, so it cannot put a tab character among the values.
QPlainTextEdit *multiLine(const char *name, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

// Builds the controls and their connections but fills in no language data; DoAction does that
// before the dialog is shown. The child widgets belong to the dialog through their parents and are
// deleted with it.
frmLangDef::frmLangDef(frmLang *manager, QWidget *owner) : QDialog(owner), m_manager(manager)
{
    setObjectName(QStringLiteral("frmLangDef"));
    setWindowTitle(QStringLiteral("Edit Language"));
    // CustomizeWindowHint switches off the default window decorations, so just the title and the
    // close button named here remain.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    auto *column = new QVBoxLayout(this);
    tbMain = new QTabBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setDrawBase(false);
    // The tabs and the pages in frames are matched by index alone, so a tab added or moved needs
    // the same change among the addWidget calls on frames.
    tbMain->addTab(QStringLiteral("Attributes"));
    tbMain->addTab(QStringLiteral("Definition"));
    tbMain->addTab(QStringLiteral("Files && Execution"));
    column->addWidget(tbMain);
    auto *frames = new QStackedWidget(this);
    frames->setFrameShape(QFrame::StyledPanel);
    frames->setMinimumSize(440, 260);
    column->addWidget(frames, 1);

    // "Attributes"
    fr[0] = new QWidget(frames);
    fr[0]->setObjectName(QStringLiteral("fr0"));
    auto *attributes = new QFormLayout(fr[0]);
    txtName = new QLineEdit(fr[0]);
    txtName->setObjectName(QStringLiteral("txtName"));
    attributes->addRow(QStringLiteral("Lang Name :"), txtName);
    txtCreated = new QLineEdit(fr[0]);
    txtCreated->setObjectName(QStringLiteral("txtCreated"));
    attributes->addRow(QStringLiteral("Created By :"), txtCreated);
    cmbStyle = new QComboBox(fr[0]);
    cmbStyle->setObjectName(QStringLiteral("cmbStyle"));
    // The position in this list is the style number stored in the definition, 0 or 1, so the order
    // must not change.
    cmbStyle->addItems({QStringLiteral("Procedural Style"), QStringLiteral("SGML Style")});
    attributes->addRow(QStringLiteral("Lang Style  :"), cmbStyle);
    txtDes = multiLine("txtDes", fr[0]);
    attributes->addRow(QStringLiteral("Description :"), txtDes);
    chkLang = new QCheckBox(QStringLiteral("Language Is Case Sensitive"), fr[0]);
    chkLang->setObjectName(QStringLiteral("chkLang"));
    attributes->addRow(QString(), chkLang);
    chkBreak = new QCheckBox(QStringLiteral("Insert After A Menu Break"), fr[0]);
    chkBreak->setObjectName(QStringLiteral("chkBreak"));
    attributes->addRow(QString(), chkBreak);
    frames->addWidget(fr[0]);

    // "Definition"
    fr[1] = new QWidget(frames);
    fr[1]->setObjectName(QStringLiteral("fr1"));
    auto *definition = new QVBoxLayout(fr[1]);
    auto *propertyRow = new QHBoxLayout;
    auto *propertyLabel = new QLabel(QStringLiteral("Property :"), fr[1]);
    propertyRow->addWidget(propertyLabel);
    cmbProp = new QComboBox(fr[1]);
    cmbProp->setObjectName(QStringLiteral("cmbProp"));
    propertyLabel->setBuddy(cmbProp);
    propertyRow->addWidget(cmbProp, 1);
    definition->addLayout(propertyRow);
    definition->addWidget(new QLabel(QStringLiteral("Values (Separated With A Space)."), fr[1]));
    txtValues = multiLine("txtValues", fr[1]);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    txtValues->setFont(courier);
    txtValues->setToolTip(QStringLiteral("Separate Values With A Space ( eg: case if else)"));
    // The filter lets eventFilter see the box lose the focus, which is when its text is taken into
    // m_values.
    txtValues->installEventFilter(this);
    definition->addWidget(txtValues, 1);
    frames->addWidget(fr[1]);

    // "Files && Execution"
    fr[2] = new QWidget(frames);
    fr[2]->setObjectName(QStringLiteral("fr2"));
    auto *files = new QVBoxLayout(fr[2]);
    files->addWidget(new QLabel(QStringLiteral("File Extensions Associated With This Language:"), fr[2]));
    txtExt = multiLine("txtExt", fr[2]);
    txtExt->setToolTip(QStringLiteral("Separate your extensions with a space. Eg. C CPP H "));
    txtExt->setFixedHeight(txtExt->fontMetrics().lineSpacing() * 3 + 12);
    files->addWidget(txtExt);
    files->addWidget(new QLabel(QStringLiteral("Commands Associated With This Language:"), fr[2]));
    auto *commandRow = new QHBoxLayout;
    lstCom = new QTreeWidget(fr[2]);
    lstCom->setObjectName(QStringLiteral("lstCom"));
    lstCom->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Tool"), QStringLiteral("Parameters")});
    lstCom->setRootIsDecorated(false);
    lstCom->setUniformRowHeights(true);
    lstCom->setSelectionMode(QAbstractItemView::SingleSelection);
    lstCom->header()->setStretchLastSection(true);
    lstCom->setColumnWidth(0, 130);
    lstCom->setColumnWidth(1, 170);
    commandRow->addWidget(lstCom, 1);
    auto *commandButtons = new QVBoxLayout;
    cmdAdd = button(QStringLiteral("&Add"), "cmdAdd", fr[2]);
    cmdDelete = button(QStringLiteral("&Delete"), "cmdDelete", fr[2]);
    cmdEdit = button(QStringLiteral("&Edit"), "cmdEdit", fr[2]);
    commandButtons->addWidget(cmdAdd);
    commandButtons->addWidget(cmdDelete);
    commandButtons->addWidget(cmdEdit);
    commandButtons->addStretch(1);
    commandRow->addLayout(commandButtons);
    files->addLayout(commandRow, 1);
    frames->addWidget(fr[2]);

    // The import strip, hidden until "Import >>".
    picImp = new QWidget(this);
    picImp->setObjectName(QStringLiteral("picImp"));
    auto *strip = new QHBoxLayout(picImp);
    strip->setContentsMargins(0, 0, 0, 0);
    auto *importLabel = new QLabel(QStringLiteral("Import Definition From :"), picImp);
    strip->addWidget(importLabel);
    cmbBase = new QComboBox(picImp);
    cmbBase->setObjectName(QStringLiteral("cmbBase"));
    importLabel->setBuddy(cmbBase);
    strip->addWidget(cmbBase, 1);
    cmdDoImp = button(QStringLiteral("Add <<"), "cmdDoImp", picImp);
    strip->addWidget(cmdDoImp);
    picImp->hide();

    auto *buttons = new QHBoxLayout;
    cmdImp = button(QStringLiteral("Import >>"), "cmdImp", this);
    cmdImp->setToolTip(QStringLiteral("Import From Another Language"));
    buttons->addWidget(cmdImp);
    cmdClear = button(QStringLiteral("&Clear"), "cmdClear", this);
    buttons->addWidget(cmdClear);
    buttons->addStretch(1);
    cmdOK = button(QStringLiteral("OK"), "cmdOK", this);
    cmdOK->setDefault(true);
    buttons->addWidget(cmdOK);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", this);
    buttons->addWidget(cmdCancel);
    column->addLayout(buttons);
    column->addWidget(picImp);

    sB = new QLabel(this);
    sB->setObjectName(QStringLiteral("sB"));
    sB->setFrameShape(QFrame::StyledPanel);
    sB->setFrameShadow(QFrame::Sunken);
    column->addWidget(sB);

    // Connected only after the tabs exist, as adding the first tab already raises currentChanged.
    // The page is switched before the status text is set.
    connect(tbMain, &QTabBar::currentChanged, this, [this, frames](int index) {
        frames->setCurrentIndex(index);
        tbMain_Click();
    });
    connect(cmbProp, &QComboBox::currentIndexChanged, this, &frmLangDef::cmbProp_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmLangDef::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdClear, &QPushButton::clicked, this, &frmLangDef::cmdClear_Click);
    connect(cmdImp, &QPushButton::clicked, this, &frmLangDef::cmdImp_Click);
    connect(cmdDoImp, &QPushButton::clicked, this, &frmLangDef::cmdDoImp_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmLangDef::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmLangDef::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLangDef::cmdDelete_Click);
    // The first press of a double click selects the row, so the edit handler finds it as the
    // selected command.
    connect(lstCom, &QTreeWidget::itemDoubleClicked, this, &frmLangDef::cmdEdit_Click);

    // A fixed frame that grows by the import strip while it shows.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

// Fills the property and import lists and empties all property values. The name, the extensions
// and the commands are not touched here.
void frmLangDef::DoInit()
{
    langs::InitLanguageProperties();
    {
        // Clearing and refilling the box changes its index. Without the blocker cmbProp_Click
        // would run halfway through and store the old text into a value that was just emptied.
        const QSignalBlocker block(cmbProp);
        cmbProp->clear();
        for (int i = 0; i < langs::LanguagePropertyCount; ++i) {
            cmbProp->addItem(langs::LanguageProperties[i].name);
            m_values[i].clear();
        }
        // The box may still show text from an earlier use; with -1 the next cmbProp_Click drops
        // it.
        m_shownProperty = -1;
    }
    cmbBase->clear();
    cmbBase->addItem(QStringLiteral("(None)"));
    const QList<langs::LanguageMenuItem> &menu = langs::LanguageMenu();
    // The first menu entry is passed over, as are empty captions and "-", since none of these is
    // offered as a source.
    for (int i = 1; i < menu.size(); ++i) {
        const QString &caption = menu[i].caption;
        if (!caption.isEmpty() && caption != QLatin1String("-"))
            cmbBase->addItem(caption);
    }
}

// Action is taken in any letter case; a word other than "new", "edit" or "delete" only resets the
// dialog. Filename is the definition to edit or delete and plays no part in "new". For "new" and
// "edit" the call returns after the dialog is closed.
void frmLangDef::DoAction(const QString &Action, const QString &Filename)
{
    m_action = Action.toLower();
    m_filename = Filename;
    setImportStripShown(false);
    tbMain->setCurrentIndex(0);
    DoInit();
    cmbProp->setCurrentIndex(0);
    cmbProp_Click(); // the first choice raises no change of its own
    cmbStyle->setCurrentIndex(0);
    cmbBase->setCurrentIndex(0);

    if (m_action == QLatin1String("new")) {
        txtName->setFocus();
        exec();
    } else if (m_action == QLatin1String("edit")) {
        if (!LoadFromFile(Filename)) {
            MsgBox(QStringLiteral("Unable to load the definition file. Make sure that you selected a valid definition"),
                   pellor::platform::vbInformation);
            refreshManager();
            return;
        }
        // LoadFromFile has changed the values behind the box. The index may already be 0, in which
        // case no signal comes, so the box is refilled by a direct call.
        cmbProp->setCurrentIndex(0);
        cmbProp_Click();
        txtName->setFocus();
        exec();
    } else if (m_action == QLatin1String("delete")) {
        const int answer = MsgBox(QStringLiteral("Are you sure that you want to delete the language ") + baseNameOf(Filename)
                                      + QStringLiteral("? Click No if you are not sure what to do."),
                                  pellor::platform::vbYesNo | pellor::platform::vbQuestion);
        // The file is removed only after a Yes, and the message appears only if that removal
        // fails. The list is refreshed after either answer.
        if (answer == pellor::platform::vbYes && !QFile::remove(Filename)) {
            MsgBox(QStringLiteral("Unable to delete the file at this time. Kindly try again"),
                   pellor::platform::vbCritical);
        }
        refreshManager();
    }
}

// Covers the single-value controls only. SaveToFile adds the properties and commands itself, and
// LoadFromFile uses the result as the starting values for keys that a file may lack.
langs::LanguageDefinitionFile frmLangDef::definitionFromControls() const
{
    langs::LanguageDefinitionFile definition;
    definition.name = txtName->text();
    definition.author = txtCreated->text();
    definition.description = txtDes->toPlainText();
    definition.caseValue = chkLang->isChecked() ? 1 : 0;
    definition.breakValue = chkBreak->isChecked() ? 1 : 0;
    // With nothing chosen the index is -1, which is stored as style 0.
    definition.style = qMax(0, cmbStyle->currentIndex());
    definition.extensions = txtExt->toPlainText();
    return definition;
}

// On failure it returns false with the reason in *error and leaves m_values as typed.
bool frmLangDef::SaveToFile(const QString &Filename, QString *error)
{
    // The box may hold text that has not reached m_values yet, so it is collected before the
    // values are copied.
    txtValues_Validate();
    langs::LanguageDefinitionFile definition = definitionFromControls();
    definition.properties = m_values;
    for (int i = 0; i < lstCom->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lstCom->topLevelItem(i);
        definition.commands.append({row->text(0), row->text(1)});
    }
    if (!definition.SaveToFile(Filename, error))
        return false;
    m_values = definition.properties; // with their runs of blanks reduced
    return true;
}

bool frmLangDef::LoadFromFile(const QString &Filename)
{
    // Keys the file lacks leave their controls as they are.
    langs::LanguageDefinitionFile definition = definitionFromControls();
    // The file is read into a local definition, so a failed load leaves the controls and m_values
    // as they were.
    if (!definition.LoadFromFile(Filename))
        return false;
    txtName->setText(definition.name);
    txtCreated->setText(definition.author);
    txtDes->setPlainText(definition.description);
    chkLang->setChecked(definition.caseValue != 0);
    chkBreak->setChecked(definition.breakValue != 0);
    cmbStyle->setCurrentIndex(definition.style);
    txtExt->setPlainText(definition.extensions);
    m_values = definition.properties;
    m_shownProperty = -1; // what the box showed belongs to no property now
    lstCom->clear();
    for (const langs::LanguageCommand &command : std::as_const(definition.commands))
        new QTreeWidgetItem(lstCom, {command.menuName, command.lines});
    cmbProp->setCurrentIndex(0);
    return true;
}

// ---- tabs and property values ----

void frmLangDef::tbMain_Click()
{
    if (tbMain->currentIndex() == 0)
        sB->setText(QStringLiteral("Enter the properties of langauge here"));
    else if (tbMain->currentIndex() == 2)
        sB->setText(QStringLiteral("Enter file types and related commands"));
}

// Stores the text of the property shown so far, then shows the chosen one. It also serves as a
// plain refresh: callers that changed m_values set m_shownProperty to -1 first, so the storing
// step does nothing.
void frmLangDef::cmbProp_Click()
{
    // The box's text belongs to the property it was typed for.
    txtValues_Validate();
    const int index = cmbProp->currentIndex();
    // An empty list has the index -1; the box is then emptied and tied to no property, so later
    // typing is not stored anywhere.
    if (index < 0 || index >= langs::LanguagePropertyCount) {
        txtValues->clear();
        m_shownProperty = -1;
        return;
    }
    // The box shows the trimmed value, and that is what goes back into m_values when the user
    // moves on.
    txtValues->setPlainText(boxText(TrimBlanks(m_values[index])));
    m_shownProperty = index;
    const QString description = langs::LanguageProperties[index].description;
    txtValues->setToolTip(description + QStringLiteral(". Separate Values With Space. (Eg: If Else End If)"));
    sB->setText(description);
}

// Writes to the property in m_shownProperty, not to the one selected in cmbProp: during a change
// of selection the combo box is already on the new entry while the text still belongs to the old
// one.
void frmLangDef::txtValues_Validate()
{
    if (m_shownProperty >= 0 && m_shownProperty < langs::LanguagePropertyCount)
        m_values[m_shownProperty] = storedText(txtValues->toPlainText());
}

bool frmLangDef::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtValues && event->type() == QEvent::FocusOut)
        txtValues_Validate();
    // The event is passed on rather than consumed, since the text box needs its own FocusOut
    // handling as well.
    return QDialog::eventFilter(watched, event);
}

// Clears the property values only; the name, description, extensions and commands stay.
void frmLangDef::cmdClear_Click()
{
    // Collected before the question, because the box is refilled after either answer and a No
    // would otherwise lose what was just typed.
    txtValues_Validate();
    if (MsgBox(QStringLiteral("Are you sure that you want to clear all the definition fields?"),
               pellor::platform::vbYesNo | pellor::platform::vbInformation)
        == pellor::platform::vbYes) {
        for (QString &value : m_values)
            value.clear();
    }
    // Without this, cmbProp_Click would write the text still in the box back into the value that
    // was just cleared.
    m_shownProperty = -1;
    cmbProp_Click();
}

// ---- import ----

void frmLangDef::setImportStripShown(bool shown)
{
    picImp->setVisible(shown);
    cmdImp->setEnabled(!shown);
}

void frmLangDef::cmdImp_Click() { setImportStripShown(true); }

// Adds the chosen language's lists to the present values and replaces none of them.
void frmLangDef::cmdDoImp_Click()
{
    setImportStripShown(false);
    // What is in the box must be in m_values before the loop appends to it, or the imported words
    // would be added to an outdated value.
    txtValues_Validate();
    const auto source = pellor::platform::LanguageRegistry::instance().language(cmbBase->currentText());
    if (!source) {
        MsgBox(QStringLiteral("Unable to import the definitions"), pellor::platform::vbInformation);
        return;
    }
    for (int i = 0; i < langs::LanguagePropertyCount; ++i) {
        // The registry numbers its lists differently from the properties here, so
        // CodeListOfProperty supplies the index of the matching list.
        const QString imported = langs::ImportedValues(source->lists[langs::CodeListOfProperty(i)]);
        // "if else" with "while" imported gives "if else while". For an empty value the trim
        // removes the joining blank, leaving "while".
        m_values[i] = TrimBlanks(m_values[i] + QLatin1Char(' ') + imported);
    }
    // An empty name is taken as a definition just being started, so the letter-case setting and
    // the style come along too. Once a name is given, those two choices are left alone.
    if (TrimBlanks(txtName->text()).isEmpty()) {
        chkLang->setChecked(source->caseSensitive);
        if (source->style >= 0 && source->style < cmbStyle->count())
            cmbStyle->setCurrentIndex(source->style);
    }
    m_shownProperty = -1;
    cmbProp_Click();
}

// ---- run commands ----

void frmLangDef::cmdAdd_Click()
{
    frmLangOptions editor(lstCom, this);
    editor.DoAction(QStringLiteral("new"));
}

void frmLangDef::cmdEdit_Click() { actOnSelectedCommand(QStringLiteral("edit")); }

void frmLangDef::cmdDelete_Click() { actOnSelectedCommand(QStringLiteral("delete")); }

void frmLangDef::actOnSelectedCommand(const QString &action)
{
    QTreeWidgetItem *row = lstCom->currentItem();
    // A row can be current without being selected; acting on it would hit a command the user does
    // not see marked.
    if (!row || !row->isSelected())
        return;
    frmLangOptions editor(lstCom, this);
    editor.DoAction(action, row);
}

// ---- OK ----

void frmLangDef::focusName()
{
    tbMain->setCurrentIndex(0);
    txtName->setFocus();
}

// The second button, No, is the default, so a hasty Enter keeps the existing file.
bool frmLangDef::askToReplace(const QString &path)
{
    return MsgBox(QStringLiteral("A language definition file named '") + QFileInfo(path).fileName()
                      + QStringLiteral("' already exists. Do you want to replace it?"),
                  pellor::platform::vbYesNo | pellor::platform::vbQuestion | pellor::platform::vbDefaultButton2)
        == pellor::platform::vbYes;
}

// The checks run from the name itself to the disk, and each one that fails returns with the dialog
// open and the input kept. Nothing is written before all of them have passed.
void frmLangDef::cmdOK_Click()
{
    using namespace pellor::platform;
    const QString name = langs::NameWithoutBlanks(txtName->text());
    // The shortened name goes back into the box because SaveToFile reads it from there; the name
    // inside the file then agrees with the file name.
    txtName->setText(name);
    const bool isNew = m_action == QLatin1String("new");
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Kindly specify a valid name for the language"), vbInformation);
        focusName();
        return;
    }
    // Asked for new definitions only, as a language being edited may well be loaded under this
    // very name.
    if (isNew && langs::LanguageExists(name)) {
        MsgBox(QStringLiteral("Language already exists. Kindly specify a different name for your language."),
               vbInformation);
        return;
    }
    if (!langs::IsPlainLanguageName(name)) {
        MsgBox(isNew ? QStringLiteral("Unable to write the definition. The name of the language contains invalid "
                                      "characters. Try changing the name of the language")
                     : QStringLiteral("Unable to write the definition. Try changing the name"),
               vbInformation);
        focusName();
        return;
    }
    const QString folder = AppPaths::languageFolder();
    const QString path = langs::DefinitionPathFor(folder, name);
    const bool renamed = !isNew && path != m_filename;
    if (renamed) {
        // Another definition's language of this name would take the new
        // one's place in the registry at the next load.
        const QString ownerFile = langs::LanguageFileOf(name);
        if (!ownerFile.isEmpty() && folder + ownerFile != m_filename) {
            MsgBox(QStringLiteral("Language already exists. Kindly specify a different name for your language."),
                   vbInformation);
            return;
        }
    }
    // Saving an edit to the file it came from needs no question; a new or changed name asks when a
    // file is already at the target.
    if ((isNew || renamed) && QFileInfo::exists(path) && !askToReplace(path)) {
        focusName();
        return;
    }
    // Creates the folder and its parents if needed. If that fails, the write below fails too and
    // reports it.
    QDir().mkpath(folder);
    QString error;
    if (!SaveToFile(path, &error)) {
        MsgBox(QStringLiteral("Unable to write the definition. ") + error, vbInformation);
        focusName();
        return;
    }
    if (renamed)
        QFile::remove(m_filename); // a file that stays is only listed again
    // The dialog is closed first, and the manager then reads a folder that already holds the saved
    // file.
    accept();
    refreshManager();
}

// A dialog opened without a manager has no list to update.
void frmLangDef::refreshManager()
{
    if (m_manager)
        m_manager->ShowLangs();
}
