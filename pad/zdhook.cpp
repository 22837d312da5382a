// zdhook BATCHFILE [SERVICE]: runs the pad's console batch file and sends its
// output to the pad (SERVICE, by default the pad's title) line by line.
#include "pad/PadSettings.h"
#include "platform/console/ConsoleRunner.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 2;
    const QString service = args.size() > 2 ? args.at(2) : pellor::pad::PadTitle;
    return pellor::platform::RunHook(args.at(1), service) < 0 ? 1 : 0;
}
