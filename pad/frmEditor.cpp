#include "pad/frmEditor.h"
#include "pad/PadIcon.h"

#include "pad/PadConsole.h"
#include "pad/PadSettings.h"
#include "pad/frmAbout.h"
#include "platform/Twips.h"
#include "platform/console/ConsoleRunner.h"
#include "platform/dde/Dde.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/modUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

using pellor::platform::CodeEditor;
using pellor::platform::kTwipsPerPixel;
using pellor::platform::MsgBox;
using pellor::platform::PromptService;

namespace pellor::pad {

namespace {

const QString kCaptionPrefix = QStringLiteral("Zindle Pad- ");
const QString kNewFileCaption = QStringLiteral("Zindle Pad- New File");
constexpr int kSplitterHeight = 60; // twips

int px(int twips) { return twips / kTwipsPerPixel; }
int twips(int pixels) { return pixels * kTwipsPerPixel; }

// The console's font, or a fixed font in its place where the machine has
// none of that name (the hint chooses the stand-in without a font search).
QFont consoleFont()
{
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(8.25);
    return font;
}

} // namespace

frmEditor::frmEditor(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Zindle Pad"));
    setWindowIcon(PadIcon()); // the desktop's window list and the about box show it
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    txtEdit = new CodeEditor(client);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    if (QFontDatabase::hasFamily(QStringLiteral("Courier New")))
        txtEdit->SetFontName(QStringLiteral("Courier New"));
    connect(txtEdit, &CodeEditor::Change, this, [this] { m_changed = true; });
    txtEdit->installEventFilter(this);

    picSpl = new QWidget(client);
    picSpl->setObjectName(QStringLiteral("picSpl"));
    picSpl->setCursor(Qt::SizeVerCursor);
    picSpl->installEventFilter(this);

    buildConsole();
    buildMenus();
    client->installEventFilter(this);
    Form_Load();
    startDdeService();
}

frmEditor::~frmEditor() = default;

void frmEditor::buildConsole()
{
    picConsole = new QWidget(centralWidget());
    picConsole->setObjectName(QStringLiteral("picConsole"));
    txtOP = new QPlainTextEdit(picConsole);
    txtOP->setObjectName(QStringLiteral("txtOP"));
    txtOP->setReadOnly(true);
    picConsole->setFont(consoleFont()); // the three controls take it from the panel
    txtOP->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCom = new QComboBox(picConsole);
    txtCom->setObjectName(QStringLiteral("txtCom"));
    txtCom->setEditable(true);
    txtCom->setInsertPolicy(QComboBox::NoInsert);
    txtCom->setToolTip(QStringLiteral("You can execute console commands here.  eg: dir c:\\"));
    connect(txtCom->lineEdit(), &QLineEdit::returnPressed, this, &frmEditor::RunCommand);
    cmdRun = new QPushButton(QStringLiteral(">"), picConsole);
    cmdRun->setObjectName(QStringLiteral("cmdRun"));
    cmdRun->setToolTip(QStringLiteral("Click here to run this command"));
    cmdRun->setFixedSize(px(375), txtCom->sizeHint().height());
    connect(cmdRun, &QPushButton::clicked, this, &frmEditor::RunCommand);
}

void frmEditor::buildMenus()
{
    auto item = [this](QMenu *menu, const QString &caption, const QKeySequence &keys, auto slot) {
        QAction *action = menu->addAction(caption);
        if (!keys.isEmpty())
            action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // The editing keys belong to the editor: they act only while it has the
    // focus, so the command box keeps its own Del, Ctrl+A and clipboard keys.
    auto editorKeys = [this](QAction *action) {
        action->setShortcutContext(Qt::WidgetShortcut);
        txtEdit->addAction(action);
        m_editorKeys << action;
        return action;
    };
    auto command = [this](int id) { return [this, id] { txtEdit->ExecuteCmd(id); }; };

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFileNew = item(file, QStringLiteral("&New Code File"), QKeySequence(Qt::CTRL | Qt::Key_N), &frmEditor::mnuFileNew_Click);
    mnuOpen = item(file, QStringLiteral("&Open Code File"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        QString name;
        OpenFile(name);
    });
    file->addSeparator();
    mnuSave = item(file, QStringLiteral("&Save File.."), QKeySequence(Qt::CTRL | Qt::Key_S), &frmEditor::mnuSave_Click);
    mnuSaveAs = item(file, QStringLiteral("Save File &As.."), {}, &frmEditor::mnuSaveAs_Click);
    file->addSeparator();
    mnuPrint = item(file, QStringLiteral("&Print"), {}, [this] { txtEdit->PrintContents(0, 13); });
    file->addSeparator();
    mnuExit = item(file, QStringLiteral("&Exit"), {}, [this] { close(); });

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuUndo = editorKeys(item(edit, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), command(platform::CmdUndo)));
    mnuRedo = item(edit, QStringLiteral("&Redo"), {}, command(platform::CmdRedo));
    edit->addSeparator();
    mnuCut = editorKeys(item(edit, QStringLiteral("&Cut"), QKeySequence(Qt::SHIFT | Qt::Key_Delete), &frmEditor::mnuCut_Click));
    mnuCopy = editorKeys(item(edit, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_Insert), &frmEditor::mnuCopy_Click));
    mnuPaste = editorKeys(item(edit, QStringLiteral("&Paste"), QKeySequence(Qt::SHIFT | Qt::Key_Insert), &frmEditor::mnuPaste_Click));
    edit->addSeparator();
    mnuDelete = editorKeys(item(edit, QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete), command(platform::CmdDelete)));
    mnuSelectAll = editorKeys(item(edit, QStringLiteral("&Select All"), QKeySequence(Qt::CTRL | Qt::Key_A), command(platform::CmdSelectAll)));
    edit->addSeparator();
    mnuDateTime = item(edit, QStringLiteral("Date/&Time"), {}, &frmEditor::mnuDateTime_Click);

    QMenu *search = menuBar()->addMenu(QStringLiteral("&Search"));
    mnuFind = item(search, QStringLiteral("&Find"), QKeySequence(Qt::CTRL | Qt::Key_F), command(platform::CmdFind));
    mnuReplace = item(search, QStringLiteral("&Replace"), QKeySequence(Qt::CTRL | Qt::Key_H), command(platform::CmdReplace));
    search->addSeparator();
    mnuGoto = item(search, QStringLiteral("&Goto Line"), QKeySequence(Qt::CTRL | Qt::Key_G), command(platform::CmdGoToLine));

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    mnuConsole = view->addAction(QStringLiteral("&View Console"));
    mnuConsole->setCheckable(true);
    mnuConsole->setChecked(true);
    connect(mnuConsole, &QAction::triggered, this, &frmEditor::ShowConsole);

    mnuLanguage = menuBar()->addMenu(QStringLiteral("&Language"));
    QAction *tmpl = mnuLanguage->addAction(QString());
    tmpl->setCheckable(true);
    Lang << tmpl;

    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuOptions = item(tools, QStringLiteral("&Editor Options"), {}, command(platform::CmdProperties));

    QMenu *about = menuBar()->addMenu(QStringLiteral("&About"));
    mnuAbout = item(about, QStringLiteral("&About Zindle Editor"), {}, &frmEditor::mnuAbout_Click);
}

void frmEditor::Form_Load()
{
    bool ok = false;
    const bool shown = TextToBool(GetSetting(QStringLiteral("View"), QStringLiteral("Con"), QStringLiteral("True")), &ok);
    ShowConsole(shown || !ok);
    m_changed = false;
    m_currentFile.clear();
    LoadEditorSettings(txtEdit); // stops at a value it cannot read; the rest keep their defaults
    setWindowTitle(kNewFileCaption);
    txtEdit->setFocus();
    m_dragging = false;
    const int top = TextToInt(GetSetting(QStringLiteral("Splitter"), QStringLiteral("Top"), QString::number(m_splitterTop)), &ok);
    if (ok)
        m_splitterTop = top;
    UpdateColors();
    LayoutWindow();
}

void frmEditor::LoadLanguages(const QString &folder)
{
    m_languages.LoadLanguages(folder);
    for (int i = 1; i < m_languages.menu.size(); ++i) {
        const QString &caption = m_languages.menu[i];
        QAction *action = mnuLanguage->addAction(caption);
        if (caption == QLatin1String("-")) {
            action->setSeparator(true);
        } else {
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, action] { Lang_Click(action); });
        }
        Lang << action;
    }
    Lang[0]->setVisible(false);
}

void frmEditor::startDdeService()
{
    // A second pad cannot take the title: it serves under the title and its
    // process id, and its hook programs are told so.
    const QStringList names{PadTitle, PadTitle + QLatin1Char(' ') + QString::number(QCoreApplication::applicationPid())};
    for (const QString &name : names) {
        auto server = std::make_unique<platform::DdeServer>(name, platform::ConsoleTopic);
        if (!server->listen())
            continue;
        server->setExecuteHandler([this](const QString &message) {
            for (const QString &request : platform::SplitOutputRequests(message)) {
                if (const auto line = ParseOutputRequest(request))
                    PutStatus(line->text, false, line->prompt);
            }
        });
        m_dde = std::move(server);
        m_serviceName = name;
        return;
    }
}

QString frmEditor::ServiceName() const
{
    return m_serviceName;
}

// ---- files ----

void frmEditor::setCaptionFor(const QString &file)
{
    setWindowTitle(file.isEmpty() ? kNewFileCaption : kCaptionPrefix + file);
}

bool frmEditor::SavePrompt()
{
    if (!m_changed)
        return true;
    const int answer = MsgBox(QStringLiteral("Do you want to save changes to the current file?"),
                              platform::vbQuestion | platform::vbYesNoCancel, QStringLiteral("Save"));
    if (answer == platform::vbNo)
        return true;
    if (answer != platform::vbYes)
        return false;
    // A cancelled save dialog or a failed save keeps the text: nothing goes on.
    return SaveFile(m_currentFile);
}

void frmEditor::OpenFile(QString &Filename)
{
    if (!Filename.isEmpty())
        Filename = TrimBlanks(QString(Filename).remove(QLatin1Char('"')));
    if (!SavePrompt())
        return;
    if (Filename.isEmpty()) {
        platform::FileDialogRequest request;
        request.filter = m_languages.allFilesFilter + QLatin1Char('|') + m_languages.openFilter;
        const QStringList chosen = PromptService::instance().openFileNames(request);
        Filename = chosen.value(0);
    } else if (!isVisible()) {
        showMaximized();
    }
    if (Filename.isEmpty())
        return;
    QString error;
    if (!txtEdit->OpenFile(Filename, &error)) {
        // The editor keeps the text and the name shown before.
        MsgBox(QStringLiteral("Unable to open file ") + Filename + QStringLiteral(". ") + error, platform::vbCritical, PadTitle);
        return;
    }
    m_currentFile = Filename;
    m_changed = false;
    setCaptionFor(Filename);
    SetFileLang(GetLastPart(Filename, QStringLiteral(".")));
}

bool frmEditor::SaveFile(QString &Filename)
{
    if (!m_changed)
        return true;
    if (Filename.isEmpty()) {
        platform::FileDialogRequest request;
        request.filter = QStringLiteral("All Files|*.*|") + m_languages.openFilter;
        request.overwritePrompt = true;
        Filename = PromptService::instance().saveFileName(request);
    }
    SetFileLang(GetLastPart(Filename, QStringLiteral(".")));
    if (Filename.isEmpty())
        return false; // cancelled: the text stays changed
    QString error;
    if (!txtEdit->SaveFile(Filename, true, &error)) {
        MsgBox(QStringLiteral("Unable to save the file. ") + error, platform::vbCritical, PadTitle);
        return false;
    }
    m_changed = false;
    setCaptionFor(Filename);
    return true;
}

void frmEditor::mnuFileNew_Click()
{
    if (!SavePrompt())
        return;
    m_changed = false;
    m_currentFile.clear();
    setCaptionFor(QString());
    txtEdit->SetText(QString());
    txtEdit->setFocus();
}

void frmEditor::mnuSave_Click()
{
    m_changed = true;
    SaveFile(m_currentFile);
}

void frmEditor::mnuSaveAs_Click()
{
    platform::FileDialogRequest request;
    request.filter = QStringLiteral("All Files|*.*|") + m_languages.openFilter;
    request.overwritePrompt = true;
    const QString name = PromptService::instance().saveFileName(request);
    if (name.isEmpty())
        return;
    QString error;
    if (!txtEdit->SaveFile(name, true, &error)) {
        MsgBox(QStringLiteral("Unable to save the file. ") + error, platform::vbCritical, PadTitle);
        return;
    }
    m_changed = false;
    m_currentFile = name;
    setCaptionFor(name);
    SetFileLang(GetLastPart(name, QStringLiteral(".")));
}

void frmEditor::closeEvent(QCloseEvent *event)
{
    const bool goOn = SavePrompt();
    SaveEditorSettings(txtEdit); // also when the close is cancelled
    if (goOn)
        event->accept();
    else
        event->ignore();
}

// ---- edit and language menus ----

void frmEditor::mnuCopy_Click()
{
    QApplication::clipboard()->setText(txtEdit->SelText());
}

void frmEditor::mnuCut_Click()
{
    mnuCopy_Click();
    txtEdit->SetSelText(QString());
}

void frmEditor::mnuPaste_Click()
{
    txtEdit->SetSelText(QApplication::clipboard()->text());
}

void frmEditor::mnuDateTime_Click()
{
    txtEdit->SetSelText(QLocale::system().toString(QDateTime::currentDateTime(), QStringLiteral("dd MMM yyyy, HH:mm:ss")));
}

void frmEditor::mnuAbout_Click()
{
    frmAbout about(this);
    about.exec();
}

void frmEditor::Lang_Click(QAction *item)
{
    for (QAction *action : std::as_const(Lang))
        action->setChecked(false);
    if (txtEdit->SetLanguage(item->text()))
        item->setChecked(true);
}

void frmEditor::SetFileLang(const QString &FileExt)
{
    if (!txtEdit->SetLanguage(GetFileLang(FileExt)))
        txtEdit->SetLanguage(QString());
    const QString language = txtEdit->language().toLower();
    for (QAction *action : std::as_const(Lang))
        action->setChecked(!action->isSeparator() && action->text().toLower() == language);
}

// ---- console ----

void frmEditor::PutStatus(const QString &mStatus, bool IfBreak, bool IfPrompt)
{
    const QString s = StatusText(mStatus, IfPrompt);
    QTextCursor end(txtOP->document());
    end.movePosition(QTextCursor::End);
    if (IfBreak) {
        end.insertText(QLatin1Char('\n') + s + QLatin1Char('\n'));
        return;
    }
    end.insertText(s + QLatin1Char('\n'));
    txtOP->moveCursor(QTextCursor::End);
    txtOP->ensureCursorVisible();
}

void frmEditor::UpdateColors()
{
    bool ok = false;
    const int fore = TextToInt(GetInterfaceSetting(QStringLiteral("Console"), QStringLiteral("0"), 0), &ok);
    QPalette palette = txtOP->palette();
    if (ok)
        palette.setColor(QPalette::Text, CodeEditor::toQColor(fore));
    const int back = TextToInt(GetInterfaceSetting(QStringLiteral("Console"), QStringLiteral("1"), 0xFFFFFF), &ok);
    if (ok)
        palette.setColor(QPalette::Base, CodeEditor::toQColor(back));
    txtOP->setPalette(palette);
    txtCom->setPalette(palette);
    QFont font = txtOP->font();
    const QString name = GetInterfaceSetting(QStringLiteral("Console"), QStringLiteral("Font"), font.family()).toString();
    if (!name.isEmpty())
        font.setFamily(name);
    const bool bold = TextToBool(GetInterfaceSetting(QStringLiteral("Console"), QStringLiteral("Fontbold"), font.bold()), &ok);
    if (ok)
        font.setBold(bold);
    txtOP->setFont(font);
    txtCom->setFont(font);
}

void frmEditor::RunCommand()
{
    const QString cmd = ConsoleCommand(txtCom->currentText());
    if (cmd.toLower() != QLatin1String("cls")) {
        const QString batch = platform::WriteBatchFile(QStringLiteral("conzind"), {cmd});
        PutStatus(cmd, false, true);
        const QString hook = platform::AppPaths::programFolder() + QStringLiteral("/zdhook");
        // Without a service of its own the output would have nowhere to go.
        const bool started = !batch.isEmpty() && !ServiceName().isEmpty() && platform::StartHook(hook, batch, ServiceName());
        if (!started) {
            QFile::remove(batch);
            MsgBox(QStringLiteral("Unable to execute the console application"), platform::vbCritical, PadTitle);
        }
        PutStatus(QString(), false, false);
    }
    ChangeDirFromCommand(cmd); // a folder that does not exist is passed over
    if (cmd.toLower() == QLatin1String("cls"))
        txtOP->clear();
    QStringList history;
    for (int i = 0; i < txtCom->count(); ++i)
        history << txtCom->itemText(i);
    history = UpdateHistory(history, cmd);
    txtCom->clear();
    txtCom->addItems(history);
    txtCom->setCurrentIndex(0);
    // The line shows the command again, selected: the next one typed replaces it.
    txtCom->lineEdit()->selectAll();
}

void frmEditor::ShowConsole(bool shown)
{
    mnuConsole->setChecked(shown);
    picSpl->setVisible(shown);
    SaveSetting(QStringLiteral("View"), QStringLiteral("Con"), shown ? QStringLiteral("True") : QStringLiteral("False"));
    LayoutWindow();
}

int frmEditor::SplitterTop() const
{
    return ClampSplitterTop(m_splitterTop, twips(centralWidget()->height()));
}

void frmEditor::DragSplitterTo(int top)
{
    m_splitterTop = ClampSplitterTop(top, twips(centralWidget()->height()));
    SaveSetting(QStringLiteral("Splitter"), QStringLiteral("Top"), QString::number(m_splitterTop));
    LayoutWindow();
}

void frmEditor::LayoutWindow()
{
    QWidget *client = centralWidget();
    const int width = client->width();
    const int height = client->height();
    // The stored top is kept as the user left it; a window too small for it
    // shows the bar clamped.
    const int top = px(SplitterTop());
    picSpl->setGeometry(0, top, width, px(kSplitterHeight));
    const bool console = mnuConsole->isChecked();
    picConsole->setVisible(console);
    if (!console) {
        txtEdit->setGeometry(0, 0, width, height);
        return;
    }
    txtEdit->setGeometry(0, 0, width, top);
    const int panelTop = top + px(kSplitterHeight);
    picConsole->setGeometry(0, panelTop, width, std::max(0, height - panelTop));
    const int inner = picConsole->height();
    const int comHeight = txtCom->sizeHint().height();
    txtOP->setGeometry(0, 0, width, std::max(0, inner - comHeight - px(100)));
    txtCom->setGeometry(0, txtOP->height() + px(50), std::max(0, width - cmdRun->width() - px(100)), comHeight);
    cmdRun->move(txtCom->x() + txtCom->width() + px(50), txtCom->y());
}

void frmEditor::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    LayoutWindow();
}

bool frmEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        LayoutWindow();
    } else if (watched == txtEdit && event->type() == QEvent::ShortcutOverride) {
        // The editor claims every key it has a binding for; the Edit menu's
        // keys go to the menu's commands instead, so both act the same way.
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (QAction *action : std::as_const(m_editorKeys)) {
            if (action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    } else if (watched == picSpl) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_dragging = true;
            return true;
        case QEvent::MouseMove:
            if (m_dragging) // the bar follows the pointer; the rest waits for the release
                picSpl->move(0, picSpl->y() + int(mouse->position().y()));
            return true;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            DragSplitterTo(twips(picSpl->y()));
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace pellor::pad
