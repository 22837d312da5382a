#pragma once
// The task and note editors: small modal dialogs that add and change rows of
// the assistant pane's task list ("Taskpad") and note list ("Notes"). Each is
// driven by DoAction with an action word and, for changes, the row. The task
// editor also gives a row its completed or open state when the user ticks or
// clears the row's box ("check"), without showing itself.

#include <QDialog>
#include <QIcon>
#include <QVariant>
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

namespace pellor::panes {

inline const QString kTaskOpen = QStringLiteral("Not Completed");
inline const QString kTaskDone = QStringLiteral("Task Completed");

// "40% Completed" for a slider at 4.
QString TaskProgressText(int slider);
// The slider position a row's progress text gives: its number divided by ten,
// a half going to the even neighbour; 0 when it holds no number.
int TaskSliderFromProgress(const QString &progress);

// The task list's columns, from 0.
enum TaskColumn { TaskText = 0, TaskStatus, TaskProgress, TaskDetails, TaskCategory, TaskModified };
// The note list's columns, from 0.
enum NoteColumn { NoteSubject = 0, NoteCategory, NoteText, NoteDate };

// Pictures of the rows.
inline constexpr int kPictureTaskDone = 2;
inline constexpr int kPictureNote = 3;
inline constexpr int kPictureTaskOpen = 4;

// The pane's pictures by number (the task and note rows' references); a
// null icon for any other reference.
QIcon PanePicture(const QVariant &reference);

// A task row's completed (ticked, greyed, dimmed picture 2) or open (clear,
// black, picture 4) look.
void SetTaskRowState(QTreeWidgetItem *row, bool completed);

// Multi-line texts live in the lists with CR LF line ends, in the text boxes with LF.
QString ListTextFromBox(const QString &boxText);
QString BoxTextFromList(const QString &listText);

} // namespace pellor::panes

class frmTask : public QDialog
{
    Q_OBJECT
public:
    // `list` is the task list the dialog works on; `owner` the window it is modal to.
    frmTask(QTreeWidget *list, QWidget *owner);

    // "new", "edit" or "check" (any case); `It` the row for "edit" and
    // "check". "new" and "edit" return when the dialog closes. True when
    // the list changed.
    bool DoAction(const QString &Act, QTreeWidgetItem *It = nullptr);

    QLineEdit *txtTask = nullptr;
    QComboBox *cmbMain = nullptr; // status
    QComboBox *cmbCats = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QSlider *sldMain = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();

private:
    QTreeWidget *m_list;
    QString m_action;
    bool m_changed = false;
};

class frmNotes : public QDialog
{
    Q_OBJECT
public:
    frmNotes(QTreeWidget *list, QWidget *owner);

    // "new" or "edit" (any case). True when the list changed.
    bool DoAction(const QString &Act, QTreeWidgetItem *It = nullptr);

    // The categories a note offers when its categories file cannot be read.
    static QStringList builtInCategories();

    QLineEdit *txtTask = nullptr; // the subject
    QComboBox *cmbMain = nullptr; // category
    QPlainTextEdit *txtNote = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();

private:
    QTreeWidget *m_list;
    QString m_action;
    bool m_changed = false;
};
