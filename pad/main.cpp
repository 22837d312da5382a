// zindle: the pad.
#include "pad/frmEditor.h"
#include "pad/modRegEditor.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zindle"));
    std::unique_ptr<pellor::pad::frmEditor> window(pellor::pad::Main(pellor::pad::CommandLineOf(QApplication::arguments())));
    return QApplication::exec();
}
