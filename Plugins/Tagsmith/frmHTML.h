#pragma once
// The Tagsmith window: seven small forms, one per kind of HTML tag (link,
// meta, refresh, page, image, sound, break). Each page's "&Insert" builds the
// tag from its fields, unchecked and unchanged, and hands it to the host
// object's "execinsertcode", which puts it into the active document. The
// window stays open for further inserts until the user closes it.

#include <QDialog>
#include <QPointer>
#include <QVariant>

#include <array>

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace tagsmith {

class frmHTML : public QDialog
{
    Q_OBJECT
public:
    explicit frmHTML(QObject *connector, QWidget *parent = nullptr);

    // Hands the text to the host; a failure is skipped.
    QVariant InsertText(const QString &Str);
    // The value between double quotes, nothing inside escaped.
    static QString QT(const QString &Str);

    QTabBar *tbMain = nullptr;
    std::array<QFrame *, 7> fr{};
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdAbout = nullptr;
    // Link
    QComboBox *cmbL1 = nullptr;
    QComboBox *cmbL2 = nullptr;
    QLineEdit *txtL1 = nullptr;
    QLineEdit *txtL2 = nullptr;
    QPushButton *cmdLink = nullptr;
    // Meta
    QLineEdit *txtM1 = nullptr;
    QPlainTextEdit *txtM2 = nullptr;
    QPushButton *cmdMetatag = nullptr;
    // Refresh
    QLineEdit *txtR1 = nullptr;
    QLineEdit *txtR2 = nullptr;
    QPushButton *cmdRefresh = nullptr;
    // Page: title, base address, margin width, margin height
    std::array<QLineEdit *, 4> txtP{};
    QPushButton *cmdPage = nullptr;
    // Image: path, border
    std::array<QLineEdit *, 2> txtC{};
    QPushButton *cmdImage = nullptr;
    // Sound: path, loop
    std::array<QLineEdit *, 2> txtS{};
    QPushButton *cmdSound = nullptr;
    // Break
    QComboBox *cmbBreak = nullptr;
    QPushButton *cmdMain = nullptr;

    void tbMain_Click();
    void cmdLink_Click();
    void cmdMetatag_Click();
    void cmdRefresh_Click();
    void cmdPage_Click();
    void cmdImage_Click();
    void cmdSound_Click();
    void cmdMain_Click();
    void cmdAbout_Click();

private:
    QPointer<QObject> m_connector;
};

} // namespace tagsmith
