#pragma once
// A real FTP server on 127.0.0.1 for one test: pyftpdlib serving a folder of
// the test's own on a free port, with one named login, stopped by its
// process id when the fixture goes.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <signal.h>

namespace pellor::test {

class FtpServer
{
public:
    static constexpr const char *User = "webuser";
    static constexpr const char *Password = "s3cret-Pass";

    // A hostile server: when set, PWD answers with this folder, quoted as it
    // is, whatever characters it holds.
    QString pwdFolder;

    // Serves `root` (made when missing); false when the server did not come up.
    // A port of 0 takes a free one; a server started again gives its old one.
    // A read limit (bytes a second) slows what the server takes in, so a test
    // can act in the middle of an upload however fast the machine is; a write
    // limit slows what it sends (listings and downloads) the same way.
    bool start(const QString &root, quint16 port = 0, int readLimit = 0, int writeLimit = 0)
    {
        m_root = root;
        QDir().mkpath(root);
        m_port = port;
        if (m_port == 0) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost, 0))
                return false;
            m_port = probe.serverPort();
        }
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        if (readLimit > 0 || writeLimit > 0 || !pwdFolder.isEmpty()) {
            static const char *throttled =
                "import sys\n"
                "from pyftpdlib.authorizers import DummyAuthorizer\n"
                "from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler\n"
                "from pyftpdlib.servers import FTPServer\n"
                "root, port, user, password, limit, out, pwd = sys.argv[1:8]\n"
                "if pwd:\n"
                "    FTPHandler.ftp_PWD = lambda self, line: self.respond('257 \"%s\" is the current directory.' % pwd)\n"
                "users = DummyAuthorizer()\n"
                "users.add_user(user, password, root, perm='elradfmwMT')\n"
                "ThrottledDTPHandler.read_limit = int(limit)\n"
                "ThrottledDTPHandler.write_limit = int(out)\n"
                "FTPHandler.authorizer = users\n"
                "FTPHandler.dtp_handler = ThrottledDTPHandler\n"
                "FTPServer(('127.0.0.1', int(port)), FTPHandler).serve_forever()\n";
            m_process.start(QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral("-c"), QString::fromLatin1(throttled), root, QString::number(m_port),
                             QString::fromLatin1(User), QString::fromLatin1(Password), QString::number(readLimit),
                             QString::number(writeLimit), pwdFolder});
        } else {
            m_process.start(QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                             QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_port),
                             QStringLiteral("-w"), QStringLiteral("-d"), root, QStringLiteral("-u"),
                             QString::fromLatin1(User), QStringLiteral("-P"), QString::fromLatin1(Password)});
        }
        if (!m_process.waitForStarted(5000))
            return false;
        return QTest::qWaitFor([this] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            return socket.waitForConnected(100);
        }, 10000);
    }

    // Ends the server at once, as a server that vanishes does.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }

    ~FtpServer() { stop(); }

    quint16 port() const { return m_port; }
    QString root() const { return m_root; }
    QString path(const QString &name) const { return m_root + u'/' + name; }

    bool put(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    QByteArray get(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_root;
};

} // namespace pellor::test
