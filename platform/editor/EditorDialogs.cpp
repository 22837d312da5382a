#include "platform/editor/EditorDialogs.h"

#include "platform/editor/CodeEditor.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pellor::platform {

namespace {

// An editor that is not on screen (the hidden one holding the default
// options) leaves its dialogs at the screen's corner: they go over the window
// the user is working in instead.
void placeOverWorkingWindow(QDialog *dialog, CodeEditor *editor)
{
    if (editor->isVisible())
        return; // Qt centres a dialog over its visible owner
    QWidget *owner = QApplication::activeWindow();
    if (!owner || owner == dialog)
        return;
    const QRect area = owner->frameGeometry();
    const QSize size = dialog->frameGeometry().size();
    dialog->move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

} // namespace

// ---- find / replace ----

FindReplaceDialog::FindReplaceDialog(CodeEditor *editor) : QDialog(editor), m_editor(editor)
{
    setModal(false);
    auto *grid = new QGridLayout(this);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("findText"));
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("replaceText"));
    m_replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    m_replaceLabel->setBuddy(m_replace);
    auto *findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setBuddy(m_find);
    m_case = new QCheckBox(QStringLiteral("Match &case"), this);
    m_case->setObjectName(QStringLiteral("matchCase"));
    m_word = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_word->setObjectName(QStringLiteral("wholeWord"));
    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto *dirLayout = new QHBoxLayout(direction);
    m_up = new QRadioButton(QStringLiteral("&Up"), direction);
    m_up->setObjectName(QStringLiteral("directionUp"));
    auto *down = new QRadioButton(QStringLiteral("&Down"), direction);
    down->setChecked(true);
    dirLayout->addWidget(m_up);
    dirLayout->addWidget(down);
    auto *next = new QPushButton(QStringLiteral("&Find Next"), this);
    next->setObjectName(QStringLiteral("findNext"));
    next->setDefault(true);
    m_replaceOne = new QPushButton(QStringLiteral("&Replace"), this);
    m_replaceOne->setObjectName(QStringLiteral("replaceOne"));
    m_replaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
    m_replaceAll->setObjectName(QStringLiteral("replaceAll"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_find, 0, 1);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_replace, 1, 1);
    grid->addWidget(m_case, 2, 0, 1, 2);
    grid->addWidget(m_word, 3, 0, 1, 2);
    grid->addWidget(direction, 4, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(next);
    buttons->addWidget(m_replaceOne);
    buttons->addWidget(m_replaceAll);
    buttons->addWidget(close);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 5, 1);
    connect(next, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    connect(m_replaceOne, &QPushButton::clicked, this, &FindReplaceDialog::replaceOne);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

void FindReplaceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    placeOverWorkingWindow(this, m_editor);
    // Typing starts in "Find what" (Enter then finds, it never closes the box).
    m_find->setFocus(Qt::OtherFocusReason);
    m_find->selectAll();
}

void FindReplaceDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Typing goes on in the text the box searched.
    if (m_editor->isVisible()) {
        m_editor->window()->activateWindow();
        m_editor->setFocus(Qt::OtherFocusReason);
    }
}

void FindReplaceDialog::setReplaceMode(bool replace)
{
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    for (QWidget *w : {static_cast<QWidget *>(m_replace), static_cast<QWidget *>(m_replaceLabel),
                       static_cast<QWidget *>(m_replaceOne), static_cast<QWidget *>(m_replaceAll)})
        w->setVisible(replace);
}

void FindReplaceDialog::setFindText(const QString &text)
{
    m_find->setText(text);
    m_find->selectAll();
}

bool FindReplaceDialog::matchCase() const { return m_case->isChecked(); }
bool FindReplaceDialog::wholeWord() const { return m_word->isChecked(); }

void FindReplaceDialog::findNext()
{
    m_editor->FindText(m_find->text(), !m_up->isChecked(), matchCase(), wholeWord());
}

void FindReplaceDialog::replaceOne()
{
    const QString selected = m_editor->SelText();
    const bool selectionMatches = matchCase() ? selected == m_find->text()
                                              : selected.compare(m_find->text(), Qt::CaseInsensitive) == 0;
    if (!m_find->text().isEmpty() && selectionMatches)
        m_editor->SetSelText(m_replace->text());
    findNext();
}

void FindReplaceDialog::replaceAll()
{
    const int count = m_editor->ReplaceAllText(m_find->text(), m_replace->text(), matchCase(), wholeWord());
    MsgBox(QStringLiteral("%1 occurrence(s) replaced.").arg(count), vbInformation, QStringLiteral("Replace"));
}

// ---- go to line ----

GoToLineDialog::GoToLineDialog(CodeEditor *editor) : QDialog(editor)
{
    setWindowTitle(QStringLiteral("Go To Line"));
    auto *form = new QFormLayout(this);
    m_line = new QSpinBox(this);
    m_line->setObjectName(QStringLiteral("lineNumber"));
    m_line->setRange(1, std::max(1, editor->LineCount()));
    m_line->setValue(editor->CaretLine() + 1);
    form->addRow(QStringLiteral("&Line number (1 - %1):").arg(editor->LineCount()), m_line);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int GoToLineDialog::line() const { return m_line->value(); }

void GoToLineDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The number shown is replaced by the first digit typed.
    m_line->setFocus(Qt::OtherFocusReason);
    m_line->selectAll();
}

// ---- options ----

namespace {

struct Element
{
    const char *caption;
    int fore;
    int back;
    int fontStyle;
};

const Element kElements[] = {
    {"Text", ColorText, ColorTextBk, 0},
    {"Numbers", ColorNumber, ColorNumberBk, 1},
    {"Keywords", ColorKeyword, ColorKeywordBk, 2},
    {"Operators", ColorOperator, ColorOperatorBk, 3},
    {"Scope Keywords", ColorScope, ColorScopeBk, 4},
    {"Comments", ColorComment, ColorCommentBk, 5},
    {"Strings", ColorString, ColorStringBk, 6},
    {"Tag Text", ColorTagText, ColorTagTextBk, 7},
    {"Tag Entities", ColorTagEntity, ColorTagEntityBk, 8},
    {"Tag Element Names", ColorTagElement, ColorTagElementBk, 9},
    {"Tag Attribute Names", ColorTagAttribute, ColorTagAttributeBk, 10},
    {"Line Numbers", ColorLineNumber, ColorLineNumberBk, 11},
    {"Window", -1, ColorWindow, -1},
    {"Left Margin", -1, ColorLeftMargin, -1},
    {"Bookmarks", ColorBookmark, ColorBookmarkBk, -1},
    {"Horizontal Dividers", ColorDivider, -1, -1},
    {"Vertical Dividers", ColorVDivider, -1, -1},
    {"Highlighted Line", -1, ColorHighlight, -1},
};

const char *const kBoxNames[] = {"leftmargin", "selbounds", "lttips", "numbering", "syntax",
                                 "whites", "crlf", "tabs", "case"};
const char *const kBoxCaptions[] = {"Show &left margin", "&Selection bounded by text", "Line &tool tips",
                                    "Line &numbers", "S&yntax colouring", "Show &white space",
                                    "New lines end with C&R LF", "E&xpand tabs to blanks",
                                    "&Normalise keyword case"};

} // namespace

EditorOptionsDialog::EditorOptionsDialog(CodeEditor *editor) : QDialog(editor), m_editor(editor)
{
    setWindowTitle(QStringLiteral("Editor Options"));
    for (int i = 0; i < EditorColorCount; ++i)
        m_colors << editor->GetColor(i);
    for (int i = 0; i < EditorFontStyleCount; ++i)
        m_fontStyles << editor->GetFontStyle(i);

    auto *layout = new QVBoxLayout(this);
    auto *colours = new QGroupBox(QStringLiteral("Colours and fonts"), this);
    auto *cform = new QFormLayout(colours);
    m_element = new QComboBox(colours);
    m_element->setObjectName(QStringLiteral("colorElement"));
    for (const Element &e : kElements)
        m_element->addItem(QString::fromLatin1(e.caption));
    cform->addRow(QStringLiteral("&Element:"), m_element);
    auto *colourButtons = new QHBoxLayout;
    m_fore = new QPushButton(QStringLiteral("&Foreground..."), colours);
    m_fore->setObjectName(QStringLiteral("foreground"));
    m_back = new QPushButton(QStringLiteral("&Background..."), colours);
    m_back->setObjectName(QStringLiteral("background"));
    auto *none = new QPushButton(QStringLiteral("No Background"), colours);
    none->setObjectName(QStringLiteral("noBackground"));
    colourButtons->addWidget(m_fore);
    colourButtons->addWidget(m_back);
    colourButtons->addWidget(none);
    cform->addRow(colourButtons);
    m_fontStyle = new QComboBox(colours);
    m_fontStyle->setObjectName(QStringLiteral("fontStyle"));
    m_fontStyle->addItems({QStringLiteral("Normal"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                           QStringLiteral("Bold Italic"), QStringLiteral("Underline")});
    cform->addRow(QStringLiteral("Font &style:"), m_fontStyle);
    m_fontSize = new QDoubleSpinBox(colours);
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    m_fontSize->setRange(1, 200);
    m_fontSize->setDecimals(2);
    m_fontSize->setValue(editor->FontSize());
    cform->addRow(QStringLiteral("Font si&ze:"), m_fontSize);
    layout->addWidget(colours);

    auto *options = new QGroupBox(QStringLiteral("Options"), this);
    auto *oform = new QFormLayout(options);
    const bool values[] = {editor->DisplayLeftMargin(), editor->SelBounds(), editor->LineToolTips(),
                           editor->LineNumbering(), editor->ColorSyntax(), editor->DisplayWhitespace(),
                           editor->CrLf(), editor->ExpandTabs(), editor->NormalizeCase()};
    for (int i = 0; i < 9; ++i) {
        auto *box = new QCheckBox(QString::fromLatin1(kBoxCaptions[i]), options);
        box->setObjectName(QString::fromLatin1(kBoxNames[i]));
        box->setChecked(values[i]);
        oform->addRow(box);
        m_boxes << box;
    }
    m_indent = new QComboBox(options);
    m_indent->setObjectName(QStringLiteral("indent"));
    m_indent->addItems({QStringLiteral("None"), QStringLiteral("Language scope"), QStringLiteral("Previous line")});
    m_indent->setCurrentIndex(editor->AutoIndentMode());
    oform->addRow(QStringLiteral("Auto &indent:"), m_indent);
    m_numberStart = new QSpinBox(options);
    m_numberStart->setObjectName(QStringLiteral("numberingstart"));
    m_numberStart->setRange(-1000000, 1000000);
    m_numberStart->setValue(editor->LineNumberStart());
    oform->addRow(QStringLiteral("First line n&umber:"), m_numberStart);
    m_numberStyle = new QSpinBox(options);
    m_numberStyle->setObjectName(QStringLiteral("numberingstyle"));
    m_numberStyle->setRange(0, 255);
    m_numberStyle->setValue(editor->LineNumberStyle());
    oform->addRow(QStringLiteral("Line number st&yle:"), m_numberStyle);
    layout->addWidget(options);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_element, &QComboBox::currentIndexChanged, this, &EditorOptionsDialog::showElement);
    connect(m_fore, &QPushButton::clicked, this, [this] { pickColor(false); });
    connect(m_back, &QPushButton::clicked, this, [this] { pickColor(true); });
    connect(none, &QPushButton::clicked, this, [this] {
        const Element &e = kElements[m_element->currentIndex()];
        if (e.back >= 0)
            m_colors[e.back] = -1;
        showColors();
    });
    connect(m_fontStyle, &QComboBox::currentIndexChanged, this, [this](int code) {
        const Element &e = kElements[m_element->currentIndex()];
        if (e.fontStyle >= 0 && code >= 0)
            m_fontStyles[e.fontStyle] = code;
    });
    showElement(0);
}

void EditorOptionsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    placeOverWorkingWindow(this, m_editor);
}

void EditorOptionsDialog::showElement(int row)
{
    if (row < 0)
        return;
    const Element &e = kElements[row];
    m_fore->setEnabled(e.fore >= 0);
    m_back->setEnabled(e.back >= 0);
    m_fontStyle->setEnabled(e.fontStyle >= 0);
    showColors();
    const QSignalBlocker block(m_fontStyle);
    m_fontStyle->setCurrentIndex(e.fontStyle >= 0 ? std::clamp(m_fontStyles[e.fontStyle], 0, 4) : 0);
}

namespace {
// A square of the colour, framed so that white shows on a white button; no
// picture where the element has no colour of its own.
QIcon colorSwatch(int color)
{
    if (color < 0)
        return QIcon();
    QPixmap square(16, 16);
    square.fill(CodeEditor::toQColor(color));
    QPainter painter(&square);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(square);
}
} // namespace

void EditorOptionsDialog::showColors()
{
    const Element &e = kElements[m_element->currentIndex()];
    m_fore->setIcon(e.fore >= 0 ? colorSwatch(m_colors[e.fore]) : QIcon());
    m_back->setIcon(e.back >= 0 ? colorSwatch(m_colors[e.back]) : QIcon());
}

void EditorOptionsDialog::pickColor(bool background)
{
    const Element &e = kElements[m_element->currentIndex()];
    const int index = background ? e.back : e.fore;
    if (index < 0)
        return;
    const QColor initial = CodeEditor::toQColor(m_colors[index]);
    if (const auto chosen = PromptService::instance().color(initial.isValid() ? initial : QColor(Qt::white),
                                                            QString::fromLatin1(e.caption)))
        m_colors[index] = CodeEditor::fromQColor(*chosen);
    showColors();
}

void EditorOptionsDialog::accept()
{
    for (int i = 0; i < EditorColorCount; ++i)
        m_editor->SetColor(i, m_colors[i]);
    for (int i = 0; i < EditorFontStyleCount; ++i)
        m_editor->SetFontStyle(i, m_fontStyles[i]);
    m_editor->SetFontSize(m_fontSize->value());
    m_editor->SetDisplayLeftMargin(m_boxes[0]->isChecked());
    m_editor->SetSelBounds(m_boxes[1]->isChecked());
    m_editor->SetLineToolTips(m_boxes[2]->isChecked());
    m_editor->SetLineNumbering(m_boxes[3]->isChecked());
    m_editor->SetColorSyntax(m_boxes[4]->isChecked());
    m_editor->SetDisplayWhitespace(m_boxes[5]->isChecked());
    m_editor->SetCrLf(m_boxes[6]->isChecked());
    m_editor->SetExpandTabs(m_boxes[7]->isChecked());
    m_editor->SetNormalizeCase(m_boxes[8]->isChecked());
    m_editor->SetAutoIndentMode(m_indent->currentIndex());
    m_editor->SetLineNumberStart(m_numberStart->value());
    m_editor->SetLineNumberStyle(m_numberStyle->value());
    QDialog::accept();
}

} // namespace pellor::platform
