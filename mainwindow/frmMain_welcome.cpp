// The welcome page's way into the frame, and the "new_project" command.

#include "mainwindow/frmMain.h"

#include "panes/frmWelcome.h"

void frmMain::wireWelcomePage()
{
    auto &services = welcomeServices();
    services.execM = [this](const QString &command) { return ExecM(command); };
    services.showHelpDocument = [this](const QString &page) { ShowHelpDocument(page); };
    // Until the work desk brings its folder chooser the page asks for a folder itself.
    services.hasFolderChooser = [this] { return bool(GetLibPath); };
    services.getLibPath = [this](QString &LibPath, const QString &FormCaption, const QString &Desc,
                                 const QString &BottomCap, bool IfSel, bool ForLibrary) {
        return GetLibPath ? GetLibPath(LibPath, FormCaption, Desc, BottomCap, IfSel, ForLibrary) : QString();
    };
    services.owner = [this]() -> QWidget * { return this; };
    dispatcher.setBody(QStringLiteral("ShowNewProj"), [] {
        frmWelcome::ShowNewProj(true);
        return QString();
    });
}
