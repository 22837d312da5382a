#pragma once
// The "Document Properties" box: a two-column list of the active document's
// properties and a "&Done" button. The command that shows it writes the rows
// into lstMain (DocumentPropertyRows gives them) and shows it modally; the box
// only centres itself on its owner and closes on "&Done" or Enter. The close
// box, the window manager's close requests and Escape do not close it.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QPushButton;
class QTreeWidget;

namespace pellor::documents {

// What the rows are made of; a field that could not be read stays empty.
struct DocumentPropertiesInput
{
    bool hasDocument = false; // false: every value but the caption stays empty
    QString caption;          // the active child window's caption
    int lineCount = 0;
    QString text;
    QString language;
    bool changed = false;
    bool ftp = false;
    QString ftpAccount;
    QString ftpFileName;
};

// Pieces of the text split at every blank: blanks + 1, 0 for an empty text.
// Line breaks do not separate words.
int WordCount(const QString &text);
// characters / 1024 as "####.00" + " KB": no leading zero, two decimals
// (0 -> ".00 KB", 512 -> ".50 KB", 2048 -> "2.00 KB").
QString FileSizeText(qsizetype characters);
// The eight rows, in their order: Document, Total Lines, Characters, Word
// Count, File Size, Language, Changed, FTP.
QList<QPair<QString, QString>> DocumentPropertyRows(const DocumentPropertiesInput &input);

} // namespace pellor::documents

class frmProperties : public QDialog
{
    Q_OBJECT
public:
    // Runs the window's load: lays it out and centres it on `owner`.
    explicit frmProperties(QWidget *owner = nullptr);

    // Appends one row: name in the first column, value in the second.
    void addRow(const QString &name, const QString &value);

    QTreeWidget *lstMain = nullptr;
    QPushButton *cmdOK = nullptr;

    // Where the box goes over an owner of the given bounds (both in pixels):
    // centred, each half cut toward zero.
    static QPoint centredOn(const QRect &owner, const QSize &box);

protected:
    void reject() override; // Escape: the box has no Cancel, it stays
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
};
