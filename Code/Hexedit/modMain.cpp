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

    // The arguments are the command line; the file is that line with its
    // double quotes removed, so a name with blanks arrives whole either way.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    QString file;
    if (!commandLine.trimmed().isEmpty())
        file = QString(commandLine).remove(QLatin1Char('"'));

    frmBin window;
    window.show();
    if (!file.isEmpty()) {
        window.StartFile = file;
        window.cmdFileOpen_Click();
    }
    return app.exec();
}
