/*
 * Runs the pane from which the user inserts text blocks or starts scripts described by the "*.luk"
 * files of the lookup folder. Choosing a language in cmbTags makes LoadTagFiles() read the file
 * headers and give each matching file a tab. Selecting a tab makes LoadTags() fill lstTags from
 * that file, and a click on a row emits insertText or runScript. The same pass over the files
 * rebuilds m_insertItems, the lookup part of the Insert menu. While the box and the tabs are
 * refilled their signals are blocked, and the loading step is then called once by hand.
 */
#include "languages/frmLookup.h"

#include "core/PictureFile.h"
#include "core/modReg.h"
#include "languages/modLang.h"
#include "platform/Twips.h"
#include "platform/paths/AppPaths.h"
#include "platform/text/modUtils.h"
#include "platform/text/NameFilter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>
#include <cfenv>
#include <cmath>

using pellor::languages::LookupEntry;
using pellor::languages::LookupEntryKind;
using pellor::languages::LookupItem;
using pellor::languages::LookupMenuItem;
using pellor::platform::kTwipsPerPixel;

namespace {

constexpr int kIconSize = 16;

// The result is in whole pixels; a fraction is dropped.
int px(int twips) { return twips / kTwipsPerPixel; }

// The 16 colours a tag file's "color" picks from.
const QColor kPalette[16] = {
    {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
    {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
};

// A picture a tag file names: an ordinary local file only. Anything else
// (an address, a device or pipe that would block the read) is not loaded.
QPixmap loadLocalPicture(const QString &path)
{
    // A leading ":" is Qt's prefix for resources built into the program, which QFileInfo would
    // accept as files. Refused paths give a null pixmap, which the callers test for.
    if (path.isEmpty() || path.contains(QLatin1String("://")) || path.startsWith(QLatin1Char(':')))
        return {};
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    // A relative path is resolved against the process's current directory.
    return pellor::readPictureFile(info.absoluteFilePath());
}

QString imagesFolder() { return pellor::platform::AppPaths::lookupFolder() + QStringLiteral("images"); }

} // namespace

namespace pellor::languages {

// The picture is drawn first, so that the rows painted by the base class lie on top of it. Values
// 0 to 3 put it in a corner, 4 in the centre, and 5, the default, tiles it.
void LookupList::paintEvent(QPaintEvent *event)
{
    if (!m_picture.isNull()) {
        // The painter has to be gone before the base class opens its own on the viewport; the end
        // of this block destroys it.
        QPainter painter(viewport());
        const QRect area = viewport()->rect();
        const QSize size = m_picture.size();
        switch (m_align) {
        case 0: painter.drawPixmap(area.topLeft(), m_picture); break;
        // QRect::right() is the last column inside the area, hence the + 1. In a viewport 200
        // wide, right() is 199, and a picture 50 wide starts at 199 - 50 + 1 = 150 and ends flush
        // at 199.
        case 1: painter.drawPixmap(area.right() - size.width() + 1, area.top(), m_picture); break;
        case 2: painter.drawPixmap(area.left(), area.bottom() - size.height() + 1, m_picture); break;
        case 3:
            painter.drawPixmap(area.right() - size.width() + 1, area.bottom() - size.height() + 1, m_picture);
            break;
        case 4:
            painter.drawPixmap(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, m_picture);
            break;
        default: painter.drawTiledPixmap(area, m_picture); break;
        }
    }
    QTreeWidget::paintEvent(event);
}

} // namespace pellor::languages

frmLookup::frmLookup(QWidget *parent) : pellor::DockedPane(parent)
{
    setObjectName(QStringLiteral("frmLookup"));
    setWindowTitle(QStringLiteral("Lookup"));

    picTag = new QWidget(this);
    picTag->setObjectName(QStringLiteral("picTag"));

    cmbTags = new QComboBox(picTag);
    cmbTags->setObjectName(QStringLiteral("cmbTags"));
    cmbTags->setEditable(false);
    cmbTags->setMinimumContentsLength(6);
    cmbTags->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    tb = new QToolBar(picTag);
    tb->setObjectName(QStringLiteral("tb"));
    tb->setIconSize(QSize(kIconSize, kIconSize));
    tbAuto = tb->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QString());
    tbAuto->setObjectName(QStringLiteral("tbAuto"));
    tbAuto->setToolTip(QStringLiteral("Automatically Change Lookup Toolbox"));
    tbAuto->setCheckable(true);
    tbAuto->setChecked(true); // "Auto Change Lookup" is on at every start
    // triggered comes from the user's click and not from setChecked(), so setAutoLookupPressed()
    // can follow the program's state without sending autoLookupClicked back.
    connect(tbAuto, &QAction::triggered, this, [this] { emit autoLookupClicked(); });

    frMain = new QFrame(picTag);
    frMain->setObjectName(QStringLiteral("frMain"));
    frMain->setFrameShape(QFrame::HLine);
    frMain->setFrameShadow(QFrame::Sunken);

    tbFiles = new QTabBar(picTag);
    tbFiles->setObjectName(QStringLiteral("tbFiles"));
    tbFiles->setToolTip(QStringLiteral("Right Click For Toolbar List"));
    tbFiles->setExpanding(false);
    tbFiles->setUsesScrollButtons(true);
    tbFiles->setDrawBase(false);
    tbFiles->installEventFilter(this);
    connect(tbFiles, &QTabBar::currentChanged, this, [this] { tbFiles_Click(); });

    lstTags = new pellor::languages::LookupList(picTag);
    lstTags->setObjectName(QStringLiteral("lstTags"));
    lstTags->setColumnCount(2);
    lstTags->setHeaderHidden(true);
    lstTags->setRootIsDecorated(false);
    lstTags->setIndentation(0);
    lstTags->setColumnHidden(1, true); // the kind column: "s" for a script
    lstTags->setIconSize(QSize(kIconSize, kIconSize));
    lstTags->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTags->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstTags->setFocusPolicy(Qt::NoFocus); // a click leaves the keyboard with the document
    // Without mouse tracking itemEntered would come only while a button is held, and the selection
    // would not follow the pointer.
    lstTags->setMouseTracking(true);
    lstTags->setAutoFillBackground(true);
    lstTags->viewport()->setAutoFillBackground(true);
    // The text column fills the list; long entries are cut, never scrolled.
    lstTags->header()->setStretchLastSection(false);
    lstTags->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstTags->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row under the pointer is the selected one; over empty space the
    // selection stays.
    connect(lstTags, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *row) { lstTags->setCurrentItem(row); });
    connect(lstTags, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *row) { lstTags_Click(row); });

    lblBack = new QLabel(QStringLiteral("<No Entries>"), picTag);
    lblBack->setObjectName(QStringLiteral("lblBack"));
    lblBack->setAlignment(Qt::AlignCenter);
    // As plain text the angle brackets are shown and cannot be taken for a markup tag.
    lblBack->setTextFormat(Qt::PlainText);

    const QStyle *st = style();
    // The order is that of builtInKeys in addRow(), which uses one index for both: an empty slot
    // 0, then def, group and script.
    m_builtIn = {QIcon(), st->standardIcon(QStyle::SP_FileIcon), st->standardIcon(QStyle::SP_FileDialogContentsView),
                 st->standardIcon(QStyle::SP_MediaPlay)};
    // The list is never left empty: LoadTagFiles() reads its last item and LoadToMenu() writes to
    // item 0 without checking the size.
    m_insertItems = {LookupMenuItem{}};

    connect(cmbTags, &QComboBox::currentIndexChanged, this, [this] { cmbTags_Click(); });
    // Every reload of the language definitions loads the pane again.
    connect(&pellor::languages::LanguageEvents::instance(), &pellor::languages::LanguageEvents::languagesLoaded, this,
            &frmLookup::Form_Load);

    // Needs both cmbTags and lstTags to exist, since the list takes its font from the box.
    restoreListDefaults();
    showTabsOrLabel(false);
}

frmLookup::~frmLookup() = default;

void frmLookup::Form_Load()
{
    {
        // Clearing the box, like adding the first caption to it, changes the current index;
        // unblocked, each change would read all the tag files again.
        const QSignalBlocker quiet(cmbTags);
        cmbTags->clear();
    }
    int index = -1;
    {
        const QSignalBlocker quiet(cmbTags);
        const auto &menu = pellor::languages::LanguageMenu();
        // Starts at 1, so menu item 0 is left out; separators and empty captions are skipped as
        // well. Positions in the box therefore differ from positions in the menu.
        for (qsizetype i = 1; i < menu.size(); ++i) {
            const QString &caption = menu[i].caption;
            if (caption != QLatin1String("-") && !caption.isEmpty())
                cmbTags->addItem(caption);
        }
        if (cmbTags->count() > 0) {
            // The first language is the fallback, and HTML in any letter case is preferred to it.
            index = 0;
            for (int i = 0; i < cmbTags->count(); ++i)
                if (cmbTags->itemText(i).compare(QLatin1String("HTML"), Qt::CaseInsensitive) == 0) {
                    index = i;
                    break;
                }
        }
        // The setting is a position in the box, as Form_Unload() writes it. With no stored value
        // the default passed in comes back and changes nothing. With 5 languages a stored 7 is out
        // of range, and HTML or the first language stays chosen.
        const int stored = int(pellor::languages::LookupNumber(
            ::GetInterfaceSetting(QStringLiteral("Lookup"), QStringLiteral("Pane"), index).toString()));
        if (stored >= 0 && stored < cmbTags->count())
            index = stored; // an index out of range leaves the choice as it was
        cmbTags->setCurrentIndex(index);
    }
    // A chosen language loads its tag files; with none the files are read
    // for the empty language.
    if (index >= 0)
        cmbTags_Click();
    else
        LoadTagFiles();
    Form_Resize();
}

void frmLookup::Form_Unload()
{
    // The command and the saved choice go out once, however often the pane is unloaded. With no
    // languages the saved index is -1, which Form_Load() ignores.
    if (m_unloaded)
        return;
    m_unloaded = true;
    emit commandRequested(QStringLiteral("lookup_toolbox"));
    ::SaveInterfaceSetting(QStringLiteral("Lookup"), QStringLiteral("Pane"), cmbTags->currentIndex());
}

void frmLookup::closeEvent(QCloseEvent *event)
{
    // The user cannot close the pane; the program closes it at exit.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

bool frmLookup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tbFiles && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            emit tabsMenuRequested(mouse->globalPosition().toPoint());
            // The press is consumed here, so neither the tab bar nor the pane handles it as well.
            return true;
        }
    }
    return pellor::DockedPane::eventFilter(watched, event);
}

bool frmLookup::GetCommand(const QString &file, const QStringList &Commands, QStringList &Results) const
{
    return pellor::languages::GetCommand(file, Commands, Results);
}

void frmLookup::selectLanguage(const QString &language) { pellor::SelectComboItem(cmbTags, language); }

QString frmLookup::language() const { return cmbTags->currentText(); }

void frmLookup::selectTab(int Index)
{
    if (Index < 0 || Index >= tbFiles->count())
        return;
    {
        // LoadTagFiles() leaves tab 0 current already, and setting it again would send no
        // currentChanged, so the list would stay empty. The signal is therefore blocked and the
        // handler called directly, which loads the tab once whether or not the index changes.
        const QSignalBlocker quiet(tbFiles);
        tbFiles->setCurrentIndex(Index);
    }
    tbFiles_Click();
}

void frmLookup::setAutoLookupPressed(bool pressed) { tbAuto->setChecked(pressed); }

bool frmLookup::autoLookupPressed() const { return tbAuto->isChecked(); }

QStringList frmLookup::tabCaptions() const
{
    QStringList captions;
    for (int i = 0; i < tbFiles->count(); ++i)
        captions << tbFiles->tabText(i);
    return captions;
}

QStringList frmLookup::imageKeys() const
{
    // The built-in keys come first, then the open file's icons in the order they were loaded,
    // which m_iconOrder keeps.
    return QStringList{QStringLiteral("def"), QStringLiteral("group"), QStringLiteral("script")} + m_iconOrder;
}

// value() gives a null icon for an index outside the list.
QIcon frmLookup::builtInImage(int index) const { return m_builtIn.value(index); }

void frmLookup::cmbTags_Click()
{
    // This leaves lstTags empty even when it finds tabs; selectTab() then fills it from the first
    // one.
    LoadTagFiles();
    if (tbFiles->count() > 0)
        selectTab(0);
}

void frmLookup::tbFiles_Click()
{
    const int index = tbFiles->currentIndex();
    if (index < 0)
        return;
    // The tab carries the full path of its file, so tabs can stand in an order other than that of
    // the files.
    LoadTags(tbFiles->tabData(index).toString());
}

void frmLookup::LoadTagFiles()
{
    // The Insert menu's lookup part starts over: the placeholder only.
    m_insertItems = {LookupMenuItem{}};
    m_insertPlaceholderUsed = false;
    // Index of the last slot of m_insertItems in use. LoadToMenu() takes it by reference and moves
    // it on, so that each file's blocks follow those of the file before.
    int counter = 0;

    {
        const QSignalBlocker quiet(tbFiles);
        while (tbFiles->count() > 0)
            tbFiles->removeTab(0);
    }
    lstTags->clear();

    const QString folder = pellor::platform::AppPaths::lookupFolder();
    const QStringList files = pellor::EntriesMatching(QDir(folder), {QStringLiteral("*.luk")},
                                                      QDir::Files | QDir::Hidden | QDir::System,
                                                      QDir::Name | QDir::IgnoreCase);
    const QString language = cmbTags->currentText();
    // Holds to the end of the method. The first tab added becomes current, and its currentChanged
    // would otherwise load a file while the bar is still being built.
    const QSignalBlocker quietTabs(tbFiles);
    for (const QString &fileName : files) {
        const QString path = folder + fileName;
        pellor::languages::LookupHeader header;
        if (!pellor::languages::ReadLookupHeader(path, header))
            continue; // a file that cannot be read gets no tab
        QString name = header.name;
        // The trimmed copy only decides whether the name is blank; a name with blanks around it
        // keeps them on the tab.
        if (pellor::TrimBlanks(name).isEmpty())
            name = pellor::StripLastPart(fileName, QStringLiteral("."));
        QString part;
        if (!pellor::languages::LookupLangMatches(header.lang, language, &part))
            continue;
        // Only the HTML tag files fill the Insert menu, and only for the
        // language html itself: "all" is no HTML file.
        if (part.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0)
            LoadToMenu(path, counter);
        // "high" puts the tab in front, so the last such file read comes first.
        const int at = header.pref == QLatin1String("high") ? tbFiles->insertTab(0, name) : tbFiles->addTab(name);
        tbFiles->setTabData(at, path);
        tbFiles->setTabToolTip(at, header.desc);
    }
    // The current index moves along with its tab when others are inserted before it. Reading A,
    // then B and C with "high", gives C, B, A with A still current at 2, so the first tab is
    // chosen explicitly.
    if (tbFiles->count() > 0)
        tbFiles->setCurrentIndex(0);
    showTabsOrLabel(tbFiles->count() > 0);

    // A separator with no block after it is not shown.
    if (m_insertItems.last().caption == QLatin1String("-"))
        m_insertItems.last().visible = false;
    // Sent last, when the items and their visibility are final.
    emit menusChanged();
}

// The list and the label occupy the same part of the pane, so one of them is shown at a time.
void frmLookup::showTabsOrLabel(bool any)
{
    lstTags->setEnabled(any);
    lstTags->setVisible(any);
    frMain->setVisible(any);
    lblBack->setVisible(!any);
}

void frmLookup::LoadToMenu(const QString &txtFile, int &I)
{
    QList<pellor::languages::LookupBlock> blocks;
    if (!pellor::languages::ReadLookupBlocks(txtFile, blocks)) {
        m_insertItems[0].visible = false;
        return;
    }
    // Writes one slot, first growing the list with default items until that slot exists.
    const auto put = [this](int index, const LookupMenuItem &item) {
        while (m_insertItems.size() <= index)
            m_insertItems.append(LookupMenuItem{});
        m_insertItems[index] = item;
    };
    // The first file of a rebuild puts its separator in the placeholder.
    if (!m_insertPlaceholderUsed) {
        m_insertPlaceholderUsed = true;
        put(0, {QStringLiteral("-"), QString(), true});
    } else {
        put(++I, {QStringLiteral("-"), QString(), true});
    }
    for (const auto &block : blocks)
        put(++I, {block.caption, block.text, true});
}

// Undoes what applySetting() changed for the file shown before, so that a file which sets nothing
// gets the plain look: the box's font without bold, the button colour, no picture and no sorting.
void frmLookup::restoreListDefaults()
{
    QFont font = cmbTags->font();
    font.setBold(false);
    lstTags->setFont(font);
    QPalette palette = lstTags->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    lstTags->setPalette(palette);
    lstTags->setPicture(QPixmap());
    lstTags->setPictureAlignment(5);
    m_sorted = false;
}

void frmLookup::LoadTags(const QString &txtFile)
{
    // The rows go first; the defaults have to be back before the new file's settings are applied
    // on top of them.
    lstTags->clear();
    restoreListDefaults();
    // Only the built-in pictures outlive a fill.
    m_icons.clear();
    m_iconOrder.clear();

    QList<LookupItem> items;
    if (!pellor::languages::ReadLookupEntries(txtFile, imagesFolder(), items)) {
        // This row has an empty text and an empty kind, so a click on it emits nothing.
        auto *row = new QTreeWidgetItem(lstTags, {QStringLiteral("  <no entries>"), QString()});
        row->setData(0, TagRole, QString());
        return;
    }
    // Items take effect in list order. An icon has to come before the entries that name it, and a
    // bold entry copies the list's font as it stands at that moment.
    for (const LookupItem &item : items) {
        switch (item.type) {
        case LookupItem::Setting:
            applySetting(item.key, item.value);
            break;
        case LookupItem::Icon:
            // The first picture loaded under a key wins. One that failed is not recorded, so a
            // later item with the same key gets its try.
            if (!m_icons.contains(item.key)) {
                const QPixmap picture = loadLocalPicture(item.value);
                if (!picture.isNull()) { // an icon that cannot be loaded leaves the built-in picture
                    // The longer side becomes 16 pixels and the proportions stay: a picture of 32
                    // by 16 becomes 16 by 8.
                    m_icons.insert(item.key, QIcon(picture.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation)));
                    m_iconOrder.append(item.key);
                }
            }
            break;
        case LookupItem::Entry:
            addRow(item.entry);
            break;
        }
    }
}

// Keys are matched exactly, in lower case. An unknown key or a value outside its range changes
// nothing.
void frmLookup::applySetting(const QString &key, const QString &value)
{
    using pellor::languages::LookupNumber;
    if (key == QLatin1String("picture")) {
        const QPixmap picture = loadLocalPicture(QString(value).replace(QLatin1Char('\\'), QLatin1Char('/')));
        if (!picture.isNull())
            lstTags->setPicture(picture);
    } else if (key == QLatin1String("picalign")) {
        const double align = LookupNumber(value);
        // The range is checked before the fraction is cut: 2.7 gives 2, while 5.5 is refused.
        if (align >= 0 && align <= 5)
            lstTags->setPictureAlignment(int(align));
    } else if (key == QLatin1String("fontname")) {
        if (!value.isEmpty()) {
            QFont font = lstTags->font();
            font.setFamily(value);
            lstTags->setFont(font);
        }
    } else if (key == QLatin1String("fontsize")) {
        const double size = LookupNumber(value);
        if (size > 0 && size < 500) {
            QFont font = lstTags->font();
            font.setPointSizeF(size);
            lstTags->setFont(font);
        }
    } else if (key == QLatin1String("color")) {
        // Halves go to the even neighbour.
        const int previous = std::fegetround();
        // nearbyint() follows the thread's rounding mode, so the mode is set for this one call and
        // then put back for the rest of the program. 2.5 gives 2, 3.5 gives 4, and 15.5 gives 16,
        // which the range check refuses.
        std::fesetround(FE_TONEAREST);
        const double colour = std::nearbyint(LookupNumber(value));
        std::fesetround(previous);
        if (colour >= 0 && colour <= 15) {
            QPalette palette = lstTags->palette();
            palette.setColor(QPalette::Base, kPalette[int(colour)]);
            lstTags->setPalette(palette);
        }
    } else if (key == QLatin1String("fontbold")) {
        QFont font = lstTags->font();
        font.setBold(LookupNumber(value) != 0);
        lstTags->setFont(font);
    } else if (key == QLatin1String("sorted")) {
        // Only the word "true", in any case, turns sorting on. Rows already present are sorted
        // once at that change; placeRow() keeps the order for those that follow.
        const bool sorted = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        if (sorted && !m_sorted)
            sortRows();
        m_sorted = sorted; // turning it off leaves the rows where they are
    }
}

void frmLookup::addRow(const LookupEntry &entry)
{
    static const char *const builtInKeys[] = {"", "def", "group", "script"};
    const int builtIn = entry.kind == LookupEntryKind::Script ? ImageScript
                      : entry.kind == LookupEntryKind::Block  ? ImageGroup
                                                              : ImageDef;
    // A key whose picture was not loaded counts as no key, and the row falls back to the picture
    // of its kind.
    const bool own = !entry.iconKey.isEmpty() && m_icons.contains(entry.iconKey);

    // Created without a parent, so that placeRow() decides the position; the tree takes ownership
    // there. The hidden second column is both the sort key and what lstTags_Click() tells a script
    // by.
    auto *row = new QTreeWidgetItem(QStringList{entry.display, entry.kind == LookupEntryKind::Script ? QStringLiteral("s") : QString()});
    row->setIcon(0, own ? m_icons.value(entry.iconKey) : m_builtIn[builtIn]);
    row->setData(0, ImageKeyRole, own ? entry.iconKey : QString::fromLatin1(builtInKeys[builtIn]));
    row->setData(0, TagRole, entry.payload);
    if (entry.bold) {
        QFont font = lstTags->font();
        font.setBold(true);
        row->setFont(0, font);
    }
    placeRow(row);
}

void frmLookup::placeRow(QTreeWidgetItem *row)
{
    // Sorted by kind: scripts after the rest, each kind in file order.
    if (m_sorted && row->text(1).isEmpty()) {
        for (int i = 0; i < lstTags->topLevelItemCount(); ++i)
            if (!lstTags->topLevelItem(i)->text(1).isEmpty()) {
                lstTags->insertTopLevelItem(i, row);
                return;
            }
    }
    lstTags->addTopLevelItem(row);
}

void frmLookup::sortRows()
{
    // Rows taken out of the tree belong to this list until they are added back.
    QList<QTreeWidgetItem *> rows;
    while (lstTags->topLevelItemCount() > 0)
        rows.append(lstTags->takeTopLevelItem(0));
    // An empty kind sorts before "s", and the stable sort keeps the order within a kind: a, script
    // x, b, script y becomes a, b, x, y.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) { return a->text(1) < b->text(1); });
    lstTags->addTopLevelItems(rows);
}

void frmLookup::lstTags_Click(QTreeWidgetItem *row)
{
    if (!row)
        return;
    const QString text = row->data(0, TagRole).toString();
    // A script is sent even when its text is empty, together with the name shown in its row.
    if (row->text(1) == QLatin1String("s")) {
        emit runScript(row->text(0), text);
        return;
    }
    // An empty text would only delete the document's selection.
    if (!text.isEmpty())
        emit insertText(text);
}

// The box and the tool bar share the top row, followed by the line, the tabs and the list, which
// takes the height that is left. Widths and heights that could go negative in a very small pane
// are held at 0: with the list starting at 60, a pane 400 high gives it 340 and one 50 high gives
// it 0.
void frmLookup::layoutContent(const QRect &area)
{
    picTag->setGeometry(area);
    const int width = area.width();
    const int height = area.height();
    const int bar = tb->sizeHint().width();
    const int comboHeight = cmbTags->sizeHint().height();

    cmbTags->setGeometry(0, 0, qMax(0, width - bar - px(100)), comboHeight);
    tb->setGeometry(qMax(0, width - bar - px(50)), 0, bar, qMax(comboHeight, tb->sizeHint().height()));
    // The taller of the box and the tool bar sets where the line starts, so neither is overlapped.
    const int lineTop = qMax(comboHeight, tb->sizeHint().height());
    frMain->setGeometry(0, lineTop, width, px(60));
    const int tabsTop = lineTop + px(60);
    tbFiles->setGeometry(0, tabsTop, width, tbFiles->sizeHint().height());
    const int listTop = tabsTop + tbFiles->sizeHint().height();
    lstTags->setGeometry(0, listTop, width, qMax(0, height - listTop));
    // The line shows again at the next rebuild that finds a tab.
    frMain->hide();
    lblBack->setGeometry(px(120), listTop + px(120), qMax(0, width - px(100) - px(120)), px(285));
}
