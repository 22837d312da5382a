/*
 * Mounts a one-file FUSE file system and forks a child that answers the kernel's requests for it.
 * The constructor opens the device, mounts, and only then forks; the child loops in serve, which
 * turns each request it reads into at most one reply. Parent and child share just a pipe: the
 * child sees its write end close, whether by the destructor or by the parent's death, and leaves.
 * A failed step in the constructor records its reason and leaves the object unmounted.
 */
#include "tests/support/FailingDisk.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <linux/fuse.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pellor::test {

namespace {

constexpr quint64 kRoot = FUSE_ROOT_ID;
constexpr quint64 kFile = 2;
// Must match the name that file() appends in the header, or the lookup answers ENOENT.
constexpr char kName[] = "disk.bin";
constexpr quint64 kValid = 3600;             // seconds the kernel may keep names and attributes
constexpr qint64 kMaxRead = qint64(1) << 20; // more than the kernel asks for at once

fuse_attr attributes(quint64 node, qint64 size)
{
    fuse_attr a{};
    a.ino = node;
    a.mode = node == kRoot ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    a.nlink = node == kRoot ? 2 : 1;
    a.size = node == kRoot ? 0 : quint64(size);
    // Rounds up to 512-byte units: a size of 1000 gives 1511 / 512 = 2 blocks.
    a.blocks = (a.size + 511) / 512;
    a.blksize = 4096;
    return a;
}

// Answers the kernel's requests on `device` until `life` closes (the test
// ended the disk, or died). Runs in the child: it allocates nothing.
void serve(int device, int life, qint64 size, qint64 badFrom, qint64 badLength, char *in, size_t inSize, char *out)
{
    for (;;) {
        pollfd fds[2] = {{device, POLLIN, 0}, {life, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Nothing is ever written to this pipe, so an event here means its write end closed; poll
        // reports that hangup even unasked. It is checked before the device, so stopping wins over
        // a waiting request.
        if (fds[1].revents)
            return;
        const ssize_t n = ::read(device, in, inSize);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT))
            continue; // ENOENT: the request was interrupted meanwhile
        if (n < ssize_t(sizeof(fuse_in_header)))
            return; // unmounted
        const auto *head = reinterpret_cast<const fuse_in_header *>(in);
        const char *arg = in + sizeof(fuse_in_header);

        // The body is appended behind room left for the header, which is filled in last, once
        // length and error are known.
        int error = 0;
        size_t length = sizeof(fuse_out_header);
        auto answer = [&](const void *data, size_t bytes) {
            std::memcpy(out + length, data, bytes);
            length += bytes;
        };
        switch (head->opcode) {
        case FUSE_INIT: {
            const auto *init = reinterpret_cast<const fuse_init_in *>(arg);
            fuse_init_out reply{};
            reply.major = FUSE_KERNEL_VERSION;
            reply.minor = std::min<uint32_t>(init->minor, FUSE_KERNEL_MINOR_VERSION);
            reply.max_readahead = init->max_readahead;
            reply.max_background = 1;
            reply.congestion_threshold = 1;
            reply.max_write = 4096;
            reply.time_gran = 1;
            answer(&reply, sizeof(reply));
            break;
        }
        case FUSE_LOOKUP: {
            // For a lookup the argument is the null-terminated name itself.
            if (head->nodeid != kRoot || std::strcmp(arg, kName) != 0) {
                error = -ENOENT;
                break;
            }
            fuse_entry_out entry{};
            entry.nodeid = kFile;
            entry.entry_valid = kValid;
            entry.attr_valid = kValid;
            entry.attr = attributes(kFile, size);
            answer(&entry, sizeof(entry));
            break;
        }
        case FUSE_GETATTR: {
            fuse_attr_out attr{};
            attr.attr_valid = kValid;
            attr.attr = attributes(head->nodeid, size);
            answer(&attr, sizeof(attr));
            break;
        }
        case FUSE_OPEN:
        case FUSE_OPENDIR: {
            fuse_open_out open{};
            open.fh = head->nodeid;
            open.open_flags = FOPEN_KEEP_CACHE;
            answer(&open, sizeof(open));
            break;
        }
        case FUSE_READ: {
            const auto *read = reinterpret_cast<const fuse_read_in *>(arg);
            const qint64 from = qint64(read->offset);
            // Clamps the read to the end of the file and to the room in the reply buffer: with
            // size 10000, a read of 4096 at 8192 ends at 10000 and returns 1808 bytes. A read
            // starting at or past the end returns none.
            const qint64 to = std::min<qint64>(size, from + std::min<qint64>(read->size, kMaxRead));
            // Both ranges exclude their end. With 100 bad bytes at 5000, a read of 4096..8192
            // fails whole, while 0..4096 is served.
            if (from < badFrom + badLength && to > badFrom) {
                error = -EIO;
                break;
            }
            for (qint64 at = from; at < to; ++at)
                out[length++] = FailingDisk::byteAt(at);
            break;
        }
        // An empty READDIR reply ends the listing, so the folder looks empty although the file
        // opens by name.
        case FUSE_READDIR:
        case FUSE_RELEASE:
        case FUSE_RELEASEDIR:
        case FUSE_FLUSH:
            break; // nothing to answer but success
        case FUSE_STATFS: {
            fuse_statfs_out statfs{};
            statfs.st.bsize = 4096;
            statfs.st.frsize = 4096;
            statfs.st.namelen = 255;
            answer(&statfs, sizeof(statfs));
            break;
        }
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
            continue; // no answer is awaited
        default:
            error = -ENOSYS;
            break;
        }
        // The kernel accepts an error reply only as a bare header.
        if (error != 0)
            length = sizeof(fuse_out_header);
        auto *reply = reinterpret_cast<fuse_out_header *>(out);
        reply->len = uint32_t(length);
        reply->error = error;
        // Pairs the reply with its request.
        reply->unique = head->unique;
        [[maybe_unused]] const ssize_t written = ::write(device, out, length);
    }
}

} // namespace

FailingDisk::FailingDisk(const QString &name, qint64 size, qint64 badFrom, qint64 badLength)
    : m_root(TestEnvironment::instance()->makeDir(name))
{
    const QByteArray root = QFile::encodeName(m_root);
    const int device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device < 0) {
        m_whyNot = QStringLiteral("/dev/fuse: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // The mode is octal, 40000 being a directory. The mount is tied to the open descriptor, so the
    // device has to be opened first.
    const QByteArray options = "fd=" + QByteArray::number(device) + ",rootmode=40000,user_id="
                               + QByteArray::number(::getuid()) + ",group_id=" + QByteArray::number(::getgid());
    if (::mount("failingdisk", root.constData(), "fuse", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        m_whyNot = QString::fromLocal8Bit(std::strerror(errno));
        ::close(device);
        return;
    }
    // The -1 values let the cleanup below tell a failed pipe from a failed fork.
    int life[2] = {-1, -1};
    // Everything the child uses is made before it exists.
    std::vector<char> in(FUSE_MIN_READ_BUFFER + kMaxRead), out(sizeof(fuse_out_header) + kMaxRead);
    // Close-on-exec keeps programs the test starts from holding the write end open, which would
    // hide its closing from the child.
    const pid_t child = ::pipe2(life, O_CLOEXEC) == 0 ? ::fork() : -1;
    // The child drops its own copy of the write end first, or it would never see the hangup. It
    // leaves by _exit, so the parent's exit handlers do not run twice.
    if (child == 0) {
        ::close(life[1]);
        serve(device, life[0], size, badFrom, badLength, in.data(), in.size(), out.data());
        // The test is over, or died: the disk goes, and closing the device
        // ends the connection, so nothing waits on it any more.
        ::umount2(root.constData(), MNT_DETACH);
        ::_exit(0);
    }
    ::close(device);
    if (child < 0) {
        m_whyNot = QString::fromLocal8Bit(std::strerror(errno));
        ::umount2(root.constData(), MNT_DETACH);
        if (life[0] >= 0) {
            ::close(life[0]);
            ::close(life[1]);
        }
        return;
    }
    ::close(life[0]);
    // With the parent's device descriptor closed, the child holds the one that keeps the
    // connection alive.
    m_child = child;
    m_life = life[1];
    m_mounted = true;
}

// The lazy unmount detaches the folder even while a file on it is open. Closing the pipe must come
// before waitpid, since such an open file could otherwise keep the child serving and the wait
// would not end.
FailingDisk::~FailingDisk()
{
    if (!m_mounted)
        return;
    ::umount2(QFile::encodeName(m_root).constData(), MNT_DETACH);
    ::close(m_life);
    int status = 0;
    ::waitpid(m_child, &status, 0);
}

} // namespace pellor::test
