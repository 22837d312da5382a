/*
 * Shows the modal start page, from which the user makes a project out of a template folder, opens
 * something, or reads help and a random tip. ShowNewProj builds the page on the stack, fills it
 * from settings and data files, then blocks in exec until the page closes. Clicks and Enter end up
 * in runLink, which calls CreateProject, opens help, or stores a command and closes the page.
 * SetBackGround keeps the lit link and m_currentLink, the link Enter runs. The program's side is
 * reached through the hooks in welcomeServices and documentServices, which are tested before they
 * are called.
 */
#include "panes/frmWelcome.h"

#include "core/LabelControl.h"
#include "core/modFile.h"
#include "core/modMain.h"
#include "core/modReg.h"
#include "core/modShell.h"
#include "documents/DocumentSlots.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/savefile/SaveFile.h"
#include "platform/text/modUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

using pellor::platform::AppPaths;
namespace prompt = pellor::platform;

// One shared set of hooks, made on the first call and handed out by reference, so what the program
// fills in stays set for later pages. A hook may be left empty; the callers here test it first.
WelcomeServices &welcomeServices()
{
    static WelcomeServices services;
    return services;
}

namespace pellor::panes {

// Each direct sub-folder is one template, in name order: a folder "Basic" gives the caption "Basic
// Project". A missing templates folder gives an empty list, and a template without an icon file
// keeps iconFile empty, which LoadFolders answers with a folder picture.
QList<ProjectTemplate> ListProjectTemplates(const QString &templatesFolder)
{
    QList<ProjectTemplate> list;
    const QDir root(templatesFolder);
    if (!root.exists())
        return list;
    for (const QFileInfo &sub : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        ProjectTemplate t;
        t.caption = sub.fileName() + QStringLiteral(" Project");
        t.folder = sub.absoluteFilePath();
        for (const QFileInfo &file : QDir(t.folder).entryInfoList(QDir::Files)) {
            // The name is compared without regard to case, so "Icon.ICO" is found on a
            // case-sensitive file system too.
            if (file.fileName().compare(QLatin1String("icon.ico"), Qt::CaseInsensitive) == 0)
                t.iconFile = file.absoluteFilePath();
        }
        list << t;
    }
    return list;
}

QString DefaultProjectFolder() { return QDir::homePath() + QStringLiteral("/Projects"); }

// One tip per line, whatever the line ends. "a\r\nb\r\n" becomes "a\nb\n", loses its last line end
// and splits into "a" and "b". Blank lines in between stay as empty tips. A file that is empty or
// cannot be opened gives an empty list.
QStringList ReadTips(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = DecodeText(file.readAll());
    // The pairs must go first: if single CRs were replaced before them, each CR LF would turn into
    // two line ends and put an empty tip between every two lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1); // the last line's end makes no tip of its own
    return text.split(QLatin1Char('\n'));
}

} // namespace pellor::panes

using namespace pellor::panes;

namespace {

// Watches the page without owning it; the page lives on ShowNewProj's stack, and the pointer turns
// null by itself should the page be destroyed.
QPointer<frmWelcome> g_current;

// A standard picture at the small size alone. Asked for the icon, the style
// reads every size it has of the picture (up to 128 pixels) to hand out the
// smallest; on a screen with more than one device pixel to the pixel the
// icon's larger sizes are what keeps the picture sharp.
QPixmap smallStandardPicture(const QWidget *widget, QStyle::StandardPixmap which)
{
    constexpr int kSmall = 16;
    // The quick way is taken only where one picture pixel is one device pixel, and only if the
    // style's picture exists and fits in 16 x 16. Otherwise the icon below is asked for the size.
    if (widget->devicePixelRatioF() <= 1.0) {
        const QPixmap picture = widget->style()->standardPixmap(which, nullptr, widget);
        if (!picture.isNull() && picture.width() <= kSmall && picture.height() <= kSmall)
            return picture;
    }
    return widget->style()->standardIcon(which, nullptr, widget).pixmap(kSmall, kSmall);
}

const QString kOptions = QStringLiteral("Options");
const QString kTipsMissing = QStringLiteral("Pellor Tips: Unable to display tips. Tips not found");

// Indexed by link number: buildControls reads one entry for each number below LinkCount, so the
// order here must stay the same as that of the link constants.
const char *const kLinkCaptions[] = {"Create Now",       "Open Document", "Open From FTP", "Open Project Folder",
                                     "Help & Support",   "Cancel",        "Quickstart Tutorial"};

// A heading strip in bold black on the given colour. The label must fill its own background, since
// a QLabel otherwise leaves the palette's Window colour unpainted.
QLabel *band(const QString &text, QWidget *parent, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    label->setFont(font);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    label->setContentsMargins(4, 2, 4, 2);
    return label;
}

} // namespace

// Null whenever no page is open.
frmWelcome *frmWelcome::current() { return g_current; }

frmWelcome::frmWelcome(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowTitle(QStringLiteral("Pellor Dashboard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Without tracking, Qt sends mouse moves only while a button is held, and mouseMoveEvent could
    // not unlight the links as the pointer leaves them.
    setMouseTracking(true);
    buildControls();
}

frmWelcome::~frmWelcome() = default;

// Builds the widgets and their connections once, from the constructor; the contents come later
// from ShowNewProj. The links are made before the right half and the bottom row, because both take
// them out of lblCommand by number.
void frmWelcome::buildControls()
{
    const QColor pale(0xE8, 0xEE, 0xF8);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 8, 8);
    imgLeft = new QLabel(this);
    imgLeft->setObjectName(QStringLiteral("imgLeft"));
    imgLeft->setFixedWidth(24);
    imgLeft->setScaledContents(true);
    outer->addWidget(imgLeft);

    auto *page = new QVBoxLayout;
    outer->addLayout(page, 1);
    auto *columns = new QHBoxLayout;
    page->addLayout(columns, 1);

    // The left half: the new project.
    auto *left = new QVBoxLayout;
    columns->addLayout(left, 3);
    left->addWidget(band(QStringLiteral("CREATE NEW PROJECT"), this, pale));
    lstNew = new QListWidget(this);
    lstNew->setObjectName(QStringLiteral("lstNew"));
    lstNew->setViewMode(QListView::IconMode);
    lstNew->setIconSize(QSize(32, 32));
    lstNew->setMovement(QListView::Static);
    lstNew->setResizeMode(QListView::Adjust);
    lstNew->setWordWrap(true);
    lstNew->setGridSize(QSize(96, 64));
    // Lets eventFilter see Enter in the list, so that it creates the project just as it does in
    // the three text boxes.
    lstNew->installEventFilter(this);
    // Also fires when the list is emptied or refilled, so showTemplateInfo has to cope with there
    // being no current item.
    connect(lstNew, &QListWidget::currentItemChanged, this, [this] { showTemplateInfo(); });
    connect(lstNew, &QListWidget::itemDoubleClicked, this, [this] { runLink(CreateNow); });
    left->addWidget(lstNew, 2);
    txtInfo = new QPlainTextEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setToolTip(QStringLiteral("Project Info"));
    txtInfo->setReadOnly(true);
    txtInfo->setMaximumHeight(70);
    left->addWidget(txtInfo, 1);

    auto *form = new QFormLayout;
    left->addLayout(form);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setToolTip(QStringLiteral("Name Of This Project"));
    form->addRow(QStringLiteral("Name :"), txtName);
    auto *folderRow = new QHBoxLayout;
    txtFolder = new QLineEdit(this);
    txtFolder->setObjectName(QStringLiteral("txtFolder"));
    txtFolder->setToolTip(QStringLiteral("Folder where this project is stored"));
    folderRow->addWidget(txtFolder, 1);
    cmdFolder = new QPushButton(QStringLiteral(".."), this);
    cmdFolder->setObjectName(QStringLiteral("cmdFolder"));
    // An auto-default button takes Enter as a click while it has the focus; this one leaves the
    // key to the page.
    cmdFolder->setAutoDefault(false);
    cmdFolder->setFixedWidth(cmdFolder->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    connect(cmdFolder, &QPushButton::clicked, this, &frmWelcome::cmdFolder_Click);
    folderRow->addWidget(cmdFolder);
    form->addRow(QStringLiteral("Folder :"), folderRow);
    txtUrl = new QLineEdit(this);
    txtUrl->setObjectName(QStringLiteral("txtUrl"));
    txtUrl->setToolTip(QStringLiteral("URL to use for browser previewing "));
    form->addRow(QStringLiteral("Base Url :"), txtUrl);
    for (QLineEdit *box : {txtName, txtFolder, txtUrl})
        box->installEventFilter(this);

    // The links.
    QFont linkFont(QStringLiteral("MS Sans Serif"));
    linkFont.setPointSizeF(8.25);
    for (int i = 0; i < LinkCount; ++i) {
        auto *link = new LabelControl(this);
        link->setObjectName(QStringLiteral("lblCommand"));
        link->Index = i;
        link->setProperty("index", i);
        link->setFontProperty(linkFont);
        link->setCaption(QString::fromLatin1(kLinkCaptions[i]));
        link->setBackStyle(0);
        link->setForeColor(pellor::vbBlue);
        // A link is the size of its text; the layouts keep it so.
        link->setFixedSize(link->size());
        link->setCursor(Qt::PointingHandCursor);
        link->setMouseTracking(true);
        link->installEventFilter(this);
        // The number is captured by value, so each link keeps its own after the loop has moved on.
        connect(link, &LabelControl::Click, this, [this, i] { runLink(i); });
        connect(link, &LabelControl::MouseMove, this, [this, i] { SetBackGround(i); });
        lblCommand.push_back(link);
    }

    // The right half: tasks, see also, the tip.
    auto *right = new QVBoxLayout;
    columns->addLayout(right, 2);
    // Puts a picture and an existing link side by side in the right column. It only places the
    // link; the click was connected when the link was made.
    auto addLink = [&](int i, QStyle::StandardPixmap picture) {
        auto *row = new QHBoxLayout;
        auto *icon = new QLabel(this);
        icon->setPixmap(smallStandardPicture(this, picture));
        row->addWidget(icon);
        row->addWidget(lblCommand[size_t(i)]);
        row->addStretch(1);
        right->addLayout(row);
    };
    right->addWidget(band(QStringLiteral(" Tasks"), this, pale));
    addLink(OpenDocument, QStyle::SP_DialogOpenButton);
    addLink(OpenFromFtp, QStyle::SP_DriveNetIcon);
    addLink(OpenProjectFolder, QStyle::SP_DirOpenIcon);
    addLink(HelpSupport, QStyle::SP_DialogHelpButton);
    right->addWidget(band(QStringLiteral(" See Also"), this, pale));
    addLink(Quickstart, QStyle::SP_FileDialogInfoView);
    right->addWidget(band(QStringLiteral(" Todays' Tip"), this, pale));
    lblTipText = new QLabel(this);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setMinimumWidth(180);
    right->addWidget(lblTipText, 1);
    imgMan = new QLabel(this);
    imgMan->setObjectName(QStringLiteral("imgMan"));
    imgMan->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    right->addWidget(imgMan);

    auto *bottom = new QHBoxLayout;
    page->addLayout(bottom);
    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show At Startup"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    // The clicked signal comes from the user's action alone. ShowNewProj's setChecked does not
    // raise it, so filling in the box never writes the setting back.
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this, [](bool on) {
        SaveInterfaceSetting(kOptions, QStringLiteral("Welcome"), on ? 1 : 0);
    });
    bottom->addWidget(chkLoadTipsAtStartup);
    bottom->addStretch(1);
    bottom->addWidget(lblCommand[CreateNow]);
    bottom->addSpacing(16);
    bottom->addWidget(lblCommand[Cancel]);

    // The page's default and cancel buttons, never shown: Enter and Esc reach them.
    cmdDef = new QPushButton(QStringLiteral("OK"), this);
    cmdDef->setObjectName(QStringLiteral("cmdDef"));
    cmdDef->hide();
    // The link is read when the button is clicked, not now, so Enter runs whichever link
    // SetBackGround last made current.
    connect(cmdDef, &QPushButton::clicked, this, [this] { runLink(m_currentLink); });
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->hide();
    connect(cmdCancel, &QPushButton::clicked, this, [this] { runLink(Cancel); });

    // 9120 x 6225 twips, larger only where the font needs it.
    setMinimumSize(608, 415);
}

// Explicit shows the page whatever the "Welcome" setting says; otherwise a setting of 0 opens a
// new text document instead. The call returns after the page has closed and any command it left
// has run.
void frmWelcome::ShowNewProj(bool Explicit)
{
    bool ok = false;
    // A setting that was never saved counts as 1 and shows the page; one that is not a number
    // counts as 0.
    int welcome = VarToInt(GetInterfaceSetting(kOptions, QStringLiteral("Welcome"), 1), &ok);
    if (!ok)
        welcome = 0;
    if (!Explicit && welcome == 0) {
        CreateNewDocument(QStringLiteral("Txt"));
        return;
    }

    const auto &services = welcomeServices();
    QWidget *owner = services.owner ? services.owner() : nullptr;
    frmWelcome page(owner);
    g_current = &page;
    page.loadPictures();
    page.m_currentLink = CreateNow;
    page.chkLoadTipsAtStartup->setChecked(welcome != 0);
    if (!page.LoadTips(AppPaths::appDataFolder() + QStringLiteral("tips.dat")))
        page.lblTipText->setText(kTipsMissing);
    // The page is still hidden here, so this lights Create Now and makes it current without moving
    // the focus.
    page.SetBackGround(CreateNow);
    page.LoadFolders();
    QString folder = GetInterfaceSetting(kOptions, QStringLiteral("ProjectFolder"), DefaultProjectFolder()).toString();
    // A stored folder of nothing but blanks is treated like one never stored.
    if (pellor::TrimBlanks(folder).isEmpty())
        folder = DefaultProjectFolder();
    page.txtFolder->setText(folder);
    page.txtName->setText(QStringLiteral("NewProject"));
    page.adjustSize();
    // Fixed only after the texts and the list are filled in, so that the size takes them into
    // account; expandedTo keeps it from falling below the minimum. For example, a wanted size of
    // 580 x 450 becomes 608 x 450.
    page.setFixedSize(page.size().expandedTo(page.minimumSize()));
    if (const QScreen *screen = page.screen())
        page.move(screen->availableGeometry().center() - page.rect().center());
    page.exec();
    // Cleared before the command below runs, so current() no longer hands out a page that has
    // closed. The page object itself lives until the function returns, which is why its stored
    // command can still be read.
    g_current = nullptr;

    // A Tasks link's command runs once the page is gone.
    const QString command = page.m_commandAfterClose;
    if (!command.isEmpty() && services.execM)
        services.execM(command);
}

void frmWelcome::loadPictures()
{
    // The file names are appended without a slash, so the folder's path has to end in one, unlike
    // docsFolder's in runLink.
    const QString data = AppPaths::appDataFolder();
    imgLeft->setPixmap(QPixmap(data + QStringLiteral("left.dat"))); // a missing picture leaves its place empty
    imgMan->setPixmap(QPixmap(data + QStringLiteral("man.dat")));
}

// False means there is no such file, and the caller then shows its own message. True says only
// that the file is there: with no tips in it, the label is left as it was.
bool frmWelcome::LoadTips(const QString &sFile)
{
    if (sFile.isEmpty() || !QFileInfo(sFile).isFile())
        return false;
    m_tips = ReadTips(sFile);
    PickRandomTip();
    return true;
}

void frmWelcome::PickRandomTip()
{
    if (m_tips.isEmpty()) {
        m_currentTip = 0;
        return;
    }
    // Tips are numbered from 1, with 0 for none. With five tips, bounded gives 0 to 4 and the tip
    // becomes 1 to 5; DisplayCurrentTip takes the 1 off again.
    m_currentTip = int(QRandomGenerator::global()->bounded(qsizetype(m_tips.size()))) + 1;
    DisplayCurrentTip();
}

void frmWelcome::DisplayCurrentTip()
{
    if (m_tips.isEmpty() || m_currentTip < 1 || m_currentTip > m_tips.size())
        return;
    lblTipText->setText(m_tips.at(m_currentTip - 1));
}

// Fills the template list and selects the first entry. Each item carries its template's folder
// under UserRole, which showTemplateInfo and CreateProject read back; the caption is for display
// only.
void frmWelcome::LoadFolders()
{
    lstNew->clear();
    for (const ProjectTemplate &t : ListProjectTemplates(AppPaths::templatesFolder())) {
        QIcon icon(t.iconFile);
        // A file that exists but cannot be read as a picture gives a null pixmap, so it is caught
        // here as well as a missing one.
        if (t.iconFile.isEmpty() || icon.pixmap(32, 32).isNull())
            icon = style()->standardIcon(QStyle::SP_DirIcon); // a template without its picture keeps its entry
        auto *item = new QListWidgetItem(icon, t.caption, lstNew);
        item->setData(Qt::UserRole, t.folder);
    }
    if (lstNew->count() > 0)
        lstNew->setCurrentRow(0);
    // Selecting a row already brings the info up through currentItemChanged; this call covers the
    // empty list, where no row is selected.
    showTemplateInfo();
}

// The box is cleared first, so a template without an info.txt shows nothing rather than the
// previous template's text. The file name may be in any case.
void frmWelcome::showTemplateInfo()
{
    txtInfo->clear();
    const QListWidgetItem *item = lstNew->currentItem();
    if (!item)
        return;
    const QDir folder(item->data(Qt::UserRole).toString());
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files)) {
        if (file.fileName().compare(QLatin1String("info.txt"), Qt::CaseInsensitive) == 0) {
            QString text = pellor::ReadTextFile(file.absoluteFilePath());
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            txtInfo->setPlainText(text);
            break;
        }
    }
}

// Turns every link blue and plain, then lights the given one in red with an underline and makes it
// current. A number out of range, such as -1, only unlights: m_currentLink stays, so Enter still
// runs the link that was lit last.
void frmWelcome::SetBackGround(int link)
{
    QFont plain = lblCommand.front()->Font();
    plain.setUnderline(false);
    for (LabelControl *l : lblCommand) {
        l->setForeColor(pellor::vbBlue);
        l->setFontProperty(plain);
    }
    if (link < 0 || link >= LinkCount)
        return;
    LabelControl *l = lblCommand[size_t(link)];
    // The focus moves before the link is styled. A link that loses it gets a FocusOut, for which
    // eventFilter calls SetBackGround(-1), and that would wipe out a style set earlier. The
    // FocusIn calls back into this method as well, but the link then has the focus already, so it
    // goes no deeper.
    if (isVisible())
        l->setFocus(Qt::OtherFocusReason);
    QFont underlined = plain;
    underlined.setUnderline(true);
    l->setFontProperty(underlined);
    l->setForeColor(pellor::vbRed);
    m_currentLink = link;
}

// The one place where a link takes effect, whether by mouse, double-click in the list, Enter or
// Esc. The two help links leave the page open; the opening links and Cancel close it.
void frmWelcome::runLink(int link)
{
    switch (link) {
    case CreateNow:
        CreateProject();
        break;
    case OpenDocument:
    case OpenFromFtp:
    case OpenProjectFolder: {
        static const char *commands[] = {"open_document", "open_from_ftp", "open_project_folder"};
        // The three links must keep consecutive numbers in this order: OpenFromFtp lies 1 after
        // OpenDocument and so picks "open_from_ftp". The command is only stored, since exec is
        // still running; ShowNewProj carries it out afterwards.
        m_commandAfterClose = QString::fromLatin1(commands[link - OpenDocument]);
        reject();
        break;
    }
    case HelpSupport:
        pellor::ShellOpen(AppPaths::docsFolder() + QStringLiteral("/hc/qvhelp.chm"), this);
        break;
    case Quickstart:
        if (welcomeServices().showHelpDocument)
            welcomeServices().showHelpDocument(AppPaths::docsFolder() + QStringLiteral("/hc/qst.htm"));
        break;
    case Cancel:
        reject();
        break;
    default:
        break;
    }
}

// Checks the input, makes the folder, copies the template into it and then makes it the working
// project. False leaves the page open for another try. Once the folder exists the method goes
// through to the end, and files that fail are only reported.
bool frmWelcome::CreateProject()
{
    const QString invalid = QStringLiteral("Invalid Folder");
    if (pellor::TrimBlanks(txtFolder->text()).isEmpty() || pellor::TrimBlanks(txtName->text()).isEmpty()) {
        prompt::MsgBox(QStringLiteral("Invalid Project Name Or Project Folder\r\n\r\nKindly specify a valid Project "
                                      "Name or Project Folder to create the project"),
                       prompt::vbInformation, invalid);
        return false;
    }
    // Takes one trailing slash off, so "/work/" and "demo" join to "/work/demo". The boxes
    // themselves are changed, so the folder that done saves is the shortened one.
    for (QLineEdit *box : {txtFolder, txtName}) {
        if (box->text().endsWith(QLatin1Char('/')))
            box->setText(box->text().chopped(1));
    }
    const QString project = txtFolder->text() + QLatin1Char('/') + txtName->text();
    // True for a file of that name as well as a folder, so the template is never copied into
    // something that was there before.
    if (QFileInfo::exists(project)) {
        prompt::MsgBox(project + QStringLiteral(" already exists..\r\n\r\nKindly specify a different Project Name or "
                                                "Project Folder to create the project"),
                       prompt::vbInformation, invalid);
        return false;
    }
    if (!pellor::CreatePath(project)) {
        prompt::MsgBox(QStringLiteral("Kindly specify a valid folder path to create the project"),
                       prompt::vbCritical, QStringLiteral("Invalid Folder Path"));
        return false;
    }

    QStringList failed;
    // With no template selected the project simply starts as an empty folder.
    if (const QListWidgetItem *item = lstNew->currentItem()) {
        const QDir folder(item->data(Qt::UserRole).toString());
        // Plain files only: hidden files and sub-folders stay behind.
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Name)) {
            const QString name = file.fileName();
            // These two describe the template on this page and are not part of the project, so
            // they are left out in any spelling of case.
            if (name.toLower() == QLatin1String("info.txt") || name.toLower() == QLatin1String("icon.ico"))
                continue;
            // QFile::copy does not overwrite; an existing target counts as a failure and lands in
            // the list shown below.
            if (!QFile::copy(file.absoluteFilePath(), project + QLatin1Char('/') + name))
                failed << name;
        }
    }
    if (!pellor::TrimBlanks(txtUrl->text()).isEmpty()) {
        // The address exactly as typed, without a line end.
        if (!pellor::platform::WriteWholeFile(project + QStringLiteral("/web.inf"), txtUrl->text().toUtf8()))
            failed << QStringLiteral("web.inf");
    }
    if (!failed.isEmpty()) {
        prompt::MsgBox(QStringLiteral("The project was created, but these files could not be written into it:\r\n\r\n")
                           + failed.join(QStringLiteral("\r\n")),
                       prompt::vbExclamation, QStringLiteral("Create Project"));
    }

    // The work desk shows the new project, and the open and save dialogs start there.
    if (documentServices().loadProjectFolder)
        documentServices().loadProjectFolder(project);
    SaveInterfaceSetting(QStringLiteral("Workdir"), QStringLiteral("Path"), project);
    QDir::setCurrent(project); // a folder that cannot be entered is not worth a message
    // Closes the page through done, which also stores the folder box for next time.
    accept();
    return true;
}

// Fills the folder and name boxes from the program's own chooser if it has one, otherwise from the
// plain folder prompt, which starts at the present folder and keeps the present name. If no folder
// comes back, the default project folder is put in.
void frmWelcome::cmdFolder_Click()
{
    QString folder;
    QString name;
    const auto &services = welcomeServices();
    // A missing hasFolderChooser hook counts as yes: getLibPath alone is enough for the chooser to
    // be used.
    if (services.getLibPath && (!services.hasFolderChooser || services.hasFolderChooser())) {
        name = services.getLibPath(folder, QStringLiteral("New Project Folder"), QStringLiteral("Name :"),
                                            QStringLiteral("Save Project In.."), false, false);
    } else {
        folder = prompt::PromptService::instance().folder(QStringLiteral("Save Project In.."), txtFolder->text());
        name = folder.isEmpty() ? QString() : txtName->text();
    }
    if (pellor::TrimBlanks(folder).isEmpty())
        folder = DefaultProjectFolder();
    txtFolder->setText(folder);
    txtName->setText(name);
}

// QDialog's accept, reject and the title bar's close button all end here, so the folder is saved
// however the page is left. m_shown keeps a page that never appeared from overwriting the setting.
void frmWelcome::done(int result)
{
    // Whenever the shown page closes, its folder box is remembered.
    if (m_shown)
        SaveInterfaceSetting(kOptions, QStringLiteral("ProjectFolder"), txtFolder->text());
    QDialog::done(result);
}

void frmWelcome::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_shown = true;
    txtName->setFocus(Qt::ActiveWindowFocusReason);
    // With the whole name selected, typing replaces the suggested "NewProject" at once.
    txtName->selectAll();
    // Create Now stays highlighted while the name box has the keyboard.
    lblCommand[CreateNow]->setForeColor(pellor::vbRed);
}

// Watches the list, the three text boxes and the links. Enter in the list or a box creates the
// project whichever link is current, while a link's focus changes light and unlight it, so Tab
// shows the same highlight as the mouse.
bool frmWelcome::eventFilter(QObject *watched, QEvent *event)
{
    const bool box = watched == txtName || watched == txtFolder || watched == txtUrl || watched == lstNew;
    if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runLink(CreateNow);
            // The key stops here; passed on, it could reach keyPressEvent and run the current link
            // as well.
            return true;
        }
    }
    // The filter runs before the box handles the event itself, and a mouse click then sets the
    // cursor and drops any selection. The queued call selects the text after all that is done.
    if (watched == txtName && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(txtName, &QLineEdit::selectAll, Qt::QueuedConnection);
    if (auto *link = qobject_cast<LabelControl *>(watched)) {
        if (event->type() == QEvent::FocusIn) {
            SetBackGround(link->Index);
        } else if (event->type() == QEvent::FocusOut) {
            SetBackGround(-1);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter runs the current link and Esc cancels, by way of the two hidden buttons; click() needs a
// button to be enabled, not visible. Both keys return early, so QDialog's own handling of them
// does not run on top.
void frmWelcome::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdDef->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmWelcome::mouseMoveEvent(QMouseEvent *event)
{
    SetBackGround(-1); // the page's own background: no link stays lit, the keyboard stays where it is
    QDialog::mouseMoveEvent(event);
}
