// The binary editor's start: one window, and the file named on the command
// line, if any, opened in it.
#include "Code/Hexedit/frmBin.h"

#include "platform/paths/AppPaths.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltobin"));
    pellor::platform::AppPaths::setRootName(QStringLiteral("Veltobin"));

    const QString file = frmBin::StartFileFromArguments(QApplication::arguments().mid(1));

    frmBin window;
    window.show();
    if (!file.isEmpty()) {
        window.StartFile = file;
        window.cmdFileOpen_Click();
    }
    return app.exec();
}
