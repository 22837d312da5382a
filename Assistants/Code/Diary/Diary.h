#pragma once
// The diary control "QvDiary.Diary": a calendar and a notes box, one note per
// calendar day, each day's text in a file of its own in the folder
// "Diarydata" of the per-user data root. Nothing is cached: the files are the
// only store, read at each change of day and written at each save.

#include <QDate>
#include <QVariant>
#include <QWidget>

class QCalendarWidget;
class QLabel;
class QPlainTextEdit;

namespace qvdiary {

class Diary : public QWidget
{
    Q_OBJECT
public:
    explicit Diary(QWidget *parent = nullptr);
    ~Diary() override; // saves once more

    // The note file's name for a day: "dd_mm_yyyy.dat", whatever the locale.
    Q_INVOKABLE static QString GetDateFile(const QDate &Dateval);
    // The folder of the note files.
    static QString notesFolder();

    // Saves the box under NotesDate: a blank text (spaces only) keeps no file
    // for that day, anything else replaces the day's file. When that fails
    // (a full disk) the user is told once, and the day cannot be changed
    // until a save succeeds, so that the text is never thrown away.
    Q_INVOKABLE void SaveNotes();

    QDate NotesDate; // the day whose notes txtMain holds

    QCalendarWidget *Cal = nullptr; // made at the first show
    QLabel *lblDiary = nullptr;
    QPlainTextEdit *txtMain = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDate selectedDay() const; // the calendar's day, today until it exists
    void Loading();
    void myReadFile(const QString &Filename);
    void showDate();
    void fitCalendar();

    bool m_unsaved = false; // the last save failed
    bool m_told = false;    // and the user has been told
    bool m_closing = false;
};

} // namespace qvdiary
