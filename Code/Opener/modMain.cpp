// The opener program: never shows a window of its own, only its error box.

#include "Code/Opener/frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    pellor::opener::frmMain form(pellor::opener::OpenerCommandLine(QApplication::arguments()),
                                 pellor::opener::OpenerEnvironment::desktop());
    QObject::connect(&form, &pellor::opener::frmMain::finished, &app, &QApplication::quit, Qt::QueuedConnection);
    form.Form_Load();
    return app.exec();
}
