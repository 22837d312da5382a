// conhook BATCHFILE [SERVICE]: runs a console batch file of the main program
// and sends its output to the program's console (SERVICE, by default the
// main program's title) as it arrives. Its exit code is the command's, or
// 255 when the batch file could not be run.
#include "platform/console/ConsoleRunner.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 255;
    const QString service = args.size() > 2 ? args.at(2) : QStringLiteral("Pellor");
    const int code = pellor::platform::RunHook(args.at(1), service);
    return code < 0 ? 255 : code & 0xFF;
}
