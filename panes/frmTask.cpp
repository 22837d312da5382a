/*
 * Adds and edits rows of the task and note lists through two modal dialogs, with helpers that
 * convert a row's stored text to what the dialogs show and back. A caller makes a dialog for one
 * action and calls DoAction, which loads the categories, fills the fields from the row and waits
 * in exec. OK runs cmdOK_Click, which checks the name, writes the fields straight into the list's
 * row and sets m_changed. DoAction returns that flag, and the caller saves the list when it is
 * true. A task's tick also goes through DoAction, but shows no dialog.
 */
#include "panes/frmTask.h"

#include "core/ListViewFile.h"
#include "core/modFile.h"
#include "core/modMain.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Faces.h"
#include "platform/text/modUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using pellor::platform::AppPaths;
using namespace pellor::panes;

namespace pellor::panes {

// The slider counts in tenths, so 7 is stored as "70% Completed". TaskSliderFromProgress takes off
// the same ending, so the two wordings must change together.
QString TaskProgressText(int slider) { return QString::number(slider * 10) + QStringLiteral("% Completed"); }

// Reads a stored progress text back into a slider step: "70% Completed" becomes 70, then 7. Text
// that holds no number, an empty field included, gives 0.
int TaskSliderFromProgress(const QString &progress)
{
    QString number = progress;
    number.remove(QStringLiteral("% Completed"));
    bool ok = false;
    const double value = number.trimmed().toDouble(&ok);
    if (!ok)
        return 0;
    // A stored 25 is 2.5 steps and becomes 2, while 35 is 3.5 and becomes 4. A stored 150 would be
    // step 15 and is held at 10, the slider's end.
    return qBound(0, int(std::nearbyint(value / 10.0)), 10); // the default rounding mode sends a half to the even neighbour
}

// Turns the picture number kept with a row into an icon; the list helpers get it as their lookup
// function. A reference that is not an int, or a number without a picture, gives an empty icon.
QIcon PanePicture(const QVariant &reference)
{
    if (reference.typeId() != QMetaType::Int)
        return {};
    QStyle *style = QApplication::style();
    switch (reference.toInt()) {
    case kPictureTaskDone:
        return style->standardIcon(QStyle::SP_DialogApplyButton);
    case kPictureNote:
        return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case kPictureTaskOpen:
        return style->standardIcon(QStyle::SP_FileIcon);
    default:
        return {};
    }
}

// Sets tick, ghosted look and picture as one step. The list's itemChanged handler takes a tick
// that differs from the ghosted look for the user's own, and between the first two calls they can
// differ, so the list's signals are held back until all three agree.
void SetTaskRowState(QTreeWidgetItem *row, bool completed)
{
    // The list tells a tick of the user's from this by the look a row has.
    const QSignalBlocker block(row->treeWidget());
    SetListRowChecked(row, completed);
    SetListRowGhosted(row, completed);
    SetListRowIcon(row, completed ? kPictureTaskDone : kPictureTaskOpen, PanePicture);
}

// Gives every line of a box's text a CR LF end for the list. Pairs already there are first cut to
// LF; otherwise the second replace would turn "\r\n" into "\r\r\n".
QString ListTextFromBox(const QString &boxText)
{
    QString text = boxText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// The way back from ListTextFromBox, so a note opened and saved unchanged keeps its line ends.
QString BoxTextFromList(const QString &listText)
{
    QString text = listText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace pellor::panes

namespace {

QFont notesFont() { return pellor::InstalledFaceOrGeneral(QStringLiteral("Comic Sans MS"), 9.75); }

QPlainTextEdit *makeNoteBox(QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QStringLiteral("txtNote"));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFont(notesFont());
    // Tab moves on to the next field instead of putting a tab character into the note.
    box->setTabChangesFocus(true);
    return box;
}

QComboBox *makeList(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    return box;
}

// A fixed tool window without minimise and maximise buttons.
void makeToolDialog(QDialog *dialog)
{
    // CustomizeWindowHint turns off the default title bar buttons, so only the hints named here
    // apply.
    dialog->setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::CustomizeWindowHint);
    dialog->setModal(true);
}

// Hands both buttons back through the reference parameters. Only Cancel is wired here; each dialog
// must connect OK to its own cmdOK_Click, or the button does nothing.
void addButtons(QDialog *dialog, QVBoxLayout *column, QPushButton *&ok, QPushButton *&cancel)
{
    auto *buttons = new QDialogButtonBox(dialog);
    ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Enter in the one-line name box presses OK; in the note box it still starts a new line.
    ok->setDefault(true);
    cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // OK checks the fields first: it does not close the dialog by itself.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(buttons);
}

void selectFirst(QComboBox *box)
{
    if (box->count() > 0)
        box->setCurrentIndex(0);
}


// False, with the message and the keyboard back in the box, when the name
// the dialog needs is blank.
bool nameGiven(QLineEdit *box, const QString &message)
{
    // A name of blanks alone counts as missing, but the trimmed text serves this test only: the
    // callers store the name as typed.
    if (!pellor::TrimBlanks(box->text()).isEmpty())
        return true;
    pellor::platform::MsgBox(message, pellor::platform::vbInformation, pellor::ProgramTitle);
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

// The row OK fills: for "new" a row added while the list does not sort (it
// sorts once the row is filled), set up by `prepare`; for "edit" the list's
// current row, null when it went while the dialog was open.
QTreeWidgetItem *rowToFill(QTreeWidget *list, const QString &action,
                           const std::function<void(QTreeWidgetItem *)> &prepare)
{
    // The row handed to DoAction is not kept, so for "edit" it must be the list's current row, as
    // the toolbar handlers see to with selectedRow.
    if (action != QLatin1String("new"))
        return list->currentItem();
    // The former setting is put back afterwards rather than sorting switched on, so a list that
    // does not sort yet keeps its order.
    const bool sorting = list->isSortingEnabled();
    list->setSortingEnabled(false);
    QTreeWidgetItem *row = new pellor::ListRowItem(list);
    prepare(row);
    list->setSortingEnabled(sorting);
    return row;
}

} // namespace

// --- frmTask ---

frmTask::frmTask(QTreeWidget *list, QWidget *owner) : QDialog(owner), m_list(list)
{
    setObjectName(QStringLiteral("frmTask"));
    setWindowTitle(QStringLiteral("Taskpad"));
    makeToolDialog(this);

    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    column->addLayout(form);
    txtTask = new QLineEdit(this);
    txtTask->setObjectName(QStringLiteral("txtTask"));
    form->addRow(QStringLiteral("Task:"), txtTask);
    cmbMain = makeList(this, "cmbMain");
    // The open state must stay first: DoAction picks index 0 for a new task.
    cmbMain->addItems({kTaskOpen, kTaskDone});
    form->addRow(QStringLiteral("Status :"), cmbMain);
    cmbCats = makeList(this, "cmbCats");
    // Used when the categories file cannot be read.
    cmbCats->addItems({QStringLiteral("General"), QStringLiteral("Work"), QStringLiteral("Personal"),
                       QStringLiteral("Bug Fix"), QStringLiteral("Feature")});
    form->addRow(QStringLiteral("Category :"), cmbCats);
    txtNote = makeNoteBox(this);
    form->addRow(QStringLiteral("Details :"), txtNote);
    sldMain = new QSlider(Qt::Horizontal, this);
    sldMain->setObjectName(QStringLiteral("sldMain"));
    sldMain->setRange(0, 10);
    // The default page step of 10 would cross the whole range at one click beside the handle; 1
    // moves it by 10%.
    sldMain->setPageStep(1);
    sldMain->setTickPosition(QSlider::TicksBelow);
    form->addRow(QStringLiteral("Progress :"), sldMain);
    addButtons(this, column, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmTask::cmdOK_Click);

    // Status and progress follow each other; each rule leaves a value that is
    // already right alone, so the two come to rest.
    connect(cmbMain, &QComboBox::currentIndexChanged, this, [this] {
        // Choosing a status by hand sets the slider to one of its ends, so a partial progress is
        // not kept.
        const int target = cmbMain->currentText() == kTaskDone ? 10 : 0;
        if (sldMain->value() != target)
            sldMain->setValue(target);
    });
    // Moving from 3 to 7 finds the status open already and changes nothing else. Moving on to 10
    // selects the done status, whose handler finds the slider at 10 and stops there.
    connect(sldMain, &QSlider::valueChanged, this, [this](int value) {
        const QString target = value == 10 ? kTaskDone : kTaskOpen;
        if (cmbMain->currentText() != target)
            cmbMain->setCurrentIndex(cmbMain->findText(target));
    });
    connect(txtTask, &QLineEdit::textChanged, this,
            [this](const QString &text) { setWindowTitle(QStringLiteral("Taskpad - ") + text); });
    resize(360, 320);
}

// Returns true only when a row was changed, which tells the caller to save. An action it does not
// know shows nothing and returns false.
bool frmTask::DoAction(const QString &Act, QTreeWidgetItem *It)
{
    m_action = Act.toLower();
    m_changed = false;
    pellor::LoadComboFromFile(AppPaths::taskCategoriesFile(), cmbCats);

    if (m_action == QLatin1String("new")) {
        // The text boxes are not cleared for a new task; this relies on a freshly made dialog for
        // each action.
        cmbMain->setCurrentIndex(0);
        selectFirst(cmbCats);
        exec();
    } else if (m_action == QLatin1String("edit")) {
        if (It) {
            txtTask->setText(It->text(TaskText));
            pellor::SelectComboItem(cmbMain, It->text(TaskStatus));
            pellor::SelectComboItem(cmbCats, It->text(TaskCategory));
            // Set after the status: the progress has the last word.
            sldMain->setValue(TaskSliderFromProgress(It->text(TaskProgress)));
            txtNote->setPlainText(BoxTextFromList(It->text(TaskDetails)));
            // An empty task text is no change to an empty box, so textChanged stays silent and the
            // title has to be set here.
            setWindowTitle(QStringLiteral("Taskpad - ") + It->text(TaskText));
        }
        exec();
    } else if (m_action == QLatin1String("check")) {
        if (It) {
            // The tick has already changed when this runs, so it is read and not flipped. The look
            // is matched to it before the texts are set; the itemChanged signals they raise then
            // find tick and look equal and start no second "check". Progress becomes 100% or 0%,
            // whatever it was.
            const bool done = pellor::ListRowChecked(It);
            SetTaskRowState(It, done);
            It->setText(TaskStatus, done ? kTaskDone : kTaskOpen);
            It->setText(TaskProgress, TaskProgressText(done ? 10 : 0));
            m_changed = true;
        }
    }
    return m_changed;
}

void frmTask::cmdOK_Click()
{
    if (!nameGiven(txtTask, QStringLiteral("Kindly enter a valid name, before trying to save this task")))
        return;
    if (m_action != QLatin1String("new") && m_action != QLatin1String("edit"))
        return;
    // A new row starts unticked and not ghosted, so the list's handler sees no user tick in it.
    QTreeWidgetItem *row = rowToFill(m_list, m_action, [](QTreeWidgetItem *added) {
        added->setFlags(added->flags() | Qt::ItemIsUserCheckable);
        SetTaskRowState(added, false);
    });
    if (!row) {
        reject(); // the row went while the dialog was open
        return;
    }
    const bool done = cmbMain->currentText() == kTaskDone;
    row->setText(TaskText, txtTask->text());
    row->setText(TaskStatus, cmbMain->currentText());
    // A done task is stored as 100%; an open one takes the slider, so step 4 gives "40%
    // Completed".
    row->setText(TaskProgress, TaskProgressText(done ? 10 : sldMain->value()));
    row->setText(TaskDetails, ListTextFromBox(txtNote->toPlainText()));
    row->setText(TaskCategory, cmbCats->currentText());
    row->setText(TaskModified, pellor::ListTimeStamp());
    // The tick follows the chosen status. Setting it through SetTaskRowState keeps the list from
    // running the "check" action, which would write over the progress just stored.
    SetTaskRowState(row, done);
    // Makes a new row the current one too, so the toolbar's edit and delete act on it next.
    m_list->setCurrentItem(row);
    // Must be set before the dialog closes, since DoAction returns it as soon as exec ends.
    m_changed = true;
    accept();
}

// --- frmNotes ---

QStringList frmNotes::builtInCategories()
{
    // "General" comes first, so it is what selectFirst picks for a new note while this set is in
    // the box.
    return {QStringLiteral("General"),  QStringLiteral("Bright Idea"), QStringLiteral("Business"),
            QStringLiteral("Bug Notification"), QStringLiteral("Literature"), QStringLiteral("Personal"),
            QStringLiteral("Suggestion"), QStringLiteral("Task"), QStringLiteral("Software")};
}

frmNotes::frmNotes(QTreeWidget *list, QWidget *owner) : QDialog(owner), m_list(list)
{
    setObjectName(QStringLiteral("frmNotes"));
    setWindowTitle(QStringLiteral("Notes"));
    makeToolDialog(this);

    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    column->addLayout(form);
    txtTask = new QLineEdit(this);
    txtTask->setObjectName(QStringLiteral("txtTask"));
    form->addRow(QStringLiteral("Subject :"), txtTask);
    cmbMain = makeList(this, "cmbMain");
    cmbMain->addItems(builtInCategories());
    form->addRow(QStringLiteral("Category :"), cmbMain);
    txtNote = makeNoteBox(this);
    form->addRow(QStringLiteral("Note :"), txtNote);
    addButtons(this, column, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmNotes::cmdOK_Click);
    connect(txtTask, &QLineEdit::textChanged, this,
            [this](const QString &text) { setWindowTitle(QStringLiteral("Notes - ") + text); });
    resize(360, 300);
}

// Works as frmTask::DoAction does, but notes have no tick, so "check" is not an action here: it
// would show nothing and return false.
bool frmNotes::DoAction(const QString &Act, QTreeWidgetItem *It)
{
    m_action = Act.toLower();
    m_changed = false;
    pellor::LoadComboFromFile(AppPaths::noteCategoriesFile(), cmbMain);
    if (m_action == QLatin1String("new")) {
        selectFirst(cmbMain);
        exec();
    } else if (m_action == QLatin1String("edit")) {
        if (It) {
            txtTask->setText(It->text(NoteSubject));
            pellor::SelectComboItem(cmbMain, It->text(NoteCategory));
            txtNote->setPlainText(BoxTextFromList(It->text(NoteText)));
            setWindowTitle(QStringLiteral("Notes - ") + It->text(NoteSubject));
        }
        exec();
    }
    return m_changed;
}

void frmNotes::cmdOK_Click()
{
    if (!nameGiven(txtTask, QStringLiteral("Kindly enter a valid subject, before trying to save this note")))
        return;
    if (m_action != QLatin1String("new") && m_action != QLatin1String("edit"))
        return;
    // The picture is the same for all notes, so it is given once when the row is added and an edit
    // leaves it alone.
    QTreeWidgetItem *row = rowToFill(m_list, m_action, [](QTreeWidgetItem *added) {
        pellor::SetListRowIcon(added, kPictureNote, PanePicture);
    });
    if (!row) {
        // No current row is left to fill, so the dialog closes with m_changed still false and the
        // list is not saved.
        reject();
        return;
    }
    row->setText(NoteSubject, txtTask->text());
    row->setText(NoteCategory, cmbMain->currentText());
    row->setText(NoteText, ListTextFromBox(txtNote->toPlainText()));
    // The date is that of the last save: an edit stamps it anew, even when no field was altered.
    row->setText(NoteDate, pellor::ListTimeStamp());
    m_list->setCurrentItem(row);
    m_changed = true;
    accept();
}
