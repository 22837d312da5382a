// zindle: the pad.
#include "pad/frmEditor.h"
#include "pad/modRegEditor.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <memory>

// "frame shown" once the window is on screen (the start-up benchmark waits on it).
Q_LOGGING_CATEGORY(lcPadStartup, "zindle.startup", QtWarningMsg)

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zindle"));
    std::unique_ptr<pellor::pad::frmEditor> window(pellor::pad::Main(pellor::pad::CommandLineOf(QApplication::arguments())));
    QTimer::singleShot(0, [] { qCInfo(lcPadStartup, "frame shown"); });
    return QApplication::exec();
}
