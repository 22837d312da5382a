#include "panes/frmOutput.h"

#include "core/DeferredIcon.h"
#include "core/FittedColumns.h"
#include "core/modReg.h"
#include "panes/PicturesOnFirstShow.h"
#include "platform/text/modUtils.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>

namespace pellor::panes {

OutputLayout layoutOutputPane(const OutputLayoutInput &in)
{
    const int SW = in.innerWidth;
    const int SH = in.innerHeight;
    const int L = in.L, T = in.T, W = in.W, H = in.H;
    OutputLayout o;

    // The tab strip stays in one place whichever tab is chosen: a list's
    // toolbar pushes the views to the right, never the tabs under them.
    o.tabStrip = {L, T, SW - 10 - W, SH - H};
    const int viewsLeft = in.listToolbarShown ? L + in.toolbarWidth : L;

    // The height is taken from the box's top before it moves: the first layout
    // after load measures from the design top, later ones from T + 50.
    o.output = {viewsLeft + 60, T + 50, SW - viewsLeft - 200, SH - in.outputTop - 800};
    o.command = {o.output.left, o.output.top + o.output.height + 50, o.output.width - in.runWidth - 100,
                 in.commandHeight};
    o.run = {o.command.left + o.command.width + 50, o.command.top, in.runWidth, in.runHeight};
    // A list also covers the command line's band.
    o.lists = {o.output.left, o.output.top, o.output.width, o.output.height + 380};
    // The toolbars stand beside the lists, above the tabs.
    o.toolbars = {L, T, in.toolbarWidth, o.lists.top + o.lists.height - T};
    return o;
}

} // namespace pellor::panes

using namespace pellor::panes;
using pellor::platform::kTwipsPerPixel;

namespace {

constexpr int kToolbarWidthTwips = 330;
constexpr int kRunWidthTwips = 405;
constexpr int kRunHeightTwips = 300;
// The tab pictures are drawn at the small icon size (or larger).
constexpr int kTabPicture = 16;

int toPixels(int twips) { return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel; }

QTreeWidget *makeList(QWidget *parent, const char *name, const QStringList &columns, const QString &tip)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setToolTip(tip);
    pellor::KeepColumnsFitted(list);
    return list;
}

struct ToolbarButton
{
    const char *key; // "" for a separator
    const char *tip;
    QStyle::StandardPixmap picture;
};

QToolBar *makeToolbar(QWidget *parent, const char *name, const std::vector<ToolbarButton> &buttons)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setOrientation(Qt::Vertical);
    bar->setIconSize(QSize(16, 16));
    // The column is a picture wide: the buttons show their pictures, their
    // names go to the tool tips.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarButton &b : buttons) {
        if (!*b.key) {
            bar->addSeparator();
            continue;
        }
        QAction *a = bar->addAction(QString::fromLatin1(b.key));
        a->setObjectName(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromLatin1(b.tip));
        a->setProperty("standardPicture", int(b.picture));
    }
    // Most starts never show these lists.
    PicturesOnFirstShow::install(bar);
    // At least the design's width, wider where the style's buttons need it.
    bar->setFixedWidth(qMax(toPixels(kToolbarWidthTwips), bar->sizeHint().width()));
    return bar;
}

// What each list and its toolbar are made of, by frmOutput::ListKind.
struct ListDesign
{
    const char *name;
    std::vector<const char *> columns;
    const char *tip;
    const char *barName;
    std::vector<ToolbarButton> buttons;
};

const std::array<ListDesign, 3> &listDesigns()
{
    using SP = QStyle::StandardPixmap;
    static const char *listTip = " Double Click An Item To Edit. Click A Column To Sort. Right Click For Context Menu";
    static const ToolbarButton separator{"", "", SP::SP_CustomBase};
    static const std::array<ListDesign, 3> designs{{
        {"lstTodo",
         {"Task", "Status", "Progress", "Details", "Category", "Modified At"},
         listTip,
         "tbTasks",
         {{"new", "New Task", SP::SP_FileIcon}, separator, {"edit", "Open Task", SP::SP_FileDialogDetailedView},
          separator, {"del", "Delete Task", SP::SP_TrashIcon}}},
        {"lstNotes",
         {"Subject", "Category", "Notes", "Date"},
         listTip,
         "tbNotes",
         {{"new", "New Note", SP::SP_FileIcon}, separator, {"edit", "Open Note", SP::SP_FileDialogDetailedView},
          separator, {"del", "Delete Note", SP::SP_TrashIcon}}},
        {"lstRec",
         {"Filename", "Folder", "Last Changes"},
         " Double Click A File To Open.",
         "tbRec",
         {{"open", "Open Selected File", SP::SP_DialogOpenButton},
          {"rem", "Remove Selected File", SP::SP_DialogDiscardButton},
          {"remall", "Remove All Entries", SP::SP_DialogResetButton}}},
    }};
    return designs;
}

} // namespace

QTreeWidget *frmOutput::lstTodo() { return ensureList(ListTasks); }
QTreeWidget *frmOutput::lstNotes() { return ensureList(ListNotes); }
QTreeWidget *frmOutput::lstRec() { return ensureList(ListRecent); }
QToolBar *frmOutput::tbTasks() { return ensureToolbar(ListTasks); }
QToolBar *frmOutput::tbNotes() { return ensureToolbar(ListNotes); }
QToolBar *frmOutput::tbRec() { return ensureToolbar(ListRecent); }

QTreeWidget *frmOutput::ensureList(ListKind kind)
{
    ListPart &part = m_lists[kind];
    if (part.list)
        return part.list;
    const ListDesign &design = listDesigns()[kind];
    QStringList columns;
    for (const char *c : design.columns)
        columns << QString::fromLatin1(c);
    part.list = makeList(this, design.name, columns, QString::fromLatin1(design.tip));
    // Shown by its tab only, whether or not the pane shows yet.
    part.list->hide();
    wireList(kind);
    fillList(kind);
    if (kind != ListRecent)
        setListDetails(part.list, m_listDetails);
    if (m_layout) {
        place(part.list, m_layout->lists);
        if (QTreeWidget *recent = m_lists[ListRecent].list)
            recent->raise();
    }
    return part.list;
}

QToolBar *frmOutput::ensureToolbar(ListKind kind)
{
    ListPart &part = m_lists[kind];
    if (part.bar)
        return part.bar;
    const ListDesign &design = listDesigns()[kind];
    part.bar = makeToolbar(this, design.barName, design.buttons);
    part.bar->hide();
    static constexpr void (frmOutput::*handlers[])(const QString &) = {
        &frmOutput::tbTasks_ButtonClick, &frmOutput::tbNotes_ButtonClick, &frmOutput::tbRec_ButtonClick};
    const auto handler = handlers[kind];
    for (QAction *a : part.bar->actions()) {
        if (a->isSeparator())
            continue;
        connect(a, &QAction::triggered, this, [this, handler, key = a->objectName()] { (this->*handler)(key); });
    }
    if (m_layout)
        place(part.bar, m_layout->toolbars);
    return part.bar;
}

bool frmOutput::isNamedPart(const QString &name)
{
    if (name == QLatin1String("mnuView"))
        return true;
    for (const ListDesign &design : listDesigns())
        if (name == QLatin1String(design.name) || name == QLatin1String(design.barName))
            return true;
    return false;
}

QObject *frmOutput::namedPart(const QString &name)
{
    if (name.compare(QLatin1String("mnuView"), Qt::CaseInsensitive) == 0)
        return viewMenu();
    for (ListKind kind : {ListTasks, ListNotes, ListRecent}) {
        const ListDesign &design = listDesigns()[kind];
        if (name.compare(QLatin1String(design.name), Qt::CaseInsensitive) == 0)
            return ensureList(kind);
        if (name.compare(QLatin1String(design.barName), Qt::CaseInsensitive) == 0)
            return ensureToolbar(kind);
    }
    return nullptr;
}

frmOutput::frmOutput(QWidget *parent, AssistantHostOffer offerHost) : QWidget(parent), m_offerHost(std::move(offerHost))
{
    setObjectName(QStringLiteral("frmOutput"));
    setWindowTitle(QStringLiteral("Assistant Pane"));
    buildControls();
    Form_Load();
}

frmOutput::~frmOutput()
{
    // Changes not handed to the writer yet still reach the disk; the
    // writer's own end waits for them.
    writeChangedLists();
}

void frmOutput::buildControls()
{
    QStyle *st = style();

    tbMain = new QTabBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setShape(QTabBar::RoundedSouth);
    tbMain->setExpanding(false);
    tbMain->setDrawBase(true);
    const struct { const char *caption; const char *tip; QStyle::StandardPixmap icon; } tabs[] = {
        {"Output", "Output Window", QStyle::SP_ComputerIcon},
        {"Tasks", "Tasks Pane", QStyle::SP_DialogApplyButton},
        {"Notes", "Notes Pane", QStyle::SP_FileDialogContentsView},
        {"Recent", "Recent Files", QStyle::SP_FileDialogDetailedView},
    };
    // The style's pictures are read when the tabs are first drawn: reading
    // the first one loads every image format plug-in, which a start can do
    // without.
    const auto picture = [st](QStyle::StandardPixmap standard) {
        const QPointer<QStyle> style(st);
        return pellor::deferredIcon(
            [style, standard] { return style ? QIcon(style->standardPixmap(standard)) : QIcon(); }, kTabPicture);
    };
    {
        // The tabs are added before the view switch is connected: the load
        // applies the first view itself.
        const QSignalBlocker block(tbMain);
        for (const auto &t : tabs) {
            imgMain.append(picture(t.icon));
            const int i = tbMain->addTab(imgMain.last(), QString::fromLatin1(t.caption));
            tbMain->setTabToolTip(i, QString::fromLatin1(t.tip));
        }
    }
    imgMain.append(picture(QStyle::SP_FileDialogInfoView)); // an assistant's own picture
    connect(tbMain, &QTabBar::currentChanged, this, [this] { tbMain_Click(); });
    tbMain->installEventFilter(this);

    txtOp = new QPlainTextEdit(this);
    txtOp->setObjectName(QStringLiteral("txtOp"));
    txtOp->setReadOnly(true);
    txtOp->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtOp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtOp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The log grows for as long as the program runs: no undo history, and a
    // line limit that drops the oldest lines.
    txtOp->setUndoRedoEnabled(false);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(0);
    connect(&m_flushTimer, &QTimer::timeout, this, &frmOutput::flushOutput);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(8.25);
    txtOp->setFont(font);
    QPalette pal = txtOp->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    txtOp->setPalette(pal);

    txtCom = new QComboBox(this);
    txtCom->setObjectName(QStringLiteral("txtCom"));
    txtCom->setEditable(true);
    txtCom->setToolTip(QStringLiteral("You can execute console commands here.  eg: dir c:\\"));

    cmdRun = new QPushButton(QStringLiteral(">"), this);
    cmdRun->setObjectName(QStringLiteral("cmdRun"));
    cmdRun->setToolTip(QStringLiteral("Click here to run this command"));
    cmdRun->resize(toPixels(kRunWidthTwips), toPixels(kRunHeightTwips));
    // The history is the box's list; Enter runs the line instead of adding it.
    txtCom->setInsertPolicy(QComboBox::NoInsert);
    connect(txtCom->lineEdit(), &QLineEdit::returnPressed, this, &frmOutput::txtCom_Enter);
    connect(cmdRun, &QPushButton::clicked, this, &frmOutput::txtCom_Enter);

    picFocus = new QWidget(this);
    picFocus->setObjectName(QStringLiteral("picFocus"));
    picFocus->setFocusPolicy(Qt::StrongFocus);
    picFocus->setGeometry(0, 0, toPixels(30), toPixels(270));
    picFocus->installEventFilter(this);
    picFocus->lower();
}

QMenu *frmOutput::viewMenu()
{
    if (mnuView)
        return mnuView;
    mnuView = new QMenu(this);
    mnuView->setObjectName(QStringLiteral("mnuView"));

    const char *views[] = {"&Output", "&Tasks", "&Notes"};
    for (int i = 0; i < 3; ++i) {
        QAction *a = mnuView->addAction(QString::fromLatin1(views[i]));
        a->setObjectName(QStringLiteral("mnuV"));
        a->setProperty("index", i);
        connect(a, &QAction::triggered, this, [this, i] { mnuV_Click(i); });
        mnuV.push_back(a);
    }
    mnuBreak2 = mnuView->addSeparator();
    mnuBreak2->setObjectName(QStringLiteral("mnuBreak2"));

    mnuListView = mnuView->addMenu(QStringLiteral("&View"));
    mnuListView->setObjectName(QStringLiteral("mnuListView"));
    mnuDetails = mnuListView->addAction(QStringLiteral("&View Item Details"));
    mnuDetails->setObjectName(QStringLiteral("mnuDetails"));
    connect(mnuDetails, &QAction::triggered, this, [this] { mnuDetails_Click(); });
    mnuList = mnuListView->addAction(QStringLiteral("&View Item List"));
    mnuList->setObjectName(QStringLiteral("mnuList"));
    connect(mnuList, &QAction::triggered, this, [this] { mnuList_Click(); });

    mnuBreak = mnuView->addSeparator();
    mnuBreak->setObjectName(QStringLiteral("mnuBreak"));

    // The task and note entries belong to the lists' owner, who connects them.
    mnuSTasks = mnuView->addMenu(QStringLiteral("&Tasks"));
    mnuSTasks->setObjectName(QStringLiteral("mnuSTasks"));
    for (const char *c : {"&Add Task", "&Open && Edit Task", "&Delete Task"}) {
        QAction *a = mnuSTasks->addAction(QString::fromLatin1(c));
        a->setObjectName(QStringLiteral("mnuT"));
        a->setProperty("index", int(mnuT.size()));
        mnuT.push_back(a);
    }
    mnuSNotes = mnuView->addMenu(QStringLiteral("&Notes"));
    mnuSNotes->setObjectName(QStringLiteral("mnuSNotes"));
    for (const char *c : {"&Add Note", "&Open &&Edit Note", "&Delete Note"}) {
        QAction *a = mnuSNotes->addAction(QString::fromLatin1(c));
        a->setObjectName(QStringLiteral("mnuN"));
        a->setProperty("index", int(mnuN.size()));
        mnuN.push_back(a);
    }
    for (QAction *a : mnuT)
        connect(a, &QAction::triggered, this, [this, i = a->property("index").toInt()] { mnuT_Click(i); });
    for (QAction *a : mnuN)
        connect(a, &QAction::triggered, this, [this, i = a->property("index").toInt()] { mnuN_Click(i); });
    return mnuView;
}

void frmOutput::Form_Load()
{
    // The view of the tab the design selects.
    tbMain->setCurrentIndex(0);
    tbMain_Click();

    readLists();

    mLastAssistant = 0;
    LoadAssistantPlugs();

    // The start tab, once the assistant tabs exist: an assistant's tab can be it.
    const int start = readStartTabSetting();
    if (start >= 1 && start <= tabCount())
        selectTab(start);

    Form_Resize();
}

void frmOutput::Form_Activate()
{
    Form_Resize();
    UpdateColors();
}

void frmOutput::UpdateColors()
{
    const QString section = QStringLiteral("Console");
    auto number = [&section](const char *name, int def, bool *ok) {
        return VarToInt(GetInterfaceSetting(section, QString::fromLatin1(name), def), ok);
    };
    // Stored colours are Windows colour values, 0x00BBGGRR.
    auto colour = [](int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); };
    QPalette palette = txtOp->palette();
    bool ok = false;
    const int fore = number("0", 0, &ok);
    if (ok)
        palette.setColor(QPalette::Text, colour(fore));
    const int back = number("1", 16777215, &ok);
    if (ok)
        palette.setColor(QPalette::Base, colour(back));
    txtOp->setPalette(palette);
    txtCom->setPalette(palette);

    QFont font = txtOp->font();
    const QString name = GetInterfaceSetting(section, QStringLiteral("Font"), font.family()).toString();
    if (!name.isEmpty())
        font.setFamily(name);
    const bool bold = VarToBool(GetInterfaceSetting(section, QStringLiteral("Fontbold"), font.bold()), &ok);
    if (ok)
        font.setBold(bold);
    const double size = VarToDouble(GetInterfaceSetting(section, QStringLiteral("Fontsize"), 8), &ok);
    if (ok && size > 0)
        font.setPointSizeF(size); // a size of 9.5 stays 9.5
    txtOp->setFont(font);
    txtCom->setFont(font);
}

void frmOutput::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (execM)
        execM(QStringLiteral("assistant_pane"));
    saveLists();
    saveStartTabSetting(selectedTab());
    for (QObject *host : m_assistantHosts)
        delete host;
    m_assistantHosts.clear();
    for (QWidget *w : m_assistants)
        delete w;
    m_assistants.clear();
}

int frmOutput::selectedTab() const { return tbMain->currentIndex() + 1; }

int frmOutput::tabCount() const { return tbMain->count(); }

void frmOutput::selectTab(int tab)
{
    // The tab already selected keeps its view: nothing to apply again.
    if (tab < 1 || tab > tabCount() || tab == selectedTab())
        return;
    tbMain->setCurrentIndex(tab - 1);
}

void frmOutput::tbMain_Click()
{
    // Only the parts made so far can be showing.
    for (ListKind kind : {ListNotes, ListTasks, ListRecent})
        if (QToolBar *bar = m_lists[kind].bar)
            bar->hide();
    txtCom->hide();
    cmdRun->hide();
    for (const ListPart &part : m_lists)
        if (part.list)
            part.list->hide();
    txtOp->hide();
    for (QWidget *w : m_assistants)
        if (w)
            w->hide();

    switch (selectedTab()) {
    case TabOutput:
        txtOp->show();
        txtCom->show();
        cmdRun->show();
        break;
    case TabTasks:
        lstTodo()->show();
        tbTasks()->show();
        break;
    case TabNotes:
        lstNotes()->show();
        tbNotes()->show();
        break;
    case TabRecent:
        lstRec()->show();
        tbRec()->show();
        break;
    default: {
        const QString tag = tbMain->tabData(tbMain->currentIndex()).toString();
        bool numbered = false;
        const int number = QString(tag).remove(QLatin1Char('k')).toInt(&numbered);
        if (QWidget *w = numbered ? assistant(number) : nullptr) {
            w->show();
            w->raise();
        }
        break;
    }
    }
    Form_Resize();
}

int frmOutput::heightForOutputLines(int lines) const
{
    // The box's frame, document margins and horizontal scroll bar, then the
    // band Form_Resize keeps for the command line and the tabs.
    const int box = lines * txtOp->fontMetrics().lineSpacing() + 2 * txtOp->frameWidth() +
                    2 * int(txtOp->document()->documentMargin()) +
                    txtOp->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, txtOp);
    return box + toPixels(m_outputTopTwips + 800) + 2;
}

void frmOutput::Form_Resize()
{
    if (!tbMain)
        return;
    const QRect insets = panelInsets ? panelInsets() : QRect();

    OutputLayoutInput in;
    in.innerWidth = width() * kTwipsPerPixel;
    in.innerHeight = height() * kTwipsPerPixel;
    in.L = qint16(insets.x());
    in.T = qint16(insets.y());
    in.W = qint16(insets.width());
    in.H = qint16(insets.height());
    // The bars are equally wide; before one is made, none shows and the width
    // places nothing.
    const QToolBar *measured = nullptr;
    for (ListKind kind : {ListNotes, ListTasks, ListRecent}) {
        const QToolBar *bar = m_lists[kind].bar;
        in.listToolbarShown = in.listToolbarShown || (bar && !bar->isHidden());
        if (!measured)
            measured = bar;
    }
    in.toolbarWidth = measured ? measured->width() * kTwipsPerPixel : 0;
    in.outputTop = m_outputTopTwips;
    in.commandHeight = txtCom->height() * kTwipsPerPixel;
    in.runWidth = kRunWidthTwips;
    in.runHeight = kRunHeightTwips;
    const OutputLayout o = layoutOutputPane(in);
    m_layout = o;

    for (const ListPart &part : m_lists)
        if (part.bar)
            place(part.bar, o.toolbars);

    // The tab strip's area is the whole working area; its tabs run along the
    // bottom edge, in the band the lists leave free (a tall style's tabs are
    // cut rather than drawn over the views).
    const int stripBottom = toPixels(o.tabStrip.top + o.tabStrip.height);
    const int freeTop = qMax(toPixels(o.tabStrip.top), toPixels(o.lists.top + o.lists.height));
    const int tabTop = qMax(freeTop, stripBottom - tbMain->sizeHint().height());
    tbMain->setGeometry(toPixels(o.tabStrip.left), tabTop, qMax(0, toPixels(o.tabStrip.width)),
                        qMax(0, stripBottom - tabTop));

    place(txtOp, o.output);
    m_outputTopTwips = o.output.top;
    place(txtCom, o.command);
    place(cmdRun, o.run);
    for (const ListPart &part : m_lists)
        if (part.list)
            place(part.list, o.lists);
    for (QWidget *w : m_assistants)
        if (w)
            place(w, o.lists);
    if (QTreeWidget *recent = m_lists[ListRecent].list)
        recent->raise();
}

void frmOutput::place(QWidget *w, const TwipsRect &r)
{
    w->setGeometry(toPixels(r.left), toPixels(r.top), qMax(0, toPixels(r.width)), qMax(0, toPixels(r.height)));
}

void frmOutput::txtCom_Enter()
{
    const QString typed = pellor::TrimBlanks(txtCom->currentText());
    if (!consoleTyped || !consoleTyped(typed))
        return;
    // A line typed again moves to the top instead of standing twice.
    for (int i = txtCom->count() - 1; i >= 0; --i) {
        if (pellor::TrimBlanks(txtCom->itemText(i)) == typed)
            txtCom->removeItem(i);
    }
    txtCom->insertItem(0, typed);
    txtCom->setCurrentIndex(0);
    // The line shows the command again, selected: the next one typed replaces it.
    txtCom->lineEdit()->selectAll();
}

void frmOutput::ExecuteCommand(const QString &line)
{
    if (consoleRunner)
        consoleRunner(line);
}

void frmOutput::appendOutput(const QString &text)
{
    // Lines arriving in a burst are inserted together at the next turn of the
    // event loop: one insertion and one scroll per burst instead of per line.
    // A burst that never yields to the event loop is flushed every so many lines.
    m_pending += text;
    m_pendingLines += int(text.count(QLatin1Char('\n')));
    if (m_pendingLines >= kFlushLines)
        flushOutput();
    else if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void frmOutput::flushOutput()
{
    m_flushTimer.stop();
    if (m_pending.isEmpty())
        return;
    QTextDocument *doc = txtOp->document();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(m_pending);
    m_pending.clear();
    m_pendingLines = 0;

    // The oldest lines go in chunks: trimming a few lines on every insertion
    // costs more per line the fuller the box is.
    if (doc->blockCount() > kOutputLineLimit + kOutputLineLimit / 10) {
        QTextCursor oldest(doc);
        oldest.movePosition(QTextCursor::Start);
        oldest.setPosition(doc->findBlockByNumber(doc->blockCount() - kOutputLineLimit).position(),
                           QTextCursor::KeepAnchor);
        oldest.removeSelectedText();
    }
    txtOp->moveCursor(QTextCursor::End);
}

void frmOutput::clearOutput()
{
    m_flushTimer.stop();
    m_pending.clear();
    m_pendingLines = 0;
    txtOp->clear();
}

QString frmOutput::outputText()
{
    flushOutput();
    QString text = txtOp->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

int frmOutput::addAssistant(const QString &caption, QWidget *control)
{
    if (!control)
        return -1;
    control->setParent(this);
    control->hide();
    const int number = assistantCount();
    m_assistants.push_back(control);
    m_assistantHosts.resize(m_assistants.size());
    mLastAssistant = number;
    const QSignalBlocker block(tbMain);
    const int i = tbMain->addTab(imgMain.value(4), caption);
    tbMain->setTabData(i, QStringLiteral("k%1").arg(number));
    return number;
}

QWidget *frmOutput::assistant(int number) const
{
    if (number < 0 || number >= assistantCount())
        return nullptr;
    return m_assistants[size_t(number)];
}

QObject *frmOutput::assistantHost(int number) const
{
    if (number < 0 || number >= int(m_assistantHosts.size()))
        return nullptr;
    return m_assistantHosts[size_t(number)];
}

void frmOutput::mnuV_Click(int index) { selectTab(index + 1); }

void frmOutput::setListDetails(QTreeWidget *list, bool details)
{
    // A list view's plain list mode: the first column alone, without headers.
    list->setHeaderHidden(!details);
    for (int c = 1; c < list->columnCount(); ++c)
        list->setColumnHidden(c, !details);
}

void frmOutput::mnuDetails_Click()
{
    m_listDetails = true;
    for (ListKind kind : {ListTasks, ListNotes})
        if (QTreeWidget *list = m_lists[kind].list)
            setListDetails(list, true);
}

void frmOutput::mnuList_Click()
{
    m_listDetails = false;
    for (ListKind kind : {ListTasks, ListNotes})
        if (QTreeWidget *list = m_lists[kind].list)
            setListDetails(list, false);
}

void frmOutput::picFocus_GotFocus()
{
    if (!txtCom->isHidden())
        txtCom->setFocus(Qt::OtherFocusReason);
}

void frmOutput::tbMain_MouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    if (button != Qt::RightButton)
        return;
    viewMenu();
    mnuSTasks->menuAction()->setVisible(false);
    mnuSNotes->menuAction()->setVisible(false);
    mnuBreak->setVisible(false);
    mnuView->popup(globalPos);
}

void frmOutput::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmOutput::closeEvent(QCloseEvent *event)
{
    // The user cannot close the pane; the program closes it at exit.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

bool frmOutput::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && isWindow())
        Form_Activate();
    return QWidget::event(event);
}

bool frmOutput::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (const ListPart &part : m_lists) {
            QTreeWidget *list = part.list;
            if (list && watched == list->viewport()) {
                // After the view has selected the row under the pointer.
                QTimer::singleShot(0, this, [this, list] { listDoubleClick(list); });
                break;
            }
        }
    }
    if (event->type() == QEvent::KeyPress && watched == m_lists[ListRecent].list) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The row the keyboard is on, as a double click opens the row under the pointer.
            if (QTreeWidgetItem *row = m_lists[ListRecent].list->currentItem())
                row->setSelected(true);
            openSelectedRecent();
            return true;
        }
    }
    if (watched == picFocus && event->type() == QEvent::FocusIn)
        picFocus_GotFocus();
    else if (watched == tbMain && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        tbMain_MouseDown(me->button(), me->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

int frmOutput::readStartTabSetting()
{
    bool ok = false;
    const int tab = VarToInt(GetInterfaceSetting(QStringLiteral("outpanel"), QStringLiteral("Pane"), 1), &ok);
    return ok ? tab : 0;
}

void frmOutput::saveStartTabSetting(int tab)
{
    SaveInterfaceSetting(QStringLiteral("outpanel"), QStringLiteral("Pane"), tab);
}
