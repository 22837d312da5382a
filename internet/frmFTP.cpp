#include "internet/frmFTP.h"

#include "core/FileIcon.h"
#include "core/modMain.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "internet/FtpAccount.h"
#include "internet/FtpConnection.h"
#include "internet/frmAccount.h"
#include "platform/editor/CodeEditor.h"
#include "platform/editor/TextEncoding.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/VisibleText.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pellor::internet {

using platform::FtpSession;
using platform::MsgBox;

namespace {

const QString kError = QStringLiteral("Error");
constexpr int KeyRole = Qt::UserRole;  // a folder node's path
constexpr int NameRole = Qt::UserRole; // a file row's name as the server gave it
constexpr qsizetype kSliceRows = 2000;  // rows added to the list between two looks at the event queue

// A limit as the user reads it.
QString sizeText(qint64 bytes)
{
    return bytes >= 1024 * 1024 ? QStringLiteral("%1 MB").arg(bytes / (1024 * 1024))
                                : QStringLiteral("%1 KB").arg(bytes / 1024);
}

// A name that holds a control character cannot be sent in a command: the
// user is told so instead. True when the name was refused.
bool refusedName(const QString &name)
{
    if (!HasControlCharacter(name))
        return false;
    MsgBox(QStringLiteral("The name \"") + VisibleText(name)
               + QStringLiteral("\" holds a control character, which cannot be sent to the server."),
           platform::vbCritical, kError);
    return true;
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The file box without the blanks that stand outside a pair of quotes.
QString withoutOuterBlanks(const QString &box)
{
    QString out;
    bool inside = false;
    for (QChar c : box) {
        if (c == u'"')
            inside = !inside;
        if (c == u' ' && !inside)
            continue;
        out += c;
    }
    return out;
}

// The progress rules of a transfer: a maximum that grows to what arrives and
// fills up when the transfer ends short of it.
int percentOf(qint64 value, qint64 maximum)
{
    const qint64 whole = std::llround(double(maximum));
    return whole <= 0 ? 100 : int(std::llround(double(value) * 100.0) / whole);
}

void moveBar(QProgressBar *bar, qint64 done, qint64 total)
{
    const qint64 maximum = std::max<qint64>({qint64(bar->maximum()), total, done});
    const double scale = maximum > INT_MAX ? double(INT_MAX) / double(maximum) : 1.0;
    bar->setMaximum(std::max(1, int(double(maximum) * scale)));
    bar->setValue(int(double(done) * scale));
}

} // namespace

frmFTP::frmFTP(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFTP"));
    setWindowTitle(QStringLiteral("Open From FTP"));

    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const struct
    {
        const char *caption;
        const char *key;
        QStyle::StandardPixmap icon;
        bool enabled;
    } buttons[] = {
        {"Accounts   ", "setup", QStyle::SP_FileDialogDetailedView, true},
        {"New Dir", "create", QStyle::SP_FileDialogNewFolder, false},
        {"Rename      ", "rename", QStyle::SP_FileDialogContentsView, false},
        {"Delete     ", "delete", QStyle::SP_TrashIcon, false},
        {"Refresh", "refresh", QStyle::SP_BrowserReload, true},
    };
    bool first = true;
    for (const auto &button : buttons) {
        if (!first)
            tbMain->addSeparator();
        first = false;
        QAction *action = tbMain->addAction(style()->standardIcon(button.icon), QString::fromLatin1(button.caption));
        action->setObjectName(QStringLiteral("tbMain_") + QLatin1String(button.key));
        action->setData(QString::fromLatin1(button.key));
        action->setEnabled(button.enabled);
        const QString key = QString::fromLatin1(button.key);
        connect(action, &QAction::triggered, this, [this, key] { toolbarClick(key); });
    }

    menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("&File"));
    QMenu *edit = menuBar->addMenu(QStringLiteral("&Edit"));
    // A menu entry runs its button's action, and only while that button is enabled.
    auto entry = [this](QMenu *menu, const char *name, const QString &caption, const QString &shortcut,
                        std::function<void()> run) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        if (!shortcut.isEmpty())
            action->setShortcut(QKeySequence(shortcut));
        connect(action, &QAction::triggered, this, std::move(run));
        return action;
    };
    auto viaButton = [this](const QString &key) {
        return [this, key] {
            if (QAction *button = toolButton(key); button && button->isEnabled())
                button->trigger();
        };
    };
    mnuAccounts = entry(file, "mnuAccounts", QStringLiteral("&Accounts"), QStringLiteral("Ctrl+A"), viaButton("setup"));
    file->addSeparator();
    mnuConnect = entry(file, "mnuConnect", QStringLiteral("&Connect"), QStringLiteral("Ctrl+C"), [this] {
        if (cmdConnect->isEnabled())
            cmdConnect->click();
    });
    mnuRefresh = entry(file, "mnuRefresh", QStringLiteral("&Refresh"), QString(), viaButton("refresh"));
    file->addSeparator();
    mnuExit = entry(file, "mnuExit", QStringLiteral("&Exit"), QStringLiteral("Ctrl+Q"), [this] { cmdCancel->click(); });
    mnuNewdir = entry(edit, "mnuNewdir", QStringLiteral("&Create Directory"), QString(), viaButton("create"));
    edit->addSeparator();
    mnuRename = entry(edit, "mnuRename", QStringLiteral("&Rename"), QStringLiteral("Ctrl+R"), viaButton("rename"));
    mnuDelete = entry(edit, "mnuDelete", QStringLiteral("&Delete"), QString(), viaButton("delete"));

    cboAccount = new QComboBox(this);
    cboAccount->setObjectName(QStringLiteral("cboAccount"));
    cboAccount->setMinimumWidth(240);
    cmdConnect = new QPushButton(QStringLiteral("&Connect"), this);
    cmdConnect->setObjectName(QStringLiteral("cmdConnect"));
    cmdConnect->setAutoDefault(false);
    txtFilter = new QLineEdit(QStringLiteral("*.*"), this);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));

    tvMain = new QTreeWidget(this);
    tvMain->setObjectName(QStringLiteral("tvMain"));
    tvMain->setHeaderHidden(true);
    lstMain = new QTreeWidget(this);
    lstMain->setObjectName(QStringLiteral("lstMain"));
    lstMain->setRootIsDecorated(false);
    lstMain->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("Size"), QStringLiteral("Date Created"),
                              QStringLiteral("Date Modified")});
    lstMain->header()->setSectionResizeMode(QHeaderView::Interactive);
    lstMain->setColumnWidth(0, 140);
    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tvMain);
    splitter->addWidget(lstMain);
    splitter->setChildrenCollapsible(false);
    tvMain->setMinimumWidth(100); // 1500 twips
    lstMain->setMinimumWidth(88); // 1320 twips
    splitter->setSizes({177, 342});

    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    cmdOpen = new QPushButton(QStringLiteral("&Open"), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setDefault(true);
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setTextVisible(false);
    PB->setValue(0);
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    chkClose = new QCheckBox(QStringLiteral("Close when complete"), this);
    chkClose->setObjectName(QStringLiteral("chkClose"));
    chkClose->setChecked(true);
    lblDir = new QLabel(this);
    lblDir->setObjectName(QStringLiteral("lblDir"));
    lblDir->setFrameShape(QFrame::StyledPanel);

    auto *accountRow = new QHBoxLayout;
    accountRow->addWidget(new QLabel(QStringLiteral("Account :"), this));
    accountRow->addWidget(cboAccount);
    accountRow->addWidget(cmdConnect);
    accountRow->addStretch();
    accountRow->addWidget(new QLabel(QStringLiteral("Filter :"), this));
    accountRow->addWidget(txtFilter);
    auto *bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("File Name:"), this), 0, 0);
    bottom->addWidget(txtFile, 0, 1);
    bottom->addWidget(cmdOpen, 0, 2);
    bottom->addWidget(new QLabel(QStringLiteral("Progress:"), this), 1, 0);
    bottom->addWidget(PB, 1, 1);
    bottom->addWidget(cmdCancel, 1, 2);
    bottom->addWidget(chkClose, 2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(tbMain);
    layout->addWidget(rule(this));
    layout->addLayout(accountRow);
    layout->addWidget(rule(this));
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
    layout->addWidget(lblDir);
    // 7890 x 6030 twips, and one size: the window manager then offers no
    // maximise (and the dialog asks for no minimise).
    setFixedSize(QSize(526, 402).expandedTo(minimumSizeHint()));

    connect(cmdConnect, &QPushButton::clicked, this, &frmFTP::Connect);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFTP::CloseBrowser);
    connect(cmdOpen, &QPushButton::clicked, this, &frmFTP::Action);
    connect(tvMain, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *) { FolderClick(tvMain->currentItem()); });
    connect(lstMain, &QTreeWidget::itemSelectionChanged, this, &frmFTP::ListClick);
    connect(lstMain, &QTreeWidget::itemDoubleClicked, this, &frmFTP::ListDoubleClick);
    // Delete works on the pane the user was in last.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now == tvMain || now == lstMain)
            m_lastPane = now;
    });

    // Load: the accounts, the first one chosen.
    LoadFtpAccounts(cboAccount);
    if (cboAccount->count() > 0)
        cboAccount->setCurrentIndex(0);
    applyMode();
}

frmFTP::Hold::Hold(frmFTP *window)
    : m_window(window)
{
    ++m_window->m_depth;
}

frmFTP::Hold::~Hold()
{
    if (--m_window->m_depth == 0 && m_window->m_unloaded)
        m_window->deleteLater();
}

frmFTP::~frmFTP()
{
    if (!m_unloaded)
        CloseFtpConnection();
}

bool frmFTP::isOpenMode() const { return cmdOpen->text() == QLatin1String("&Open"); }

void frmFTP::applyMode()
{
    lstMain->setSelectionMode(isOpenMode() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void frmFTP::SizeControls(int x)
{
    const int outer = width() * 15;
    if (x < 1500)
        x = 1500;
    if (x > outer - 1500)
        x = outer - 1500;
    splitter->setSizes({x / 15, std::max(0, width() - x / 15)});
}

QAction *frmFTP::toolButton(const QString &key) const
{
    for (QAction *action : tbMain->actions())
        if (action->data().toString() == key)
            return action;
    return nullptr;
}

void frmFTP::toolbarClick(const QString &key)
{
    if (key == QLatin1String("setup"))
        Accounts();
    else if (key == QLatin1String("create"))
        NewDir();
    else if (key == QLatin1String("rename"))
        Rename();
    else if (key == QLatin1String("delete"))
        Delete();
    else if (key == QLatin1String("refresh"))
        Refresh();
}

QString frmFTP::account() const
{
    // The folders and files shown are the connection's: they belong to the
    // account it was opened for, whatever the account box shows now.
    const QString connected = FtpConnectedAccount();
    return connected.isEmpty() ? cboAccount->currentText() : connected;
}

QTreeWidgetItem *frmFTP::nodeByKey(const QString &key) const
{
    for (QTreeWidgetItemIterator it(tvMain); *it; ++it)
        if ((*it)->data(0, KeyRole).toString() == key)
            return *it;
    return nullptr;
}

QTreeWidgetItem *frmFTP::resetTree()
{
    tvMain->clear();
    auto *root = new QTreeWidgetItem(tvMain, {QStringLiteral("..")});
    root->setData(0, KeyRole, StartFolder);
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    root->setExpanded(true);
    return root;
}

void frmFTP::showFolder() { lblDir->setText(VisibleText(account() + QStringLiteral(" : ") + FtpGetCurrentDir())); }

void frmFTP::Connect()
{
    Hold hold(this);
    if (cboAccount->currentText().isEmpty()) {
        MsgBox(QStringLiteral("Please select an account to access first, or create a new account by selecting the "
                              "Accounts button."),
               platform::vbCritical, kError);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FtpConnectResult result = OpenFtpConnection(cboAccount->currentText());
    QApplication::restoreOverrideCursor();
    if (m_unloaded)
        return; // closed while connecting: the close ended the connection
    switch (result.outcome) {
    case FtpConnectOutcome::NoAccountFile:
        MsgBox(QStringLiteral("There was an error reading the FTP file. Make sure that you have your FTP account files "
                              "in the directory ")
                   + platform::AppPaths::ftpFolder() + u'/',
               platform::vbCritical, pellor::ProgramTitle);
        return;
    case FtpConnectOutcome::AccountIncomplete:
        MsgBox(QStringLiteral("There was an error reading the FTP account. Make sure that you provided a valid FTP URL, "
                              "FTP Port, Username and Password."),
               platform::vbInformation, QStringLiteral("FTP Connection"));
        return;
    case FtpConnectOutcome::OpeningFailed:
        MsgBox(QStringLiteral("Unable to connect to the server."), platform::vbCritical, kError);
        return;
    case FtpConnectOutcome::ConnectingFailed:
        MsgBox(QStringLiteral("Unable to connect. Make sure that you are connected to the Internet, and you provided a "
                              "valid FTP destination, username and password. Use the 'Accounts' button to manage FTP "
                              "accounts"),
               platform::vbCritical, kError);
        return;
    case FtpConnectOutcome::Connected:
        break;
    }
    StartFolder = FtpGetCurrentDir();
    resetTree();
    ListFtpDirectory(QString());
    if (m_unloaded)
        return;
    for (const char *key : {"create", "rename", "delete"})
        toolButton(QLatin1String(key))->setEnabled(true);
}

void frmFTP::ListFtpDirectory(const QString &path)
{
    Hold hold(this);
    const quint64 listing = ++m_listing; // a listing started later takes over
    lstMain->clear();
    if (!FtpConnected()) {
        MsgBox(QStringLiteral("You are not connected. Kindly establish a network connection, before trying FTP"),
               platform::vbCritical, kError);
        return;
    }
    const QString parent = path.isEmpty() ? FtpGetCurrentDir() : path;
    std::vector<platform::FtpEntry> entries;
    // A listing the server refuses shows an empty folder.
    const platform::FtpOutcome outcome = FtpSession::shared().list(entries);
    if (m_unloaded || listing != m_listing)
        return; // closed, or listed anew, while the listing came
    if (outcome.connectionLost()) {
        // The server has gone: no folder of it is shown any more, and what
        // needs a server waits for the next Connect.
        CloseFtpConnection();
        lblDir->setText(VisibleText(account()) + QStringLiteral(" : not connected"));
        for (const char *key : {"create", "rename", "delete"})
            toolButton(QLatin1String(key))->setEnabled(false);
        return;
    }
    const QString filter = txtFilter->text();
    const QLocale locale;
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    // One picture per key, looked up once: a theme lookup per row made a
    // folder of many files take minutes.
    QHash<QString, QIcon> icons;
    // The node that gets the sub-folders, and the keys it has already. Only
    // a node of the parent's key can hold a node of the key parent/name.
    QTreeWidgetItem *under = nullptr;
    QSet<QString> known;
    const auto findParent = [&] {
        under = nodeByKey(parent);
        known.clear();
        for (int i = 0; under && i < under->childCount(); ++i)
            known.insert(under->child(i)->data(0, KeyRole).toString());
    };
    findParent();
    QList<QTreeWidgetItem *> rows;
    for (const platform::FtpEntry &entry : entries) {
        if (!platform::FtpPatternMatches(filter, entry.name))
            continue;
        if (entry.folder) {
            const QString key = parent + u'/' + entry.name;
            if (!under || known.contains(key))
                continue; // no place for it, or there already
            known.insert(key);
            auto *node = new QTreeWidgetItem(under, {VisibleText(entry.name)});
            node->setData(0, KeyRole, key);
            node->setIcon(0, folderIcon);
            node->setExpanded(true);
            under->setExpanded(true);
            continue;
        }
        auto *row = new QTreeWidgetItem(QStringList{VisibleText(entry.name), QString::number(entry.size),
                                                    locale.toString(entry.created, QLocale::ShortFormat),
                                                    locale.toString(entry.modified, QLocale::ShortFormat)});
        row->setData(0, NameRole, entry.name);
        // A key without a picture leaves the row without one.
        const QString iconKey = pellor::FileIcon(entry.name, false);
        auto icon = icons.find(iconKey);
        if (icon == icons.end())
            icon = icons.insert(iconKey, QIcon::fromTheme(pellor::fileIconThemeName(iconKey)));
        row->setIcon(0, *icon);
        rows << row;
        if (rows.size() < kSliceRows)
            continue;
        // The list fills in slices, and the window answers between them.
        lstMain->addTopLevelItems(rows);
        rows.clear();
        QCoreApplication::processEvents();
        if (m_unloaded || listing != m_listing)
            return; // closed, or listed anew, meanwhile
        findParent(); // the tree may have changed meanwhile
    }
    lstMain->addTopLevelItems(rows);
    showFolder();
    if (outcome.overLimit)
        MsgBox(QStringLiteral("The listing of this folder is larger than %1: only its first %2 entries are shown.")
                   .arg(sizeText(FtpSession::limits().listing))
                   .arg(entries.size()),
               platform::vbInformation, pellor::ProgramTitle);
}

void frmFTP::Refresh()
{
    Hold hold(this);
    if (FtpGetCurrentDir() == StartFolder)
        resetTree();
    ListFtpDirectory(QString());
}

void frmFTP::FolderClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    Hold hold(this);
    node->setExpanded(true);
    qDeleteAll(node->takeChildren());
    const QString key = node->data(0, KeyRole).toString();
    if (FtpConnected())
        FtpSession::shared().changeDir(key); // a folder that cannot be entered lists where the server stayed
    if (m_unloaded)
        return;
    showFolder();
    ListFtpDirectory(key);
}

void frmFTP::ListClick()
{
    // The box shows each name as a label may; the names themselves are kept
    // whole for the action, whatever quotes or control characters they hold.
    QStringList shown;
    m_selection.clear();
    for (int i = 0; i < lstMain->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *row = lstMain->topLevelItem(i); row->isSelected()) {
            m_selection << row->data(0, NameRole).toString();
            shown << QuoteName(row->text(0));
        }
    m_selectionText = shown.join(u' ');
    txtFile->setText(m_selectionText);
}

QStringList frmFTP::chosenNames() const
{
    // The names the list put into the box, unless the user has typed since.
    if (!m_selection.isEmpty() && txtFile->text() == m_selectionText)
        return isOpenMode() ? m_selection : m_selection.mid(0, 1);
    const QString box = withoutOuterBlanks(txtFile->text());
    QString rest;
    QString name = NextQuotedItem(box, rest);
    if (name.isEmpty())
        return txtFile->text().isEmpty() ? QStringList() : QStringList{txtFile->text()};
    QStringList names;
    while (!name.isEmpty()) {
        names << name;
        name = NextQuotedItem(rest, rest);
    }
    return isOpenMode() ? names : names.mid(0, 1);
}

void frmFTP::ListDoubleClick()
{
    if (!FtpConnected()) {
        MsgBox(QStringLiteral("Error: You are not connected."), platform::vbCritical, kError);
        return;
    }
    if (lstMain->currentItem())
        Action();
}

void frmFTP::Accounts()
{
    Hold hold(this);
    frmAccount editor(this);
    editor.exec();
    if (!m_unloaded)
        LoadFtpAccounts(cboAccount);
}

void frmFTP::Action()
{
    Hold hold(this);
    bool temporary = false;
    if (!FtpConnected()) {
        const QString chosen = cboAccount->currentText();
        if (chosen.isEmpty()) {
            MsgBox(QStringLiteral("Please select an account to access first."), platform::vbCritical, kError);
            return;
        }
        const FtpConnectResult result = OpenFtpConnection(chosen);
        if (m_unloaded)
            return;
        QString refusal;
        int style = platform::vbCritical;
        QString title = kError;
        switch (result.outcome) {
        case FtpConnectOutcome::NoAccountFile:
            refusal = QStringLiteral("There was an error reading the FTP file.");
            style = platform::vbOKOnly;
            title = pellor::ProgramTitle;
            break;
        case FtpConnectOutcome::AccountIncomplete:
            refusal = QStringLiteral("There was an error reading the FTP directory.");
            style = platform::vbOKOnly;
            title = pellor::ProgramTitle;
            break;
        case FtpConnectOutcome::OpeningFailed:
            refusal = QStringLiteral("Unable to connect. Make sure that you opened a valid account, and your session is "
                                     "still active.");
            break;
        case FtpConnectOutcome::ConnectingFailed:
            refusal = QStringLiteral("Unable to connect. Make sure that you are connected to the Internet, you selected "
                                     "a valid account, and your session is still active.");
            break;
        case FtpConnectOutcome::Connected:
            temporary = true;
            break;
        }
        if (!refusal.isEmpty()) {
            MsgBox(refusal, style, title);
            return;
        }
    }

    const QStringList names = chosenNames();
    if (!isOpenMode()) {
        const QString name = names.value(0);
        if (!refusedName(name))
            UploadFtpFile(name);
    } else {
        const QString owner = account();
        for (const QString &name : names) {
            if (m_unloaded)
                break;
            if (refusedName(name))
                continue;
            if (const std::optional<QByteArray> bytes = DownloadFtpFile(name); bytes && !m_unloaded)
                OpenFtpDownload(*bytes, name, FtpGetCurrentDir(), owner);
        }
    }
    if (temporary && !m_unloaded)
        CloseFtpConnection();
    if (!m_unloaded && chkClose->isChecked())
        unload();
}

std::optional<QByteArray> frmFTP::DownloadFtpFile(const QString &name)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString caption = windowTitle();
    setWindowTitle(caption + QStringLiteral(" - Wait.."));
    auto restore = [&] {
        QApplication::restoreOverrideCursor();
        setWindowTitle(caption);
    };
    const std::optional<qint64> size = FtpFindFile(name);
    if (m_unloaded) {
        restore();
        return std::nullopt;
    }
    PB->setValue(0);
    if (size && *size > 0)
        PB->setMaximum(int(std::min<qint64>(*size, INT_MAX)));
    if (!FtpConnected()) {
        restore();
        MsgBox(QStringLiteral("Error: Not connected to a valid FTP server."), platform::vbCritical, kError);
        return std::nullopt;
    }
    QByteArray data;
    const platform::FtpOutcome outcome = FtpSession::shared().download(name, data, [&](qint64 done, qint64 total) {
        moveBar(PB, done, total);
        setWindowTitle(caption + QStringLiteral(" - Downloading %1%").arg(percentOf(PB->value(), PB->maximum())));
    });
    restore();
    if (m_unloaded)
        return std::nullopt; // closed meanwhile: nothing is opened
    if (outcome.overLimit) {
        MsgBox(QStringLiteral("The file \"") + VisibleText(name) + QStringLiteral("\" is larger than %1 and is not opened.")
                   .arg(sizeText(FtpSession::limits().download)),
               platform::vbCritical, kError);
        return std::nullopt;
    }
    if (!outcome.ok()) {
        // A file the server would not send at all, or one that came short:
        // either way no document is made of it.
        if (outcome.transferred == 0 && outcome.reply >= 400) {
            MsgBox(QStringLiteral("Unable to open the requested file from the FTP server."), platform::vbCritical, kError);
            UpdateViewMenus(ActiveDocument() != nullptr);
        } else {
            ReportInternetError(outcome, QStringLiteral("Error While Downloading"));
        }
        return std::nullopt;
    }
    PB->setMaximum(std::max(1, PB->maximum()));
    PB->setValue(PB->maximum());
    return data;
}

bool frmFTP::UploadFtpFile(const QString &name)
{
    const QString folder = FtpGetCurrentDir();
    if (!FtpConnected()) {
        MsgBox(QStringLiteral("Error: Not connected to a server."), platform::vbCritical, kError);
        return false;
    }
    QPointer<frmDoc> doc = (SaveSlot > 0 && SaveSlot < DocumentSlots::MaxSlot)
        ? DocumentSlots::DocumentWindows[size_t(SaveSlot)]
        : nullptr;
    // The bytes the document would write to a file of its own.
    platform::TextEncoding encoding = doc ? doc->rt->encoding() : platform::TextEncoding::Utf8;
    const QByteArray bytes = platform::EncodeForWrite(SaveString.toUtf8(), encoding);
    PB->setValue(0);
    PB->setMaximum(std::max(1, int(std::min<qint64>(bytes.size(), INT_MAX))));

    QString plain = name;
    plain.remove(u'"');
    const bool exists = FtpFindFile(plain).has_value();
    if (m_unloaded)
        return false;
    if (exists) {
        const int answer = MsgBox(QStringLiteral("This file already exists.\nDo you wish to overwrite?"),
                                  platform::vbYesNo | platform::vbQuestion, QStringLiteral("Overwrite File"));
        if (answer != platform::vbYes || m_unloaded)
            return false;
    }
    const platform::FtpOutcome outcome =
        FtpSession::shared().upload(plain, bytes, [this](qint64 done, qint64 total) { moveBar(PB, done, total); });
    if (!outcome.ok() && m_unloaded)
        return false; // the close stopped it; the document stays open and changed
    if (!outcome.ok()) {
        // The document stays open and changed: its text is on no server.
        if (outcome.transferred == 0 && outcome.reply >= 400)
            MsgBox(QStringLiteral("Unable to upload file. Kindly make sure that your account is valid, and you have "
                                  "required permissions."),
                   platform::vbCritical, kError);
        else
            MsgBox(QStringLiteral("Error placing file"), platform::vbCritical, kError);
        return false;
    }
    PB->setValue(PB->maximum());
    const QString owner = account();
    if (doc) {
        doc->Changed = false;
        doc->DChanged = false;
        doc->Unload();
    }
    hide();
    OpenFtpDownload(bytes, plain, folder, owner);
    unload();
    return true;
}

void frmFTP::NewDir()
{
    Hold hold(this);
    const std::optional<QString> answer = platform::PromptService::instance().inputText(
        QStringLiteral("Please enter the new Directory's title."), QStringLiteral("New Directory"), QString(),
        QStringLiteral("Press OK to accept changes"));
    if (!answer || answer->isEmpty())
        return;
    const platform::FtpOutcome outcome = FtpSession::shared().command({QStringLiteral("MKD ") + *answer});
    if (m_unloaded)
        return;
    if (outcome.ok())
        Refresh();
    else
        ReportInternetError(outcome, QStringLiteral("Create Directory"));
}

void frmFTP::Rename()
{
    Hold hold(this);
    QTreeWidgetItem *row = lstMain->currentItem();
    if (!row)
        return;
    const QString from = row->data(0, NameRole).toString();
    if (refusedName(from))
        return;
    const std::optional<QString> answer = platform::PromptService::instance().inputText(
        QStringLiteral("Please enter the new filename."), QStringLiteral("Rename File"), from,
        QStringLiteral("Press OK to accept changes"));
    if (!answer || answer->isEmpty() || refusedName(*answer))
        return;
    const platform::FtpOutcome outcome =
        FtpSession::shared().command({QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + *answer});
    if (m_unloaded)
        return;
    if (outcome.ok())
        Refresh();
    else
        ReportInternetError(outcome, QStringLiteral("Rename"));
}

void frmFTP::Delete()
{
    Hold hold(this);
    std::optional<platform::FtpOutcome> failure;
    if (m_lastPane == tvMain) {
        QTreeWidgetItem *node = tvMain->currentItem();
        if (!node || !node->parent())
            return; // the start folder itself is not deleted from here
        const int answer = MsgBox(QStringLiteral("Are you sure you want to delete the folder \"") + node->text(0)
                                      + QStringLiteral("\"?"),
                                  platform::vbYesNo | platform::vbQuestion, QStringLiteral("Delete"));
        if (answer != platform::vbYes || m_unloaded)
            return;
        // The tree may be built anew while the server answers: the node is
        // found again by its key.
        const QString key = node->data(0, KeyRole).toString();
        const platform::FtpOutcome outcome = FtpSession::shared().command({QStringLiteral("RMD ") + key});
        if (m_unloaded)
            return;
        if (!outcome.ok())
            failure = outcome;
        else if (QTreeWidgetItem *gone = nodeByKey(key))
            delete gone;
    } else {
        QList<QTreeWidgetItem *> rows;
        for (int i = 0; i < lstMain->topLevelItemCount(); ++i)
            if (lstMain->topLevelItem(i)->isSelected())
                rows << lstMain->topLevelItem(i);
        if (rows.isEmpty())
            return;
        QStringList names;
        for (QTreeWidgetItem *row : std::as_const(rows))
            names << row->data(0, NameRole).toString();
        if (std::any_of(names.cbegin(), names.cend(), refusedName))
            return;
        const QString what = rows.size() == 1 ? u'"' + rows.first()->text(0) + u'"'
                                              : QStringLiteral("the %1 selected files").arg(rows.size());
        const int answer = MsgBox(QStringLiteral("Are you sure you want to delete ") + what + u'?',
                                  platform::vbYesNo | platform::vbQuestion, QStringLiteral("Delete"));
        if (answer != platform::vbYes || m_unloaded)
            return;
        // The list may be filled anew while the server answers: rows are
        // found again by name.
        for (const QString &name : std::as_const(names)) {
            const platform::FtpOutcome outcome = FtpSession::shared().command({QStringLiteral("DELE ") + name});
            if (m_unloaded)
                return;
            if (!outcome.ok()) {
                if (!failure)
                    failure = outcome;
            } else {
                for (int i = 0; i < lstMain->topLevelItemCount(); ++i)
                    if (lstMain->topLevelItem(i)->data(0, NameRole).toString() == name) {
                        delete lstMain->topLevelItem(i);
                        break;
                    }
            }
        }
    }
    if (failure)
        ReportInternetError(*failure, QStringLiteral("Delete"));
    Refresh();
}

void frmFTP::CloseBrowser()
{
    PB->setValue(0);
    unload();
}

void frmFTP::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    CloseFtpConnection();
    hide();
    // A command still running below this one (a download that let the user
    // click Close) finishes first; it deletes the window when it returns.
    if (m_depth == 0)
        deleteLater();
}

void frmFTP::closeEvent(QCloseEvent *event)
{
    event->accept();
    unload();
}

void frmFTP::reject()
{
    CloseBrowser();
    QDialog::reject();
}

} // namespace pellor::internet
