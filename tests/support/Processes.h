#pragma once
// Finding a program that another program started detached, by its argument
// list, so that a test can see it run and end it by its id.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <signal.h>

namespace pellor::test {

// The id of a running process whose arguments are exactly `arguments`
// (program first), or 0.
inline qint64 findProcess(const QStringList &arguments)
{
    const QStringList ids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &id : ids) {
        bool numeric = false;
        const qint64 pid = id.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile cmdline(QStringLiteral("/proc/") + id + QStringLiteral("/cmdline"));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue; // gone meanwhile
        QByteArray raw = cmdline.readAll();
        if (raw.endsWith('\0'))
            raw.chop(1);
        QStringList args;
        for (const QByteArray &part : raw.split('\0'))
            args << QFile::decodeName(part);
        if (args == arguments)
            return pid;
    }
    return 0;
}

// Whether the process has the file mapped or open (it read it).
inline bool processHoldsFile(qint64 pid, const QString &path)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(path)))
        return true;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == path)
            return true;
    }
    return false;
}

inline void endProcess(qint64 pid)
{
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

} // namespace pellor::test
