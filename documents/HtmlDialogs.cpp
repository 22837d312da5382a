/*
 * Builds three fixed-size dialogs, laid out in twips that become pixels, and fills the font list.
 * The two insert dialogs get a design control at construction, watch its widget through a
 * QPointer, and hand over their input on OK. The colour palette talks to its caller through public
 * strings: the default goes in before the window loads, and a choice runs through choose(), which
 * fills the results, saves the custom colours and closes. Colours travel as integers with red in
 * the lowest byte, while the fixed grid is written with red highest and converted.
 */
#include "documents/HtmlDialogs.h"

#include "core/modMain.h"
#include "core/modReg.h"
#include "platform/Twips.h"
#include "platform/prompt/Prompt.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <cmath>
#include <limits>

namespace pellor::documents {

using pellor::platform::DesignEdit;

namespace {

// Integer division drops any fraction of a pixel, and twipsRect converts each of its four numbers
// separately, so a right edge can differ by a pixel from the converted sum of left and width.
constexpr int px(int twips) { return twips / pellor::platform::kTwipsPerPixel; }
QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

// CustomizeWindowHint switches off the default title bar buttons, so just the title and the close
// button listed here appear.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
    | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Centres the whole frame, title bar included, because move() places the frame's corner and not
// the client area's. An area starting at 100 and 400 wide puts a 200 wide window at 100 + (400 -
// 200) / 2 = 300 - 100 = 200.
void centreOn(QWidget *window, const QRect &area)
{
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

// Called from showEvent, when the window is about to have its frame. Without a parent the window
// stays where the system puts it.
void centreOnOwner(QWidget *window)
{
    if (const QWidget *owner = window->parentWidget())
        centreOn(window, owner->window()->frameGeometry());
}

// Packs red into the lowest byte: rgb(255, 128, 0) gives 0x0080FF. toQColor takes the same layout
// apart again, so the two must change together.
int rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }
QColor toQColor(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

void paintBox(QWidget *box, int colour)
{
    box->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;")
                           .arg(toQColor(colour).name()));
}

} // namespace

QStringList FontNames;

// Replaces the combo's entries and FontNames together. A null combo leaves FontNames as it was.
void FillFontCombo(QComboBox *combo)
{
    if (!combo)
        return;
    combo->clear();
    QStringList families = QFontDatabase::families();
    families.removeDuplicates();
    // The combo keeps its list sorted, as a sorted list box does: without
    // regard to letter case.
    std::sort(families.begin(), families.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    combo->addItems(families);
    FontNames.clear();
    // The names are read back from the combo, not from the sorted list, so that an index in the
    // combo is the same index in FontNames.
    for (int i = 0; i < combo->count(); ++i)
        FontNames << combo->itemText(i);
    FontNames << QString();
}

std::optional<int> TableSize(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    // Rounded to the nearest whole number, halves to the even one; a size
    // that rounds to no row at all, or past what a count can hold, is no table.
    const double whole = std::nearbyint(value);
    // The test comes after rounding: "0.6" becomes 1 and passes, "0.5" becomes 0 and is refused,
    // "2.5" becomes 2. The upper bound keeps the cast below within the range of int.
    if (whole < 1 || whole > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(whole);
}

// --- Custom HTML ---

frmHTML::frmHTML(DesignEdit *design, QWidget *owner)
    : QDialog(owner, kDialogFlags)
    , m_design(design)
    , m_designWidget(design ? design->widget() : nullptr)
{
    setObjectName(QStringLiteral("frmHTML"));
    setWindowTitle(QStringLiteral("Custom HTML"));
    setFixedSize(px(6075), px(1845));

    Frame1 = new QGroupBox(QStringLiteral("HTML"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(75, 45, 4695, 1710));
    HTMLText = new QPlainTextEdit(Frame1);
    HTMLText->setObjectName(QStringLiteral("HTMLText"));
    HTMLText->setGeometry(twipsRect(120, 285, 4455, 1290));
    HTMLText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HTMLText->setPlainText(QStringLiteral("<B> ") + pellor::ProgramTitle + QStringLiteral(" </B>\n"));

    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setGeometry(twipsRect(4920, 150, 1035, 375));
    CmdOK->setDefault(true);
    CmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setGeometry(twipsRect(4935, 630, 1035, 375));
    connect(CmdOK, &QPushButton::clicked, this, &frmHTML::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &frmHTML::CmdCancel_Click);
}

// The QPointer turns null when the design's widget is destroyed, while m_design would keep its old
// address. Go through this check before each use of the pointer, as its value alone tells nothing
// about whether the control still exists.
DesignEdit *frmHTML::liveDesign() const { return m_designWidget ? m_design : nullptr; }

void frmHTML::CmdOK_Click()
{
    // The text box keeps its lines apart with LF; the page takes the HTML as
    // typed, line breaks and all.
    QString html = HTMLText->toPlainText();
    html.replace(u'\n', QStringLiteral("\r\n"));
    if (DesignEdit *design = liveDesign())
        design->PasteHTML(html);
    done(QDialog::Accepted);
}

void frmHTML::CmdCancel_Click()
{
    // This must stay done() and not reject(): the override of reject() calls this method, so Esc
    // and the close box arrive here too and a call back would never end. The dialog closes before
    // the focus goes to the design view.
    done(QDialog::Rejected);
    if (DesignEdit *design = liveDesign())
        design->SetFocus();
}

void frmHTML::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnOwner(this);
}

// --- Insert Table ---

frmTable::frmTable(DesignEdit *design, QWidget *owner)
    : QDialog(owner, kDialogFlags)
    , m_design(design)
    , m_designWidget(design ? design->widget() : nullptr)
{
    setObjectName(QStringLiteral("frmTable"));
    setWindowTitle(QStringLiteral("Insert Table"));
    setFixedSize(px(5160), px(2745));

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(45, 45, 5040, 2640));
    // Both helpers parent their widget to the frame, so the positions below are relative to the
    // group box and not to the dialog. The frame also owns and deletes them.
    const auto label = [frame](const char *name, const char *text, QRect at) {
        auto *l = new QLabel(QString::fromLatin1(text), frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(at);
    };
    const auto box = [frame](const char *name, QRect at) {
        auto *b = new QLineEdit(frame);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(at);
        return b;
    };
    label("RowLabel", "Number of rows:", twipsRect(120, 360, 1455, 255));
    Rows = box("Rows", twipsRect(2040, 300, 615, 285));
    label("ColLabel", "Number of columns:", twipsRect(120, 750, 1455, 255));
    Cols = box("Cols", twipsRect(2040, 660, 615, 285));
    label("TableTagLabel", "Table Tag Attributes:", twipsRect(120, 1440, 1815, 255));
    TableAttrs = box("TableAttrs", twipsRect(2040, 1320, 2895, 285));
    label("CellTagLabel", "Cell Tag Attributes:", twipsRect(120, 1800, 1815, 255));
    CellAttrs = box("CellAttrs", twipsRect(2040, 1680, 2895, 285));
    label("CaptionLabel", "Caption:", twipsRect(120, 2160, 1455, 255));
    TableCaption = box("TableCaption", twipsRect(2040, 2040, 2895, 285));

    OkCmd = new QPushButton(QStringLiteral("OK"), frame);
    OkCmd->setObjectName(QStringLiteral("OkCmd"));
    OkCmd->setGeometry(twipsRect(3660, 285, 1215, 375));
    OkCmd->setDefault(true);
    CancelCmd = new QPushButton(QStringLiteral("Cancel"), frame);
    CancelCmd->setObjectName(QStringLiteral("CancelCmd"));
    CancelCmd->setGeometry(twipsRect(3645, 720, 1215, 375));
    connect(OkCmd, &QPushButton::clicked, this, &frmTable::OkCmd_Click);
    connect(CancelCmd, &QPushButton::clicked, this, &frmTable::CancelCmd_Click);

    // Comes last because it writes into the five boxes, which must exist by now.
    Form_Load();
}

void frmTable::Form_Load()
{
    // Every table starts from the control's defaults, not from the last one.
    m_param = pellor::platform::InsertTableParam();
    Rows->setText(QString::number(m_param.NumRows));
    Cols->setText(QString::number(m_param.NumCols));
    TableAttrs->setText(m_param.TableAttrs);
    CellAttrs->setText(m_param.CellAttrs);
    TableCaption->setText(m_param.Caption);
}

void frmTable::OkCmd_Click()
{
    using namespace pellor::platform;
    // Both counts are checked before m_param is touched. A refused one shows its message and
    // returns with the dialog still open and the typed text in place, so the user can correct it.
    const std::optional<int> rows = TableSize(Rows->text());
    if (!rows) {
        MsgBox(QStringLiteral("Please specify a positive integer for the number of table rows."), vbCritical,
               pellor::ProgramTitle);
        return;
    }
    const std::optional<int> cols = TableSize(Cols->text());
    if (!cols) {
        MsgBox(QStringLiteral("Please specify a positive integer for the number of table columns."), vbCritical,
               pellor::ProgramTitle);
        return;
    }
    m_param.NumRows = *rows;
    m_param.NumCols = *cols;
    // An empty box keeps the control's own value.
    if (!TableAttrs->text().isEmpty())
        m_param.TableAttrs = TableAttrs->text();
    if (!CellAttrs->text().isEmpty())
        m_param.CellAttrs = CellAttrs->text();
    if (!TableCaption->text().isEmpty())
        m_param.Caption = TableCaption->text();
    if (m_designWidget && m_design) // a design view that went meanwhile gets nothing
        m_design->ExecCommand(decmd::InsertTable, OptionDontPrompt, QVariant::fromValue(m_param));
    done(QDialog::Accepted);
}

void frmTable::keyPressEvent(QKeyEvent *event)
{
    // QDialog would turn a plain Esc into reject(), so the key is accepted here and goes no
    // further. Other keys pass on to the base class, which is what lets Enter press the default OK
    // button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmTable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnOwner(this);
}

// --- Select Color ---

namespace {

// The grid as it shows, row by row, red-green-blue.
constexpr int kGrid[6][8] = {
    {0xFFFFFF, 0xFFC0C0, 0xFFE0C0, 0xFFFFC0, 0xC0FFC0, 0xC0FFFF, 0xC0C0FF, 0xFFC0FF},
    {0xE0E0E0, 0xFF8080, 0xFFC080, 0xFFFF80, 0x80FF80, 0x80FFFF, 0x8080FF, 0xFF00FF},
    {0xC0C0C0, 0xFF0000, 0xFF8000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF},
    {0x808080, 0xC00000, 0xC04000, 0xC0C000, 0x00C000, 0x00C0C0, 0x0000C0, 0xC000C0},
    {0x404040, 0x800000, 0x804000, 0x808000, 0x008000, 0x008080, 0x000080, 0x800080},
    {0x000000, 0x400000, 0x804040, 0x404000, 0x004000, 0x004040, 0x000040, 0x400040},
};
// Places are in twips. Rows lie 270 apart and a box is 225 high, which leaves a gap of 45.
constexpr int kRowTops[6] = {330, 600, 870, 1140, 1410, 1680};
constexpr int kCustomLefts[8] = {45, 315, 585, 855, 1140, 1410, 1680, 1950};
constexpr int kWhite = 0xFFFFFF;

// Box number of a grid place: columns 1-7 row by row, column 8 after them.
int boxIndex(int row, int column) { return column == 7 ? 42 + row : row * 7 + column; }

int columnLeft(int row, int column)
{
    constexpr int lefts[8] = {60, 330, 600, 870, 1155, 1425, 1680, 1965};
    // The seventh column starts at 1680 in the top row and at 1695 in the rows below it; the other
    // columns are straight.
    return column == 6 && row > 0 ? 1695 : lefts[column];
}

// Turns a grid value around into the order rgb() packs: 0xFF8000 becomes 0x0080FF.
int fromRgb(int value) { return rgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF); }

} // namespace

QList<int> frmColor::fixedColors()
{
    // The 48 entries match the six rows of eight. boxIndex gives each place its own number from 0
    // to 47, so the loops fill every entry once.
    QList<int> colours(48);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column)
            colours[boxIndex(row, column)] = fromRgb(kGrid[row][column]);
    return colours;
}

frmColor::frmColor(QWidget *owner)
    : QDialog(owner, kDialogFlags)
{
    setObjectName(QStringLiteral("frmColor"));
    setWindowTitle(QStringLiteral("Select Color"));
    setFixedSize(px(2265), px(3210));

    // Label1 is the bar across the top and is made first, so that Shape1 and Label3, its later
    // siblings, are drawn over it.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(0, 15, 2295, 270));
    Label1->setAutoFillBackground(true);
    QPalette top = Label1->palette();
    top.setColor(QPalette::Window, palette().color(QPalette::Dark));
    top.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    Label1->setPalette(top);
    Shape1 = new QLabel(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(twipsRect(75, 45, 210, 210));
    paintBox(Shape1, kWhite);
    Label3 = new QLabel(QStringLiteral("Default"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twipsRect(345, 45, 1320, 225));
    Label3->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // A QLabel has no clicked signal, so presses on the bar and its caption are picked up in
    // eventFilter.
    for (QLabel *label : {Label1, Label3})
        label->installEventFilter(this);

    const QList<int> colours = fixedColors();
    // Sized up front because the boxes are not made in number order: the end of the first row is
    // number 42 and comes before number 7, so appending would put them in the wrong places.
    Picture1.resize(48);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Row 2, column 3 is 2 * 7 + 3 = 17, while row 2, column 7 is 42 + 2 = 44. The object
            // name, the colour and the click all use this number.
            const int index = boxIndex(row, column);
            auto *box = new QPushButton(this);
            box->setObjectName(QStringLiteral("Picture1_%1").arg(index));
            box->setGeometry(twipsRect(columnLeft(row, column), kRowTops[row], 225, 225));
            // Without keyboard focus the colour boxes are skipped by Tab, and a click on one
            // leaves the focus where it was.
            box->setFocusPolicy(Qt::NoFocus);
            paintBox(box, colours[index]);
            connect(box, &QPushButton::clicked, this, [this, index] { Picture1_Click(index); });
            Picture1[index] = box;
        }
    }

    auto *label2 = new QLabel(QStringLiteral("Custom colors"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(twipsRect(75, 2055, 1035, 195));
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Frame1"));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(twipsRect(75, 2235, 2220, 60));
    for (int i = 0; i < 8; ++i) {
        auto *box = new QPushButton(this);
        box->setObjectName(QStringLiteral("Picture2_%1").arg(i));
        box->setGeometry(twipsRect(kCustomLefts[i], 2385, 225, 225));
        box->setFocusPolicy(Qt::NoFocus);
        box->setToolTip(QStringLiteral("Right click to chage color"));
        // The left button arrives through clicked; the right button does not raise that signal and
        // needs the filter.
        box->installEventFilter(this);
        connect(box, &QPushButton::clicked, this, [this, i] { Picture2_Click(i); });
        Picture2 << box;
    }
    // Sets the values without painting the boxes. Form_Load paints them when it reads the
    // settings.
    m_custom = QList<int>(8, kWhite);

    cmdMore = new QPushButton(QStringLiteral("More"), this);
    cmdMore->setObjectName(QStringLiteral("cmdMore"));
    cmdMore->setGeometry(twipsRect(255, 2775, 915, 330));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(1260, 2775, 915, 330));
    connect(cmdMore, &QPushButton::clicked, this, &frmColor::cmdMore_Click);
    // Cancel takes the default colour, as do Esc and the close box through reject().
    connect(cmdCancel, &QPushButton::clicked, this, &frmColor::chooseDefault);
}

frmColor::~frmColor()
{
    // A window that was never loaded still holds eight whites, and saving those would overwrite
    // the user's stored colours.
    if (m_loaded)
        saveCustomColors();
}

void frmColor::Form_Load()
{
    // Each show and each choice calls this, but the settings are read once; a second read would
    // throw away custom colours changed since.
    if (m_loaded)
        return;
    m_loaded = true;
    bool ok = false;
    const int given = chdefaultcolor.trimmed().toInt(&ok);
    // Text that is empty or no whole number leaves the default at white. The caller has to set
    // chdefaultcolor before the load, since later changes are not read.
    if (!chdefaultcolor.isEmpty() && ok) {
        m_default = given;
        paintBox(Shape1, m_default);
    }
    for (int i = 0; i < 8; ++i) {
        // A value that is no colour reads as white, as a missing one does.
        const int value = GetInterfaceSetting(QStringLiteral("Settings"), QStringLiteral("cust%1").arg(i),
                                              QString::number(kWhite)).toString().trimmed().toInt(&ok);
        setCustom(i, ok ? value : kWhite);
    }
}

void frmColor::showEvent(QShowEvent *event)
{
    // Loads before the window appears, so that the boxes already have their colours when first
    // drawn.
    Form_Load();
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen())
        centreOn(this, screen->availableGeometry());
}

int frmColor::customColor(int index) const { return m_custom.value(index, kWhite); }

// Keeps the stored value and the painted box in step, so change a custom colour through here. An
// index outside the eight is ignored, just as customColor answers white for one.
void frmColor::setCustom(int index, int colour)
{
    if (index < 0 || index >= m_custom.size())
        return;
    m_custom[index] = colour;
    paintBox(Picture2[index], colour);
}

void frmColor::saveCustomColors()
{
    // Written as decimal text under cust0 to cust7, the form Form_Load parses; white is stored as
    // 16777215.
    for (int i = 0; i < m_custom.size(); ++i)
        SaveInterfaceSetting(QStringLiteral("Settings"), QStringLiteral("cust%1").arg(i), QString::number(m_custom[i]));
}

void frmColor::choose(int colour, bool isDefault)
{
    // A choice can be made in code before the first show. Without this load, the save below would
    // write whites over the stored custom colours.
    Form_Load();
    chcolor = QString::number(colour);
    chdefault = isDefault ? QStringLiteral("Default") : QString();
    saveCustomColors();
    // Choosing the default closes with Rejected although chcolor is filled, so a caller should
    // look at chdefault to tell that case from a picked colour.
    done(isDefault ? QDialog::Rejected : QDialog::Accepted);
}

void frmColor::chooseDefault() { choose(m_default, true); }
void frmColor::Picture1_Click(int index) { choose(fixedColors().value(index), false); }
void frmColor::Picture2_Click(int index) { choose(customColor(index), false); }

void frmColor::Picture2_RightClick(int index)
{
    const std::optional<QColor> chosen =
        pellor::platform::PromptService::instance().color(toQColor(customColor(index)), QStringLiteral("Select Color"));
    if (!chosen || !chosen->isValid())
        return; // cancelled: the box keeps its colour
    // Alpha is dropped, as the stored integer has no room for it. The new colour reaches the
    // settings with the next choice or when the window is destroyed.
    setCustom(index, rgb(chosen->red(), chosen->green(), chosen->blue()));
}

void frmColor::cmdMore_Click()
{
    // White counts as a free box. With white in boxes 2 and 5, box 2 is offered; with no white
    // left, box 0 is offered and its colour can be replaced.
    int index = 0;
    for (int i = 0; i < m_custom.size(); ++i) {
        if (m_custom[i] == kWhite) {
            index = i;
            break;
        }
    }
    Picture2_RightClick(index);
}

bool frmColor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if ((watched == Label1 || watched == Label3) && mouse->button() == Qt::LeftButton) {
            chooseDefault();
            return true;
        }
        // For a watched label the cast gives null, which is not in Picture2, so the index is -1. A
        // left press on a custom box falls through to the base class, so the button still raises
        // clicked.
        const int custom = Picture2.indexOf(qobject_cast<QPushButton *>(watched));
        if (custom >= 0 && mouse->button() == Qt::RightButton) {
            Picture2_RightClick(custom);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pellor::documents
