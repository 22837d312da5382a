// The inter-process lock: refusals, waiting for a holder to let go, and a
// lock file that cannot be made.

#include "platform/filelock/FileLock.h"
#include "tests/support/TestEnvironment.h"

#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

using pellor::platform::FileLock;

TEST(FileLock, ASecondHolderIsRefusedUntilTheFirstLetsGo)
{
    const QString path = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("locks"))
        + QStringLiteral("/store.lock");
    FileLock first(path);
    ASSERT_TRUE(first.tryLock());
    FileLock second(path);
    EXPECT_FALSE(second.tryLock(30));
    EXPECT_TRUE(second.heldElsewhere());

    // A holder that lets go while the other waits hands the lock over.
    std::thread release([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        first.unlock();
    });
    EXPECT_TRUE(second.tryLock(5000));
    release.join();
    EXPECT_TRUE(second.isLocked());
    EXPECT_FALSE(first.tryLock(0));

    second.unlock();
    EXPECT_TRUE(QFileInfo::exists(path)) << "the lock file stays, so every holder locks the same file";
    EXPECT_TRUE(first.tryLock(0));
}

TEST(FileLock, ALockFileThatCannotBeMadeIsNotSomebodyElsesLock)
{
    FileLock lock(QStringLiteral("/nonexistent-folder-for-pellor/x.lock"));
    EXPECT_FALSE(lock.tryLock(10));
    EXPECT_FALSE(lock.heldElsewhere());
    EXPECT_FALSE(lock.isLocked());
}
