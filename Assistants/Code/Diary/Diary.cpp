#include "Diary.h"

#include "platform/Cp1252.h"
#include "platform/savefile/SaveFile.h"
#include "platform/text/Faces.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QShowEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QLayout>
#include <QStandardPaths>
#include <QStringDecoder>

namespace qvdiary {

namespace {

constexpr int kTwipsPerPixel = 15;
int px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

// Blank means spaces only: a text of line breaks is a note.
bool isBlank(const QString &text)
{
    for (QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

Diary::Diary(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Diary"));
    resize(px(4800), px(2250));

    lblDiary = new QLabel(this);
    lblDiary->setObjectName(QStringLiteral("lblDiary"));
    lblDiary->setGeometry(twipsRect(2250, 75, 2370, 225));
    QPalette p = lblDiary->palette();
    p.setColor(QPalette::Window, QColor(171, 171, 171)); // the application-workspace colour
    p.setColor(QPalette::WindowText, Qt::white);
    lblDiary->setPalette(p);
    lblDiary->setAutoFillBackground(true);

    txtMain = new QPlainTextEdit(this);
    txtMain->setObjectName(QStringLiteral("txtMain"));
    txtMain->setGeometry(twipsRect(2250, 345, 2385, 1830));
    txtMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMain->installEventFilter(this);
    setFocusProxy(txtMain);

    // Today's notes load now; the calendar that picks other days comes with
    // the first show.
    NotesDate = QDate::currentDate();
    Loading();
    txtMain->setFocus();
}

QDate Diary::selectedDay() const { return Cal ? Cal->selectedDate() : NotesDate; }

Diary::~Diary()
{
    m_closing = true;
    SaveNotes();
}

QString Diary::GetDateFile(const QDate &Dateval)
{
    return QStringLiteral("%1_%2_%3.dat")
        .arg(Dateval.day(), 2, 10, QLatin1Char('0'))
        .arg(Dateval.month(), 2, 10, QLatin1Char('0'))
        .arg(Dateval.year(), 4, 10, QLatin1Char('0'));
}

QString Diary::notesFolder()
{
    // The program's per-user data root, as the program itself names it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pellor/Diarydata");
}

void Diary::Loading()
{
    const QDate day = selectedDay();
    myReadFile(notesFolder() + QLatin1Char('/') + GetDateFile(day));
    NotesDate = day;
    showDate();
}

void Diary::myReadFile(const QString &Filename)
{
    txtMain->clear();
    QFile file(Filename);
    if (!file.open(QIODevice::ReadOnly))
        return; // a day without notes
    const QByteArray bytes = file.readAll();
    // UTF-8 as written; a note kept by an older diary is Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        text.clear();
        for (char byte : bytes)
            text += QChar(pellor::platform::cp1252ToUnicode(static_cast<unsigned char>(byte)));
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The line end written after the text is not part of it.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    txtMain->setPlainText(text);
}

void Diary::SaveNotes()
{
    if (!NotesDate.isValid())
        return;
    const QString folder = notesFolder();
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + GetDateFile(NotesDate);
    QString text = txtMain->toPlainText();
    QString failure;
    if (isBlank(text)) {
        // An emptied day keeps no file, or its old text would come back.
        QFile gone(file);
        if (gone.exists() && !gone.remove())
            failure = gone.errorString();
    } else {
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        // A failed write keeps the old file; the next save tries again.
        if (!pellor::platform::WriteWholeFile(file, text.toUtf8() + "\r\n", &failure) && failure.isEmpty())
            failure = QStringLiteral("The file could not be written.");
    }
    m_unsaved = !failure.isEmpty();
    if (!m_unsaved)
        m_told = false;
    showDate();
    if (m_unsaved && !m_told && !m_closing) {
        // Said once until a save succeeds again: every loss of focus saves,
        // and the box itself takes the focus.
        m_told = true;
        QMessageBox::warning(this, QStringLiteral("Diary"),
                             QStringLiteral("The notes of %1 could not be saved (%2). They stay on screen, and "
                                            "the diary stays on this day until they can be saved.")
                                 .arg(QLocale().toString(NotesDate, QStringLiteral("dd MMM yyyy")), failure));
    }
}

void Diary::showDate()
{
    lblDiary->setText(QStringLiteral(" Date: ") + QLocale().toString(selectedDay(), QStringLiteral("dd MMM yyyy")));
}

// The calendar and the faces matter only on screen. The host builds every
// assistant control at start but shows one, and building the calendar,
// matching these faces (a missing one sends the font matcher through every
// installed family) and measuring the month cost more than the rest of the
// start of the pane.
void Diary::showEvent(QShowEvent *event)
{
    if (!Cal) {
        Cal = new QCalendarWidget(this);
        Cal->setObjectName(QStringLiteral("Cal"));
        Cal->setGeometry(twipsRect(15, 30, 2205, 2190));
        Cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        Cal->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        Cal->setSelectedDate(NotesDate);
        Cal->show(); // made after the children were shown
        setTabOrder(Cal, txtMain);
        // The old day's text is saved under the old day before the new day loads.
        connect(Cal, &QCalendarWidget::selectionChanged, this, [this] {
            if (Cal->selectedDate() == NotesDate)
                return;
            SaveNotes();
            if (m_unsaved) {
                // Loading the new day would throw the unsaved text away.
                Cal->setSelectedDate(NotesDate);
                showDate();
                return;
            }
            Loading();
        });
        QFont bold(QStringLiteral("Verdana"));
        bold.setPointSizeF(8.25);
        bold.setBold(true);
        lblDiary->setFont(bold);
        txtMain->setFont(pellor::InstalledFaceOrGeneral(QStringLiteral("Comic Sans MS"), 9));
        // The calendar takes the width its month needs; the notes move right.
        const int extra = qMax(0, Cal->minimumSizeHint().width() - Cal->width());
        Cal->resize(Cal->width() + extra, Cal->height());
        lblDiary->move(lblDiary->pos() + QPoint(extra, 0));
        txtMain->move(txtMain->pos() + QPoint(extra, 0));
        resizeEvent(nullptr);
    }
    QWidget::showEvent(event);
}

void Diary::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    if (Cal)
        fitCalendar();
    txtMain->resize(qMax(0, width() - txtMain->x() - px(100)), qMax(0, height() - txtMain->y()));
    lblDiary->resize(qMax(0, width() - lblDiary->x()), lblDiary->height());
}

// The calendar always shows six weeks; a pane lower than the month needs
// at the calendar's own face cuts its last week off. The face is made
// smaller, down to a floor, until the last week is inside the calendar.
void Diary::fitCalendar()
{
    constexpr double floorPoints = 6;
    const int room = qMax(0, height() - Cal->y());
    auto *days = Cal->findChild<QTableView *>();
    QFont face = font();
    for (double points = font().pointSizeF(); points >= floorPoints; points -= 0.5) {
        face.setPointSizeF(points);
        Cal->setFont(face);
        Cal->resize(qMax(Cal->width(), Cal->minimumSizeHint().width()), room);
        if (!days || !isVisible())
            break; // measured again once shown
        Cal->layout()->activate();
        // The calendar lays its days out below its own bottom when they do not fit.
        const int last = days->model()->rowCount() - 1;
        const int bottom = days->rowViewportPosition(last) + days->rowHeight(last);
        if (bottom <= days->viewport()->height() && days->viewport()->mapTo(Cal, QPoint(0, bottom)).y() <= Cal->height())
            break;
    }
}

bool Diary::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtMain && event->type() == QEvent::FocusOut)
        SaveNotes();
    return QWidget::eventFilter(watched, event);
}

} // namespace qvdiary
