// The peer of the start-up benchmark: a bare main window holding one editor,
// reporting when it is on screen the same way Pellor does. With "--maximized"
// it opens filling the screen, as a program that opens maximised does.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <Qsci/qsciscintilla.h>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QsciScintilla);
    if (QCoreApplication::arguments().contains(QStringLiteral("--maximized")))
        window.showMaximized();
    else
        window.show();
    QTimer::singleShot(0, [] { std::fprintf(stderr, "pellor.startup: frame shown\n"); std::fflush(stderr); });
    return app.exec();
}
