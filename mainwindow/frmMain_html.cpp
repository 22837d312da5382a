// The HTML toolbar and the design view's state on the frame: building the
// toolbar and its combos, following the active document's design control
// (buttons, combos, block formats, Edit items), its context menu, and what a
// button does in either view.

#include "mainwindow/frmMain.h"

#include "documents/DocumentSlots.h"
#include "documents/HtmlDialogs.h"
#include "documents/frmDoc.h"
#include "mainwindow/HtmlTools.h"
#include "platform/editor/CodeEditor.h"
#include "platform/Twips.h"
#include "platform/prompt/Prompt.h"
#include "platform/webview/DesignEdit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QToolBar>

#include <limits>

namespace dc = pellor::platform::decmd;
using pellor::mainwindow::htmlButtons;
using pellor::platform::DesignEdit;
using pellor::platform::OptionDefault;
using pellor::platform::OptionDontPrompt;
using pellor::platform::OptionPrompt;

namespace {

using pellor::platform::kTwipsPerPixel;

bool isHtmlLike(const QString &language)
{
    const QString lower = language.toLower();
    return lower == QLatin1String("html") || lower == QLatin1String("asp") || lower == QLatin1String("php")
        || lower == QLatin1String("jsp");
}

// The buttons' pictures, drawn when first shown: the desktop's own where its
// theme has them, else a small drawing of what the button does.
class HtmlButtonPicture : public QIconEngine
{
public:
    explicit HtmlButtonPicture(QString key) : m_key(std::move(key)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QColor ink = mode == QIcon::Disabled ? QColor(160, 160, 160) : QColor(20, 20, 20);
        const QRectF r = QRectF(rect).adjusted(1, 1, -1, -1);
        const qreal line = r.height() / 5;
        QFont font = painter->font();
        font.setPixelSize(int(r.height() * 0.8));
        const auto glyph = [&](const QString &text, bool bold, bool italic, bool underline, const QRectF &in) {
            font.setBold(bold);
            font.setItalic(italic);
            font.setUnderline(underline);
            painter->setFont(font);
            painter->setPen(ink);
            painter->drawText(in, Qt::AlignCenter, text);
        };
        const auto lines = [&](qreal left, const QList<qreal> &widths, Qt::Alignment align) {
            painter->setPen(QPen(ink, 1.2));
            for (int i = 0; i < widths.size(); ++i) {
                const qreal y = r.top() + line * (i + 0.5) + 1;
                const qreal width = (r.right() - left) * widths[i];
                qreal x = left;
                if (align == Qt::AlignRight)
                    x = r.right() - width;
                else if (align == Qt::AlignHCenter)
                    x = left + ((r.right() - left) - width) / 2;
                painter->drawLine(QPointF(x, y), QPointF(x + width, y));
            }
        };
        if (m_key == QLatin1String("Bold"))
            glyph(QStringLiteral("B"), true, false, false, r);
        else if (m_key == QLatin1String("Italic"))
            glyph(QStringLiteral("I"), false, true, false, r);
        else if (m_key == QLatin1String("Underline"))
            glyph(QStringLiteral("U"), false, false, true, r);
        else if (m_key == QLatin1String("Left"))
            lines(r.left(), {1, 0.6, 1, 0.6, 1}, Qt::AlignLeft);
        else if (m_key == QLatin1String("Center"))
            lines(r.left(), {1, 0.6, 1, 0.6, 1}, Qt::AlignHCenter);
        else if (m_key == QLatin1String("Right"))
            lines(r.left(), {1, 0.6, 1, 0.6, 1}, Qt::AlignRight);
        else if (m_key == QLatin1String("Numbered") || m_key == QLatin1String("Bulleted")) {
            const qreal left = r.left() + r.width() * 0.4;
            lines(left, {1, 0, 1, 0, 1}, Qt::AlignLeft);
            painter->setBrush(ink);
            for (int i = 0; i < 3; ++i) {
                const QRectF mark(r.left(), r.top() + line * 2 * i, r.width() * 0.35, line * 1.4);
                if (m_key == QLatin1String("Bulleted"))
                    painter->drawEllipse(mark.center(), 1.5, 1.5);
                else {
                    font.setPixelSize(int(line * 1.8));
                    glyph(QString::number(i + 1), false, false, false, mark);
                }
            }
        } else if (m_key == QLatin1String("Indent") || m_key == QLatin1String("Outdent")) {
            const qreal left = r.left() + r.width() * 0.45;
            lines(r.left(), {1, 0, 0, 0, 1}, Qt::AlignLeft);
            lines(left, {0, 1, 1, 1, 0}, Qt::AlignLeft);
            const qreal mid = r.center().y(), w = r.width() * 0.3, h = line;
            QPolygonF arrow;
            if (m_key == QLatin1String("Indent"))
                arrow << QPointF(r.left(), mid - h) << QPointF(r.left() + w, mid) << QPointF(r.left(), mid + h);
            else
                arrow << QPointF(r.left() + w, mid - h) << QPointF(r.left(), mid) << QPointF(r.left() + w, mid + h);
            painter->setBrush(ink);
            painter->setPen(Qt::NoPen);
            painter->drawPolygon(arrow);
        } else if (m_key == QLatin1String("Color") || m_key == QLatin1String("BgColor")) {
            const QRectF bar(r.left(), r.bottom() - line, r.width(), line);
            if (m_key == QLatin1String("BgColor"))
                painter->fillRect(r.adjusted(0, 0, 0, -line), mode == QIcon::Disabled ? QColor(230, 230, 200)
                                                                                      : QColor(255, 240, 120));
            glyph(QStringLiteral("A"), true, false, false, r.adjusted(0, -1, 0, -line));
            painter->fillRect(bar, mode == QIcon::Disabled ? QColor(190, 160, 160) : QColor(220, 0, 0));
        }
        painter->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }
    QIconEngine *clone() const override { return new HtmlButtonPicture(m_key); }
    QString key() const override { return QStringLiteral("HtmlButtonPicture"); }

private:
    QString m_key;
};

QIcon htmlButtonPicture(const QString &key)
{
    static const QHash<QString, QString> themed = {
        {"Bold", "format-text-bold"}, {"Italic", "format-text-italic"}, {"Underline", "format-text-underline"},
        {"Numbered", "format-list-ordered"}, {"Bulleted", "format-list-unordered"},
        {"Outdent", "format-indent-less"}, {"Indent", "format-indent-more"}, {"Left", "format-justify-left"},
        {"Center", "format-justify-center"}, {"Right", "format-justify-right"},
    };
    const QString name = themed.value(key);
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QIcon(new HtmlButtonPicture(key));
}

// A query that may fail leaves the status of the one before it: the rule
// for a pass over several commands.
int keepStatus(std::optional<int> answer, int previous) { return answer ? *answer : previous; }

} // namespace

// --- building and the start-up set-up ---

QToolBar *frmMain::htmlToolbar(bool build)
{
    if (build && !cmbStyle) {
        buildHtmlToolbar();
        fillHtmlCombos();
    }
    return tbMain;
}

void frmMain::buildHtmlToolbar()
{
    tbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto combo = [this](const char *name, int widthTwips, bool editable) {
        auto *box = new QComboBox(tbMain);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(editable);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setFixedWidth(widthTwips / kTwipsPerPixel);
        box->setFocusPolicy(Qt::ClickFocus);
        tbMain->addWidget(box);
        return box;
    };
    cmbStyle = combo("cmbStyle", 1485, false);
    FontCombo = combo("FontCombo", 1800, true);
    FontSizeCombo = combo("FontSizeCombo", 615, true);
    connect(cmbStyle, &QComboBox::activated, this, &frmMain::cmbStyle_Click);
    connect(FontCombo, &QComboBox::activated, this, &frmMain::FontCombo_Click);
    connect(FontSizeCombo, &QComboBox::activated, this, &frmMain::FontSizeCombo_Click);

    for (const auto &button : htmlButtons()) {
        const QString key = QString::fromLatin1(button.key);
        QAction *action = tbMain->addAction(htmlButtonPicture(key), key);
        action->setObjectName(QStringLiteral("tbMain_") + key);
        action->setData(key);
        action->setToolTip(QString::fromLatin1(button.toolTip));
        action->setCheckable(true); // shown pressed while the selection has it
        connect(action, &QAction::triggered, this, [this, key] { tbMain_ButtonClick(key); });
    }
}

void frmMain::followCodeViewFocus()
{
    // The code editor that holds the keyboard in an HTML document keeps the
    // buttons on (its document turns them on as it takes the keyboard).
    // Checked once the events in hand are done: a document's activation may
    // come after its editor took the keyboard, and must not leave them off.
    if (m_codeViewCheckQueued)
        return;
    m_codeViewCheckQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_codeViewCheckQueued = false;
        frmDoc *doc = ActiveDocument();
        if (doc && QApplication::focusWidget() == doc->rt && doc->ViewMode == 0 && isHtmlLike(doc->rt->language()))
            EnableAllHtmlButtons();
    }, Qt::QueuedConnection);
}

void frmMain::Inithtml()
{
    for (int i = 0; i < pellor::mainwindow::kFormatItems; ++i) {
        if (QAction *item = formatItem(i)) {
            item->setCheckable(true); // the current block format is checked
            item->setVisible(!item->text().isEmpty());
        }
    }
    fillHtmlCombos();
}

void frmMain::fillHtmlCombos()
{
    if (!cmbStyle)
        return;
    pellor::documents::FillFontCombo(FontCombo);
    if (FontCombo->count() > 0)
        FontCombo->setCurrentIndex(0);
    FontSizeCombo->clear();
    for (const char *size : pellor::mainwindow::FontSizes)
        FontSizeCombo->addItem(QString::fromLatin1(size));
    FontSizeCombo->setCurrentIndex(0);
    DisableToolbar();
    // The block formats as the Format menu names them (a design view that
    // loaded meanwhile may have named them afresh).
    cmbStyle->clear();
    for (int i = 0; i < pellor::mainwindow::kFormatItems; ++i)
        if (QAction *item = formatItem(i))
            cmbStyle->addItem(QString(item->text()).remove(u'&'));
}

void frmMain::DisableToolbar()
{
    if (!cmbStyle)
        return;
    cmbStyle->setEnabled(false);
    FontCombo->setEditText(QString());
    FontCombo->setEnabled(false);
    FontSizeCombo->setEditText(QString());
    FontSizeCombo->setEnabled(false);
    for (const auto &button : htmlButtons())
        if (QAction *action = htmlButton(QString::fromLatin1(button.key)))
            action->setEnabled(false);
    followCodeViewFocus();
}

void frmMain::EnableAllHtmlButtons()
{
    for (const auto &button : htmlButtons()) {
        if (QAction *action = htmlButton(QString::fromLatin1(button.key))) {
            action->setEnabled(true);
            action->setChecked(false);
        }
    }
}

QAction *frmMain::htmlButton(const QString &key) const
{
    return tbMain ? tbMain->findChild<QAction *>(QStringLiteral("tbMain_") + key, Qt::FindDirectChildrenOnly) : nullptr;
}

// --- the active document's design control ---

DesignEdit *frmMain::activeDesign() const
{
    frmDoc *doc = ActiveDocument();
    if (!doc)
        return nullptr;
    return designControlOf ? designControlOf(doc) : doc->designControl();
}

std::optional<int> frmMain::designQuery(int command) const
{
    const DesignEdit *design = activeDesign();
    if (!design)
        return std::nullopt;
    return design->QueryStatus(command);
}

QVariant frmMain::designRun(int command, int option, const QVariant &input)
{
    DesignEdit *design = activeDesign();
    return design ? design->ExecCommand(command, option, input) : QVariant();
}

void frmMain::CheckState(QAction *Object, int Command)
{
    if (!Object)
        return;
    Object->setEnabled(pellor::mainwindow::statusAvailable(designQuery(Command).value_or(2)));
}

void frmMain::EnableByCommandStatus(QAction *item, int command)
{
    if (!item || command == 0)
        return;
    if (const std::optional<int> status = designQuery(command))
        item->setEnabled(*status > 2);
}

void frmMain::UpdateFontCombos()
{
    if (!FontCombo)
        return;
    int s = designQuery(dc::GetFontName).value_or(0);
    if (s == 3 || s == 7) {
        FontCombo->setEditText(designRun(dc::GetFontName, OptionDontPrompt).toString());
        FontCombo->setEnabled(true);
    } else {
        FontCombo->setEditText(QString());
        FontCombo->setEnabled(s == 11);
    }
    s = keepStatus(designQuery(dc::GetFontSize), s);
    if (s == 3 || s == 7) {
        const int n = designRun(dc::GetFontSize, OptionDontPrompt).toInt();
        FontSizeCombo->setEditText(n <= 0 ? QString() : QString::number(n));
        FontSizeCombo->setEnabled(true);
    } else {
        FontSizeCombo->setEditText(QString());
        FontSizeCombo->setEnabled(s == 11);
    }
}

void frmMain::Format_Click()
{
    if (cmbStyle)
        cmbStyle->setEnabled(true);
    const std::optional<int> s = designQuery(dc::GetBlockFmt);
    if (!s)
        return;
    if (*s >= 3) {
        const QString name = designRun(dc::GetBlockFmt, OptionDontPrompt).toString();
        for (int i = 0; i < pellor::mainwindow::kFormatItems; ++i) {
            QAction *item = formatItem(i);
            if (!item)
                continue;
            item->setEnabled(true);
            const bool current = item->text() == name;
            item->setChecked(current);
            // Only what the combo shows follows the caret: choosing the
            // format again would rewrite the block (and mark the page
            // edited) each time the caret moves.
            if (current && cmbStyle && cmbStyle->currentIndex() != i && i < cmbStyle->count()) {
                const QSignalBlocker quiet(cmbStyle);
                cmbStyle->setCurrentIndex(i);
            }
        }
    } else if (*s == 1) {
        if (cmbStyle)
            cmbStyle->setEnabled(false);
        for (int i = 0; i < pellor::mainwindow::kFormatItems; ++i) {
            if (QAction *item = formatItem(i)) {
                item->setEnabled(false);
                item->setChecked(false);
            }
        }
    }
}

// --- the design control's events ---

void frmMain::dhEdit_DisplayChanged()
{
    frmDoc *doc = ActiveDocument();
    const int mode = doc ? doc->ViewMode : 7;
    if (doc) {
        DesignEdit *design = activeDesign();
        // A document without a design control has nothing the control could
        // have changed: the event came from another document's control.
        if (design && design->IsDirty()) {
            doc->Changed = true;
            doc->DChanged = true;
            doc->SetCaption(true);
        }
    }
    if (mode != 1)
        return;

    int s = 0;
    for (const auto &button : htmlButtons()) {
        s = keepStatus(designQuery(button.command), s);
        if (QAction *action = htmlButton(QString::fromLatin1(button.key))) {
            action->setEnabled(pellor::mainwindow::statusAvailable(s));
            action->setChecked(pellor::mainwindow::statusLatched(s));
        }
    }
    UpdateFontCombos();
    s = keepStatus(designQuery(dc::GetBlockFmt), s);
    if (s >= 3) {
        const QString name = designRun(dc::GetBlockFmt, OptionDontPrompt).toString();
        if (QLabel *panel = statusPanel(1))
            panel->setText(name);
        Format_Click();
    }

    const struct { const char *name; int index; int command; } items[] = {
        {"undo", -1, dc::Undo}, {"redo", -1, dc::Redo}, {"Cut", -1, dc::Cut}, {"Copy", -1, dc::Copy},
        {"paste", -1, dc::Paste}, {"Delete", -1, dc::Delete}, {"selectall", -1, dc::SelectAll},
        {"FindHT", -1, dc::FindText}, {"InsertSub", 1, dc::Hyperlink}, {"mnuBold", -1, dc::Bold},
        {"mnuItalic", -1, dc::Italic}, {"mnuUnderline", -1, dc::Underline}, {"mnuFont", -1, dc::Font},
    };
    for (const auto &item : items)
        CheckState(menuItem(QString::fromLatin1(item.name), item.index), item.command);
    const struct { const char *key; int command; } buttons[] = {
        {"undo", dc::Undo}, {"redo", dc::Redo}, {"cut", dc::Cut}, {"copy", dc::Copy},
        {"paste", dc::Paste}, {"Delete", dc::Delete}, {"find", dc::FindText},
    };
    for (const auto &button : buttons)
        CheckState(standardToolbarButton(QString::fromLatin1(button.key)), button.command);
}

void frmMain::dhEdit_DocumentComplete()
{
    const QVariant answer = designRun(dc::GetBlockFmtNames, OptionDontPrompt);
    if (cmbStyle)
        cmbStyle->clear();
    if (answer.isValid()) {
        int n = 0;
        for (const QString &name : answer.toStringList()) {
            if (QAction *item = n < pellor::mainwindow::kFormatItems ? formatItem(n) : nullptr) {
                item->setText(name);
                item->setVisible(!name.isEmpty());
            }
            if (cmbStyle)
                cmbStyle->addItem(name);
            ++n;
        }
    }
    UpdateFontCombos();
    if (frmDoc *doc = ActiveDocument())
        doc->DHTMLEditInitialized = true;
}

void frmMain::dhEdit_ShowContextMenu(int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    const pellor::mainwindow::DesignContextMenu menu =
        pellor::mainwindow::buildContextMenu([this](int command) { return designQuery(command).value_or(0); });
    CtxAbsolute = menu.absolute;
    CtxIsAbsolute = menu.isAbsolute;
    CtxInTable = menu.inTable;
    CtxBaseCount = menu.baseCount;
    CtxAbsoluteCount = menu.absoluteCount;
    CtxTableCount = menu.tableCount;
    if (DesignEdit *design = activeDesign())
        design->SetContextMenu(menu.texts, menu.states);
}

void frmMain::dhEdit_ContextMenuAction(int itemIndex)
{
    pellor::mainwindow::DesignContextMenu shown;
    shown.absolute = CtxAbsolute;
    shown.isAbsolute = CtxIsAbsolute;
    shown.inTable = CtxInTable;
    shown.baseCount = CtxBaseCount;
    shown.absoluteCount = CtxAbsoluteCount;
    shown.tableCount = CtxTableCount;
    const pellor::mainwindow::DesignRun run = pellor::mainwindow::contextMenuRun(shown, itemIndex);
    if (run.command != 0)
        designRun(run.command, run.option);
}

// --- what the toolbar does ---

int frmMain::GetColor(const QVariant &DefColor, const QVariant &, const QVariant &)
{
    bool ok = false;
    const qlonglong given = DefColor.toLongLong(&ok);
    if (!ok || given < std::numeric_limits<qint32>::min() || given > std::numeric_limits<qint32>::max())
        return -1;
    const int colour = int(given);
    const QColor initial(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const std::optional<QColor> chosen =
        pellor::platform::PromptService::instance().color(initial, QStringLiteral("Select Color"));
    if (!chosen || !chosen->isValid())
        return -1;
    return chosen->red() | (chosen->green() << 8) | (chosen->blue() << 16);
}

void frmMain::tbMain_ButtonClick(const QString &key)
{
    frmDoc *doc = ActiveDocument();
    if (!doc)
        return;
    const int command = pellor::mainwindow::htmlButtonCommand(key);
    const bool colour = command == dc::SetForeColor || command == dc::SetBackColor;
    const int mode = doc->ViewMode;
    if (mode == 1) {
        DesignEdit *design = activeDesign();
        if (!design || command == 0)
            return;
        if (!colour) {
            design->ExecCommand(command, OptionDontPrompt);
            return;
        }
        // The dialog starts from the selection's own colour of that kind.
        const QVariant current =
            design->ExecCommand(command == dc::SetForeColor ? dc::GetForeColor : dc::GetBackColor, OptionDefault);
        const int k = GetColor(current.isValid() ? current : QVariant(0));
        if (k == -1)
            return;
        // The chosen colour may have taken the window from the page.
        if (DesignEdit *still = activeDesign())
            still->ExecCommand(command, OptionPrompt, k);
        return;
    }
    if (mode == 0) {
        const QString sel = doc->rt->SelText();
        QString html;
        if (colour) {
            const int k = GetColor(0);
            if (k == -1)
                return; // cancelled: the selection stays as it was
            html = pellor::mainwindow::ColorToHtml(k);
        }
        const pellor::mainwindow::CodeWrap wrap = pellor::mainwindow::codeViewWrap(key, sel, html);
        if (wrap.known)
            doc->rt->SetSelText(pellor::mainwindow::wrapSelection(wrap, doc->rt->SelText()));
        if (QAction *button = htmlButton(key))
            button->setChecked(false);
    }
    doc->DChanged = true;
    doc->SetCaption(true);
}

void frmMain::cmbStyle_Click(int index) { FormatSub_Click(index); }

void frmMain::FontCombo_Click(int index)
{
    const QString name = pellor::documents::FontNames.value(index);
    if (designQuery(dc::SetFontName).value_or(0) > 2)
        designRun(dc::SetFontName, OptionDontPrompt, name);
}

void frmMain::FontSizeCombo_Click(int index)
{
    if (index < 0)
        return;
    designRun(dc::SetFontSize, OptionDontPrompt, index + 1);
}
