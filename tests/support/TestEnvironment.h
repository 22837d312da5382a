#pragma once
// A private HOME / XDG set for one test process, and the headless Qt settings.
// Created by the test main before QApplication; child processes inherit it.

#include <QString>
#include <QTemporaryDir>

namespace pellor::test {

class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    static TestEnvironment *instance();

    QString home() const;        // $HOME
    QString dataHome() const;    // $XDG_DATA_HOME
    QString configHome() const;  // $XDG_CONFIG_HOME
    QString runtimeDir() const;  // $XDG_RUNTIME_DIR (0700)
    // A fresh empty folder inside the private home, for a test's own files.
    QString makeDir(const QString &name) const;

private:
    QTemporaryDir m_root;
};

// Folder of the built programs (pellor, veltobin, ...).
QString binDir();
// Root of the source tree (for fixtures under tests/).
QString sourceDir();

} // namespace pellor::test
