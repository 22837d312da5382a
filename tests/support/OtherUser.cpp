#include "tests/support/OtherUser.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pellor::test {

OtherUser::OtherUser()
    : m_name(QStringLiteral("pellor-other-%1").arg(QCoreApplication::applicationPid()))
{
    if (::geteuid() != 0) {
        m_whyNot = QStringLiteral("not running as root");
        return;
    }
    QProcess add;
    add.start(QStringLiteral("useradd"), {QStringLiteral("--no-create-home"), QStringLiteral("--user-group"),
                                          QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), m_name});
    if (!add.waitForFinished(30000) || add.exitStatus() != QProcess::NormalExit || add.exitCode() != 0) {
        m_whyNot = QStringLiteral("useradd: ") + QString::fromLocal8Bit(add.readAllStandardError()) + add.errorString();
        return;
    }
    const passwd *entry = ::getpwnam(m_name.toLatin1().constData());
    if (!entry) {
        m_whyNot = QStringLiteral("the new account cannot be found");
        QProcess::execute(QStringLiteral("userdel"), {m_name});
        return;
    }
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
    m_made = true;
}

OtherUser::~OtherUser()
{
    if (m_made)
        QProcess::execute(QStringLiteral("userdel"), {m_name});
}

bool OtherUser::canRead(const QString &path) const
{
    if (!m_made)
        return false;
    const QByteArray name = QFile::encodeName(path);
    const bool folder = QFileInfo(path).isDir();
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe after fork in a program with threads.
        if (::setgroups(0, nullptr) != 0 || ::setgid(m_gid) != 0 || ::setuid(m_uid) != 0)
            ::_exit(2);
        if (folder) {
            DIR *dir = ::opendir(name.constData());
            ::_exit(dir ? 0 : 1);
        }
        ::_exit(::open(name.constData(), O_RDONLY) >= 0 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void OtherUser::openTheWayTo(const QString &folder)
{
    const QString root = QFileInfo(TestEnvironment::instance()->home()).path();
    for (QString at = QDir::cleanPath(folder); at.startsWith(root); at = QFileInfo(at).path()) {
        QFile::setPermissions(at, QFile::permissions(at) | QFile::ExeOther | QFile::ExeGroup);
        if (at == root)
            break;
    }
}

} // namespace pellor::test
