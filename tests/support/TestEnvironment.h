#pragma once
// A private HOME / XDG set for each test. The test main makes the first one
// before QApplication and a fresh one before every test case, so cases of one
// test program share no files, settings or sockets whether ctest runs them
// one by one or the program runs whole. Child processes inherit the set of the
// case that starts them.

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace pellor::test {

class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    static TestEnvironment *instance();

    // Points HOME and the XDG folders at a new set of empty folders and
    // removes the previous set.
    void renew();

    QString home() const;        // $HOME
    QString dataHome() const;    // $XDG_DATA_HOME
    QString configHome() const;  // $XDG_CONFIG_HOME
    QString runtimeDir() const;  // $XDG_RUNTIME_DIR (0700)
    // A fresh empty folder inside the private home, for a test's own files.
    QString makeDir(const QString &name) const;
    // How many times renew() was called: in a test program, the cases
    // started in this process, the current one included.
    int renewals() const { return m_renewals; }

private:
    std::unique_ptr<QTemporaryDir> m_root;
    int m_renewals = -1; // the first set is made by the constructor
};

// For a case that checks the whole process (the libraries it has loaded, its
// heap): false when other cases ran before it in this process, after running
// it again in a process of its own and reporting that run's result; the
// caller then returns. True when it is alone and goes on.
bool aloneInProcess();

// Folder of the built programs (pellor, veltobin, ...).
QString binDir();
// Root of the source tree (for fixtures under tests/).
QString sourceDir();

} // namespace pellor::test
