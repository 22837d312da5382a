/*
 * Lays out the credits from the contributor list and opens a mail when a link is clicked. The
 * constructor walks the list once, moving a running height down the window and starting a heading
 * whenever the role changes. A contributor's place in the list is also the index of its link,
 * which lblLicense_Click uses to find the address kept in the link's Tag.
 */
#include "core/frmCred.h"
#include "platform/Twips.h"

#include "core/LabelControl.h"
#include "core/modMain.h"
#include "core/modShell.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace pellor {

// Entries with the same role must stand next to each other, since the window compares each role
// only with the one before; a role that came back later would get a second heading. The list is
// built on the first call and lives until the program ends, so the reference stays valid.
const std::vector<Contributor> &Contributors()
{
    static const std::vector<Contributor> list = {
        {QStringLiteral("Design and Development"), QStringLiteral("Editor and frame"), QStringLiteral("editor@pellor.example.org")},
        {QStringLiteral("Design and Development"), QStringLiteral("Design view and browser"), QStringLiteral("design@pellor.example.org")},
        {QStringLiteral("Design and Development"), QStringLiteral("FTP and projects"), QStringLiteral("net@pellor.example.org")},
        {QStringLiteral("Documentation and Testing"), QStringLiteral("Help pages"), QStringLiteral("docs@pellor.example.org")},
        {QStringLiteral("Documentation and Testing"), QStringLiteral("Language definitions"), QStringLiteral("languages@pellor.example.org")},
        {QStringLiteral("Documentation and Testing"), QStringLiteral("Testing"), QStringLiteral("testing@pellor.example.org")},
    };
    return list;
}

} // namespace pellor

namespace {
using pellor::platform::kTwipsPerPixel;
}

frmCred::frmCred(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCred"));
    setWindowTitle(QStringLiteral("Pellor Credits"));
    setFixedSize(5910 / kTwipsPerPixel, 6525 / kTwipsPerPixel);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("picHeader"));
    header->setGeometry(0, 0, width(), 1020 / kTwipsPerPixel);
    header->setAutoFillBackground(true);
    QPalette strip = header->palette();
    strip.setColor(QPalette::Window, QColor(0x2f, 0x5d, 0x8a));
    // The title label is a child of the strip and inherits this white for its text; the dialog's
    // own black would otherwise apply.
    strip.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(strip);
    auto *title = new QLabel(pellor::ProgramTitle, header);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setPointSize(22);
    big.setBold(true);
    title->setFont(big);
    title->move(240 / kTwipsPerPixel, 180 / kTwipsPerPixel);
    // No layout manages these labels, so each is sized to its text by hand, after its font is set.
    title->adjustSize();

    QFont headingFont = font();
    headingFont.setBold(true);
    QFont linkFont = font();
    linkFont.setUnderline(true);

    // The top of the next row in pixels, starting 240 twips below the strip. Each heading and each
    // row moves it on by its own height plus a gap.
    int y = header->height() + 240 / kTwipsPerPixel;
    QString section;
    const auto &people = pellor::Contributors();
    for (int i = 0; i < int(people.size()); ++i) {
        const pellor::Contributor &who = people[size_t(i)];
        // The section starts out empty, so the first contributor gets a heading too.
        if (who.role != section) {
            section = who.role;
            // The extra gap separates a section from the one above it, so the first has none.
            if (i > 0)
                y += 180 / kTwipsPerPixel;
            auto *heading = new QLabel(section, this);
            heading->setFont(headingFont);
            heading->move(360 / kTwipsPerPixel, y);
            heading->adjustSize();
            y += heading->height() + 90 / kTwipsPerPixel;
        }
        auto *name = new QLabel(who.name, this);
        name->move(600 / kTwipsPerPixel, y);
        name->adjustSize();

        auto *link = new LabelControl(this);
        link->setObjectName(QStringLiteral("lblLicense"));
        link->Index = i;
        link->ReadProperties({{QStringLiteral("BackColor"), qlonglong(0xFFFFFF)},
                              {QStringLiteral("ForeColor"), qlonglong(pellor::vbBlue)},
                              {QStringLiteral("Font"), linkFont.toString()},
                              {QStringLiteral("Caption"), QStringLiteral("Contact >>")}});
        link->lblMain->setCursor(Qt::PointingHandCursor);
        // lblLicense_Click reads the address back from here, so the list is not needed again.
        link->Tag = who.address;
        link->setToolTip(who.address);
        link->move(3840 / kTwipsPerPixel, y);
        // The index is captured by value because the loop variable is gone by the time of a click.
        // It matches the link's place in lblLicense, as one link is appended per pass.
        connect(link, &LabelControl::Click, this, [this, i] { lblLicense_Click(i); });
        lblLicense.push_back(link);
        // The taller of name and link decides, so that neither reaches into the next row.
        y += qMax(name->height(), link->height()) + 90 / kTwipsPerPixel;
    }

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a dialog are auto-default; left so, Close would become the default button
    // and Enter would press it.
    cmdClose->setAutoDefault(false);
    // Measured from the right and bottom edges: the margins come to 1500 - 1260 = 240 twips at the
    // right and 600 - 375 = 225 below.
    cmdClose->setGeometry(width() - 1500 / kTwipsPerPixel, height() - 600 / kTwipsPerPixel, 1260 / kTwipsPerPixel, 375 / kTwipsPerPixel);
    // Esc is the dialog's cancel and closes it, as the Close button does.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmCred::lblLicense_Click(int Index)
{
    // Checked before the index is used on the vector; an index outside it does nothing.
    if (Index < 0 || Index >= int(lblLicense.size()))
        return;
    // Whatever the desktop answers, the credits say nothing more.
    pellor::ShellOpen(QStringLiteral("mailto:") + lblLicense[size_t(Index)]->Tag, parentWidget());
}
