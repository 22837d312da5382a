// The peer of the start-up and typing benchmarks: a bare main window holding
// one editor, reporting when it is on screen the same way Pellor does. With
// "--maximized" it opens filling the screen, as a program that opens
// maximised does; a file named on the command line is read into the editor
// and coloured as C++, as the editors it stands beside colour it, and the
// window is named after it.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTimer>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *editor = new QsciScintilla;
    window.setCentralWidget(editor);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool maximized = arguments.removeAll(QStringLiteral("--maximized")) > 0;
    if (!arguments.isEmpty()) {
        QFile file(arguments.first());
        if (file.open(QIODevice::ReadOnly)) {
            editor->setUtf8(true);
            editor->setLexer(new QsciLexerCPP(editor));
            const QByteArray text = file.readAll();
            editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, text.size(), text.constData());
            editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            window.setWindowTitle(QFileInfo(file).fileName());
        }
    }
    if (maximized)
        window.showMaximized();
    else
        window.show();
    editor->setFocus();
    QTimer::singleShot(0, [] { std::fprintf(stderr, "pellor.startup: frame shown\n"); std::fflush(stderr); });
    return app.exec();
}
