#pragma once
// The welcome page "Pellor Dashboard": greets the user at start with a tip of
// the day, creates a new project folder from a template, and links to opening
// a document, FTP, a project folder and help. When its show-at-start option
// is off a start gets a new untitled text document instead.
//
// The page is made only when ShowNewProj shows it (never at a start with a
// file or with "/nointro"), and reaches the frame through the services the
// frame sets below.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class LabelControl;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// What the page asks of the frame; each may be empty.
struct WelcomeServices
{
    // Runs a frame command ("open_document", ...).
    std::function<QString(const QString &command)> execM;
    // Shows a help page.
    std::function<void(const QString &page)> showHelpDocument;
    // The folder chooser for a new project: returns the name entered and
    // sets LibPath to the chosen folder ("" when cancelled).
    std::function<QString(QString &LibPath, const QString &FormCaption, const QString &Desc,
                          const QString &BottomCap, bool IfSel, bool ForLibrary)>
        getLibPath;
    // Whether getLibPath has a chooser behind it; without one the page asks
    // for a folder through the prompt service.
    std::function<bool()> hasFolderChooser;
    // The window the page is modal to.
    std::function<QWidget *()> owner;
};
WelcomeServices &welcomeServices();

namespace pellor::panes {

// A project template: a sub-folder of the templates folder.
struct ProjectTemplate
{
    QString caption; // the folder's name followed by " Project"
    QString folder;  // its full path
    QString iconFile; // its "icon.ico" (any letter case); "" when it has none
};
// The templates in name order; none when the folder does not exist.
QList<ProjectTemplate> ListProjectTemplates(const QString &templatesFolder);

// The folder a new project goes into when none is remembered.
QString DefaultProjectFolder();

// The lines of a tips file as tips (not trimmed; empty lines count).
QStringList ReadTips(const QString &path);

} // namespace pellor::panes

class frmWelcome : public QDialog
{
    Q_OBJECT
public:
    // Shows the page modally when Explicit is true or its show-at-start
    // option is on; otherwise opens a new untitled text document. Returns
    // when the page has closed and the command of the link that closed it ran.
    static void ShowNewProj(bool Explicit = false);
    // The page while ShowNewProj shows it; null otherwise.
    static frmWelcome *current();

    explicit frmWelcome(QWidget *owner = nullptr);
    ~frmWelcome() override;

    // Reads the tips and shows one at random; false for "" or a missing file.
    bool LoadTips(const QString &sFile);
    // Fills the template list from the templates folder.
    void LoadFolders();
    void DisplayCurrentTip();
    // Highlights link n (red, underlined, with the keyboard), or none for -1.
    void SetBackGround(int link);
    // Creates the project from the selected template; false when a check
    // stopped it (the user was told why) and the page stays open.
    bool CreateProject();

    // The links, in this order.
    enum Link { CreateNow, OpenDocument, OpenFromFtp, OpenProjectFolder, HelpSupport, Cancel, Quickstart, LinkCount };
    // Runs a link's action as a click on it does.
    void runLink(int link);
    int currentLink() const { return m_currentLink; }
    QStringList tips() const { return m_tips; }
    int currentTip() const { return m_currentTip; }

    QListWidget *lstNew = nullptr;
    QPlainTextEdit *txtInfo = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtFolder = nullptr;
    QPushButton *cmdFolder = nullptr;
    QLineEdit *txtUrl = nullptr;
    std::vector<LabelControl *> lblCommand;
    QLabel *lblTipText = nullptr;
    QCheckBox *chkLoadTipsAtStartup = nullptr;
    QPushButton *cmdDef = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *imgLeft = nullptr;
    QLabel *imgMan = nullptr;

    void cmdFolder_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

public:
    void done(int result) override;

private:
    void buildControls();
    void loadPictures();
    void showTemplateInfo();
    void PickRandomTip();

    QStringList m_tips;
    int m_currentTip = 0; // 1-based; 0 when none
    int m_currentLink = CreateNow;
    QString m_commandAfterClose; // the frame command a Tasks link runs once the page is closed
    bool m_shown = false;
};
