#pragma once
// Creation of a component by its programmatic identifier "Library.Class".
//
// Classes registered in-process (linked into the program) are found first.
// Otherwise Library names a component library (see contract/PellorComponent.h):
// the file Library.so in the program's plugins/ folder, else in its
// components/ folder (AppPaths). Libraries are loaded from nowhere else, not
// from the current folder, and a library file, or the folder holding it, that
// another user may write is refused: loading a library runs its code.
// A library is loaded once and stays loaded; every creation makes a new object.
// The libraries a start will need may be loaded ahead on a thread of their
// own (preload), while the main thread draws; the objects are still made on
// the main thread, when asked for.
//
// GUI thread only (the preload's own thread aside). Nothing is thrown;
// failures come back as a text.

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

namespace pellor::platform {

class ComponentFactory
{
public:
    // Makes a new object; it takes the parent given (nullptr for none).
    using Creator = std::function<QObject *(QWidget *parent)>;

    // Registers a class linked into the program under its identifier
    // (matched without regard to case); a later registration replaces it.
    static void registerClass(const QString &progId, Creator creator);
    static void unregisterClass(const QString &progId);

    // A new object of the class, owned by parent when one is given, else by
    // the caller; nullptr, with the reason in *error, when it cannot be made
    // (malformed identifier, no such library or class, refused library).
    static QObject *create(const QString &progId, QWidget *parent = nullptr, QString *error = nullptr);

    // The library file that a library name stands for: plugins/ first, then
    // components/; "" when neither holds it or the name is not a plain file name.
    static QString libraryFile(const QString &libraryName);

    // Why this library file must not be loaded; "" when it may be. Checks the
    // file and its folder (and, for a link, the file it points to and that
    // file's folder): each must be owned by this user or by root, and be
    // writable by no one else.
    static QString refusalOf(const QString &libraryFile);

    // The classes a library file declares in its metadata, read without
    // loading its code; empty for a file that is no component library.
    static QStringList declaredClasses(const QString &libraryFile);

    // The address of `symbol` in the library named `libraryName` (a plain
    // library, no component metadata needed), found and checked as create()
    // finds and checks a component library, loaded once and kept for the run;
    // nullptr, with the reason in *error, when it cannot be had.
    static QFunctionPointer resolve(const QString &libraryName, const char *symbol, QString *error = nullptr);

    // Starts loading, on a thread of its own, the component libraries of
    // these identifiers that creation would load: found as create() finds
    // them and passing the same checks (a refused library is not touched),
    // declaring their class. Returns at once; the next creation, class list
    // or preload waits for it to end. Creation itself is unchanged: it checks
    // the library again and makes its objects on the calling thread.
    static void preload(const QStringList &progIds);
    // Waits until a preload under way has ended.
    static void finishPreload();
};

} // namespace pellor::platform
