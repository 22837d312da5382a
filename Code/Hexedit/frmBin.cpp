#include "Code/Hexedit/frmBin.h"

#include "platform/prompt/Prompt.h"
#include "platform/savefile/RegularFile.h"
#include "platform/text/VisibleText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

using namespace pellor::platform;
using namespace veltobin;

namespace veltobin {

BinSurface::BinSurface(QWidget *parent, std::function<void(QPainter &)> paint) : QWidget(parent), m_paint(std::move(paint))
{
    setAutoFillBackground(true);
}

void BinSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_paint(painter);
}

void BinSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (onRelease)
        onRelease(event);
}

} // namespace veltobin

const QString frmBin::kCaption = QStringLiteral("Velto Binary Editor 1.0");
const QString frmBin::kTitle = QStringLiteral("Velto Binary Editor 1.1");

namespace {

const QString kOpenFilter = QStringLiteral("Binary Files |*.exe;*.dll;*.vxd;*.ocx;*.com;*.pif;*.dat|All Files |*.*");
const QString kFilesizePrefix = QStringLiteral("Filesize : ");

QPushButton *pictureButton(QWidget *parent, QStyle::StandardPixmap icon, const QString &tip)
{
    auto *button = new QPushButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    // Clicking a button takes the focus, so that the edit box hands over the
    // digits it holds first.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// The status panel with the loaded file's path: its text stays whole for
// whoever reads it, and it is drawn shortened in the middle when the panel
// is narrower, so both ends of the path stay readable.
class PathPanel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect room = contentsRect();
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
    }
    QSize minimumSizeHint() const override { return {minimumWidth(), QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return minimumSizeHint(); }
};

} // namespace

frmBin::frmBin(QWidget *parent) : QMainWindow(parent)
{
    m_font = QFont(QStringLiteral("Monospace"));
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setPointSize(9);
    const QFontMetrics fm(m_font);
    CharWidth = fm.horizontalAdvance(QLatin1Char('X'));
    m_charHeight = fm.height();
    m_ascent = fm.ascent();
    HexRowHeight = fm.lineSpacing();
    HexCellWidth = 3 * CharWidth + 2;
    ChrCellWidth = CharWidth;

    buildWindow();
    buildMenus();
    qApp->installEventFilter(this);

    // The load step: an empty window waiting for a file.
    setWindowTitle(kCaption);
    txbSearch->clear();
    txbGoTo->clear();
    m_panels[3]->setText(kFilesizePrefix);
    m_panels[1]->setText(QStringLiteral("Hex : "));
    m_panels[2]->setText(QStringLiteral("Bin : "));
    txbEdit->hide();
    imgOverWriteOn->hide();
    imgOverwriteOff->hide();
    EnableFileCommands(false);
}

frmBin::~frmBin() { qApp->removeEventFilter(this); }

QString frmBin::StartFileFromArguments(const QStringList &arguments)
{
    const QString commandLine = arguments.join(QLatin1Char(' '));
    if (commandLine.trimmed().isEmpty())
        return QString();
    return QString(commandLine).remove(QLatin1Char('"'));
}

QString frmBin::panelText(int panel) const { return m_panels.at(size_t(panel - 1))->text(); }

bool frmBin::loaded() const { return !m_panels[0]->text().isEmpty(); }

// ---- the window ----

void frmBin::buildWindow()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(buildTopStrip());
    auto *middle = new QHBoxLayout;
    middle->addWidget(buildPanes());
    middle->addWidget(buildNavButtons());
    column->addLayout(middle);
    column->setSizeConstraint(QLayout::SetFixedSize);
    setCentralWidget(central);
    // The window keeps the size of its panes: a window manager offers
    // neither minimise nor maximise, only the title and the close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    // The path takes what the other panels leave and is shortened in its
    // middle; each other panel is as wide as the longest text it shows.
    m_panels[0] = new PathPanel(this);
    m_panels[0]->setMinimumWidth(120);
    statusBar()->addWidget(m_panels[0], 1);
    const QString longest[] = {QStringLiteral("Hex : 255"), QStringLiteral("Bin : 00000000"),
                               kFilesizePrefix + QStringLiteral("4294967295 Bytes "),
                               QStringLiteral("Searching... (Esc stops)")};
    for (size_t i = 1; i < m_panels.size(); ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setMinimumWidth(m_panels[i]->fontMetrics().horizontalAdvance(longest[i - 1]) + 4);
        statusBar()->addPermanentWidget(m_panels[i]);
    }
    statusBar()->setSizeGripEnabled(false);
    // The menu bar, the panes and the status row together set the window's
    // one size, so the status row gets its full height.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget *frmBin::buildTopStrip()
{
    auto *strip = new QWidget(this);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    cmdFileOpen = pictureButton(strip, QStyle::SP_DialogOpenButton, QStringLiteral("Open file"));
    cmdSave = pictureButton(strip, QStyle::SP_DialogSaveButton, QStringLiteral("Save"));
    cmdPrintPage = pictureButton(strip, QStyle::SP_FileDialogDetailedView, QStringLiteral("Print current page"));
    row->addWidget(cmdFileOpen);
    row->addWidget(cmdSave);
    row->addWidget(cmdPrintPage);
    row->addSpacing(12);

    row->addWidget(new QLabel(QStringLiteral("Search For :"), strip));
    OptSearch[0] = new QRadioButton(QStringLiteral("Hex"), strip);
    OptSearch[1] = new QRadioButton(QStringLiteral("Chr"), strip);
    OptSearch[1]->setChecked(true);
    ckbCaseSensitive = new QCheckBox(QStringLiteral("Case"), strip);
    ckbCaseSensitive->setToolTip(QStringLiteral("Case sensitive"));
    ckbCaseSensitive->setChecked(true);
    txbSearch = new QLineEdit(strip);
    txbSearch->setFixedWidth(102);
    cmdSearchFromStart = pictureButton(strip, QStyle::SP_MediaSkipBackward, QStringLiteral("Search from start"));
    cmdSearchOrFindNext = pictureButton(strip, QStyle::SP_MediaSeekForward, QStringLiteral("Search / find next"));
    for (QWidget *w : {static_cast<QWidget *>(OptSearch[0]), static_cast<QWidget *>(OptSearch[1]),
                       static_cast<QWidget *>(ckbCaseSensitive), static_cast<QWidget *>(txbSearch),
                       static_cast<QWidget *>(cmdSearchFromStart), static_cast<QWidget *>(cmdSearchOrFindNext)})
        row->addWidget(w);
    row->addSpacing(12);

    row->addWidget(new QLabel(QStringLiteral("Go To :"), strip));
    txbGoTo = new QLineEdit(strip);
    txbGoTo->setFixedWidth(80);
    cmdGoTo = pictureButton(strip, QStyle::SP_ArrowRight, QStringLiteral("Go to"));
    row->addWidget(txbGoTo);
    row->addWidget(cmdGoTo);
    row->addSpacing(12);

    imgOverWriteOn = new QLabel(QStringLiteral("OVR"), strip);
    imgOverWriteOn->setToolTip(QStringLiteral("Overwrite On (Use popup menu to change)"));
    imgOverwriteOff = new QLabel(QStringLiteral("INS"), strip);
    imgOverwriteOff->setToolTip(QStringLiteral("Overwrite Off (Use popup menu to change)"));
    row->addWidget(imgOverWriteOn);
    row->addWidget(imgOverwriteOff);
    row->addStretch(1);

    connect(cmdFileOpen, &QPushButton::clicked, this, &frmBin::cmdFileOpen_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmBin::cmdSave_Click);
    connect(cmdPrintPage, &QPushButton::clicked, this, &frmBin::cmdPrintPage_Click);
    connect(OptSearch[0], &QRadioButton::clicked, this, [this] { optSearchClicked(0); });
    connect(OptSearch[1], &QRadioButton::clicked, this, [this] { optSearchClicked(1); });
    connect(cmdSearchFromStart, &QPushButton::clicked, this, &frmBin::cmdSearchFromStart_Click);
    connect(cmdSearchOrFindNext, &QPushButton::clicked, this, &frmBin::cmdSearchOrFindNext_Click);
    connect(cmdGoTo, &QPushButton::clicked, this, &frmBin::cmdGoTo_Click);
    return strip;
}

QWidget *frmBin::buildPanes()
{
    picContainer = new QWidget(this);
    const int gap = 6;
    const int labelHeight = m_charHeight + 6;
    const int offsetWidth = 13 * CharWidth;
    const int hexWidth = kRowBytes * HexCellWidth;
    const int paneHeight = kPageRows * HexRowHeight;
    const int chrWidth = kRowBytes * ChrCellWidth + 2;
    const int top = labelHeight + gap;
    const int hexLeft = offsetWidth + gap;
    const int chrLeft = hexLeft + hexWidth + 2 * gap;

    auto *lineLabel = new QLabel(QStringLiteral("Line  No :"), picContainer);
    lineLabel->setToolTip(QStringLiteral("File size"));
    lineLabel->setGeometry(0, 0, offsetWidth, labelHeight);
    auto *chrLabel = new QLabel(QStringLiteral("Character Display"), picContainer);
    chrLabel->setToolTip(QStringLiteral("File size"));
    chrLabel->setAlignment(Qt::AlignCenter);
    chrLabel->setGeometry(chrLeft - gap, 0, chrWidth + 2 * gap, labelHeight);

    picOffSet1 = new BinSurface(picContainer, [this](QPainter &p) { paintOffsets(p); });
    picOffSet1->setGeometry(0, top, offsetWidth, paneHeight);
    picOffset2 = new BinSurface(picContainer, [this](QPainter &p) { paintHeader(p); });
    picOffset2->setGeometry(hexLeft, 0, hexWidth, labelHeight);
    picHexDisp = new BinSurface(picContainer, [this](QPainter &p) { paintHex(p); });
    picHexDisp->setGeometry(hexLeft, top, hexWidth, paneHeight);
    picChrDisp = new BinSurface(picContainer, [this](QPainter &p) { paintChars(p); });
    picChrDisp->setGeometry(chrLeft, top, chrWidth, paneHeight);
    for (BinSurface *pane : {picHexDisp, picChrDisp}) {
        QPalette pal = pane->palette();
        pal.setColor(QPalette::Window, Qt::white);
        pane->setPalette(pal);
    }
    picHexDisp->setFocusPolicy(Qt::ClickFocus);
    picHexDisp->onRelease = [this](QMouseEvent *event) { hexPaneReleased(event); };
    picContainer->setFixedSize(chrLeft + chrWidth, top + paneHeight);

    txbEdit = new QLineEdit(picHexDisp);
    txbEdit->setMaxLength(2);
    txbEdit->setFrame(false);
    txbEdit->setFont(m_font);
    txbEdit->setTextMargins(0, 0, 0, 0);
    txbEdit->setContentsMargins(0, 0, 0, 0);
    QPalette pal = txbEdit->palette();
    pal.setColor(QPalette::Base, QColor(182, 180, 248));
    pal.setColor(QPalette::Text, Qt::black);
    txbEdit->setPalette(pal);
    txbEdit->setFixedSize(2 * CharWidth + 5, HexRowHeight);
    txbEdit->setContextMenuPolicy(Qt::NoContextMenu);
    connect(txbEdit, &QLineEdit::textEdited, this, [this] { DoUpdate(); });
    return picContainer;
}

QWidget *frmBin::buildNavButtons()
{
    auto *panel = new QWidget(this);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);
    cmdLeft = pictureButton(panel, QStyle::SP_ArrowLeft, QStringLiteral("Left one character"));
    cmdRight = pictureButton(panel, QStyle::SP_ArrowRight, QStringLiteral("Right one character"));
    cmdFirst = pictureButton(panel, QStyle::SP_MediaSkipBackward, QStringLiteral("First page"));
    cmdPgUp = pictureButton(panel, QStyle::SP_MediaSeekBackward, QStringLiteral("Page Up"));
    cmdUp = pictureButton(panel, QStyle::SP_ArrowUp, QStringLiteral("Up one character"));
    cmdDn = pictureButton(panel, QStyle::SP_ArrowDown, QStringLiteral("Down one character"));
    cmdPgDn = pictureButton(panel, QStyle::SP_MediaSeekForward, QStringLiteral("Page Down"));
    cmdLast = pictureButton(panel, QStyle::SP_MediaSkipForward, QStringLiteral("Last page"));
    const std::pair<QPushButton *, bool (PageState::*)()> buttons[] = {
        {cmdLeft, &PageState::left},   {cmdRight, &PageState::right},   {cmdFirst, &PageState::first},
        {cmdPgUp, &PageState::pageUp}, {cmdUp, &PageState::up},         {cmdDn, &PageState::down},
        {cmdPgDn, &PageState::pageDown}, {cmdLast, &PageState::last}};
    for (const auto &[button, command] : buttons) {
        col->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, command = command] { move(command, isCellMove(command)); });
    }
    col->addStretch(1);
    return panel;
}

void frmBin::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuOpen = file->addAction(QStringLiteral("&Open File"), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                              &frmBin::cmdFileOpen_Click);
    mnuSave = file->addAction(QStringLiteral("&Save File"), QKeySequence(Qt::CTRL | Qt::Key_S), this,
                              &frmBin::cmdSave_Click);
    file->addSeparator();
    mnuPrint = file->addAction(QStringLiteral("&Print Current Page"), QKeySequence(Qt::CTRL | Qt::Key_P), this,
                               &frmBin::cmdPrintPage_Click);
    file->addSeparator();
    mnuExit = file->addAction(QStringLiteral("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, &QWidget::close);

    mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    const std::pair<const char *, bool (PageState::*)()> items[] = {
        {"&One Position Up", &PageState::up},     {"&One Position Down", &PageState::down}, {nullptr, nullptr},
        {"&One Page Up", &PageState::pageUp},      {"&One Page Down", &PageState::pageDown}, {nullptr, nullptr},
        {"&Goto File Beginning", &PageState::first}, {"&Goto File End", &PageState::last}};
    for (const auto &[caption, command] : items) {
        if (!caption) {
            mnuEdit->addSeparator();
            continue;
        }
        mnuEdit->addAction(QString::fromLatin1(caption), this,
                           [this, command = command] { move(command, isCellMove(command)); });
    }

    mnuPopOverWrite = new QMenu(this);
    PopUpOverWrite = mnuPopOverWrite->addAction(QStringLiteral("Overwrite in edit"));
    PopUpOverWrite->setCheckable(true);
    PopUpOverWrite->setChecked(true);
    connect(PopUpOverWrite, &QAction::triggered, this, &frmBin::showOverwriteIndicator);
}

void frmBin::EnableFileCommands(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(cmdSave), static_cast<QWidget *>(cmdPrintPage),
                       static_cast<QWidget *>(cmdSearchOrFindNext), static_cast<QWidget *>(cmdSearchFromStart)})
        w->setEnabled(on);
    mnuSave->setEnabled(on);
    mnuPrint->setEnabled(on);
    mnuEdit->setEnabled(on);
}

// ---- open, save, close ----

void frmBin::ErrMsgProc(const QString &description)
{
    MsgBox(description, vbCritical | vbOKOnly, QStringLiteral("Error"));
}

bool frmBin::askSaveBeforeOpen()
{
    CommitCellEdit();
    if (!Modified)
        return true;
    const int answer = MsgBox(QStringLiteral("Byte(s) changed; Would you like to save your changes?"),
                              vbYesNoCancel | vbQuestion, kTitle);
    if (answer == vbCancel)
        return false;
    if (answer == vbYes) {
        cmdSave_Click();
        return !SavePending;
    }
    return true;
}

void frmBin::cmdFileOpen_Click()
{
    if (m_searching)
        return;
    QString path;
    if (StartFile.isEmpty()) {
        if (!askSaveBeforeOpen())
            return;
        FileDialogRequest request;
        request.filter = kOpenFilter;
        const QStringList chosen = PromptService::instance().openFileNames(request);
        if (chosen.isEmpty() || chosen.first().isEmpty())
            return;
        path = chosen.first();
        m_dialogFile = path;
    } else {
        path = StartFile;
        StartFile.clear();
    }

    // A folder, pipe or device is never read (a pipe would hold the window
    // until some program wrote to it); the file shown stays.
    if (const QString kind = pellor::platform::SpecialFileKind(path); !kind.isEmpty()) {
        ErrMsgProc(QStringLiteral("Unable to open ") + path + QStringLiteral(". ")
                   + pellor::platform::NotARegularFileReason(kind));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = FileData.load(path);
    QApplication::restoreOverrideCursor();
    if (error == FileBuffer::kEmptyFile) {
        // The file shown before, if any, stays exactly as it was.
        MsgBox(error, vbInformation, kTitle);
        return;
    }
    if (!error.isEmpty()) {
        resetToNoFile();
        ErrMsgProc(error);
        return;
    }

    m_panels[3]->setText(kFilesizePrefix + QString::number(FileData.size()) + QStringLiteral(" Bytes "));
    // A name's control and direction marks are shown, not obeyed: a name
    // with a right-to-left override would otherwise read backwards.
    m_panels[0]->setText(pellor::VisibleText(path));
    setWindowTitle(pellor::VisibleText(QFileInfo(path).fileName()) + QStringLiteral(" - Velto Binary Editor"));
    resetSearches();
    m_toldUnreadable = false;
    Page = PageState{FileData.size(), 1, kPageBytes, 0, 0};
    Page.repair();
    Modified = false;
    m_highlight = {};
    EnableFileCommands(true);
    txbEdit->show();
    showOverwriteIndicator();
    cmdLeft->setEnabled(true);
    cmdRight->setEnabled(true);
    m_panels[4]->setText(QStringLiteral("Edit Mode"));
    DrawPage();
}

void frmBin::resetToNoFile()
{
    FileData.clear();
    Page = PageState{};
    Modified = false;
    m_highlight = {};
    m_panels[3]->setText(kFilesizePrefix);
    m_panels[0]->clear();
    m_panels[1]->setText(QStringLiteral("Hex : "));
    m_panels[2]->setText(QStringLiteral("Bin : "));
    m_panels[4]->clear();
    setWindowTitle(kCaption);
    txbEdit->hide();
    imgOverWriteOn->hide();
    imgOverwriteOff->hide();
    EnableFileCommands(false);
    for (QWidget *pane : {picOffSet1, picOffset2, picHexDisp, picChrDisp})
        pane->update();
}

void frmBin::cmdSave_Click()
{
    if (!loaded() || m_searching)
        return;
    SavePending = true;
    // Digits typed into the box belong to the file the user saves.
    CommitCellEdit();
    FileDialogRequest request;
    request.fileName = m_panels[0]->text().trimmed();
    request.filter = QStringLiteral("(*.*)|*.*|");
    request.filterIndex = 1;
    request.overwritePrompt = true;
    const QString path = PromptService::instance().saveFileName(request);
    if (path.isEmpty())
        return;
    m_dialogFile = path;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = FileData.save(path);
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        ErrMsgProc(QStringLiteral("Unable to save the file. ") + error);
        return;
    }
    m_panels[0]->setText(QStringLiteral("  ") + path);
    picHexDisp->setFocus();
    Modified = false;
    SavePending = false;
    DrawPage();
}

void frmBin::closeEvent(QCloseEvent *event)
{
    if (m_searching) {
        // The search stops first; the close then runs again.
        m_cancelSearch = true;
        m_closeAfterSearch = true;
        event->ignore();
        return;
    }
    CommitCellEdit();
    if (!Modified) {
        event->accept();
        return;
    }
    const int answer = MsgBox(
        QStringLiteral("You have modified this file. Are you sure that you want to save these changes?\n\n"
                       "Warning: If you are not sure what you are doing, press No. Otherwise this binary file "
                       "may not execute properly"),
        vbYesNoCancel | vbQuestion, kCaption);
    if (answer == vbCancel) {
        event->ignore();
        return;
    }
    if (answer == vbYes) {
        cmdSave_Click();
        if (SavePending) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

// ---- printing ----

QImage frmBin::composePage()
{
    QImage sheet(picContainer->size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // Only the drawings: the edit box and the labels are windows of their own.
    for (BinSurface *part : {picOffSet1, picOffset2, picHexDisp, picChrDisp})
        part->render(&painter, part->pos(), QRegion(), QWidget::DrawWindowBackground);
    return sheet;
}

void frmBin::cmdPrintPage_Click()
{
    if (!loaded() || m_searching)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!PromptService::instance().printSetup(printer, QStringLiteral("Print")))
        return;
    const QImage sheet = composePage();
    QPainter painter;
    if (!painter.begin(&printer)) {
        ErrMsgProc(QStringLiteral("Unable to print to ") + (printer.outputFileName().isEmpty()
                                                                 ? printer.printerName()
                                                                 : printer.outputFileName()));
        return;
    }
    // One inch margins; the picture keeps its size on screen (96 pixels an inch).
    const int inch = printer.resolution();
    const QRect page = printer.pageLayout().paintRectPixels(inch);
    QFont heading = m_font;
    heading.setPointSize(10);
    painter.setFont(heading);
    painter.drawText(QPoint(inch, inch), m_dialogFile);
    const double scale = double(inch) / 96.0;
    QRectF target(inch, 2 * inch, sheet.width() * scale, sheet.height() * scale);
    if (target.right() > page.width() - inch / 2) // a narrow sheet gets the picture shrunk to fit
        target.setSize(target.size() * ((page.width() - 1.5 * inch) / target.width()));
    painter.drawImage(target, sheet);
    if (!painter.end())
        ErrMsgProc(QStringLiteral("The page could not be printed"));
    txbEdit->setFocus();
}
