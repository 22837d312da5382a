/*
 * Checks how component libraries are found, refused and loaded, using real shared libraries copied
 * into a program folder made for each test. The fixture points AppPaths at that folder, install
 * puts a library into it, and create asks the factory for an object and turns the outcome into a
 * text. Folder permissions, the current directory and the factory's registered classes belong to
 * the whole process or the disk, so tests that change them put them back when they need the normal
 * state again.
 */
#include "platform/components/ComponentFactory.h"
#include "platform/paths/AppPaths.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using pellor::platform::AppPaths;
using pellor::platform::ComponentFactory;

namespace {

// The folder comes from the build as a string literal, which the compiler joins with the slash.
QString builtComponent(const QString &name)
{
    return QStringLiteral(PELLOR_TEST_COMPONENTS_DIR "/") + name + QStringLiteral(".so");
}

// A program folder of its own, with empty plugins/ and components/.
class ComponentFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("program"));
        QDir().mkpath(program + QStringLiteral("/plugins"));
        QDir().mkpath(program + QStringLiteral("/components"));
        AppPaths::setProgramFolder(program);
    }
    // The program folder is process-wide, so it is reset for the tests that follow.
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    // Copies a built test library into a folder of the program folder.
    QString install(const QString &name, const QString &folder = QStringLiteral("plugins"), const QString &as = {})
    {
        const QString target = program + QLatin1Char('/') + folder + QLatin1Char('/') + (as.isEmpty() ? name : as) + QStringLiteral(".so");
        // QFile::copy does not overwrite, so installing the same name twice into one folder fails
        // here.
        EXPECT_TRUE(QFile::copy(builtComponent(name), target)) << qPrintable(target);
        return target;
    }

    // Returns an empty text on success and the factory's error otherwise. Without made the object
    // is deleted at once; with it, the caller owns the object and has to delete it.
    QString create(const QString &progId, QObject **made = nullptr)
    {
        QString error;
        QObject *object = ComponentFactory::create(progId, nullptr, &error);
        if (made)
            *made = object;
        else
            delete object;
        return object ? QString() : error;
    }

    QString program;
};

TEST_F(ComponentFactoryTest, CreatesANewObjectPerCallByIdentifierInAnyCase)
{
    install(QStringLiteral("PlugA"));
    QObject *first = nullptr, *second = nullptr;
    ASSERT_EQ(create(QStringLiteral("PlugA.IConnect"), &first), QString());
    ASSERT_EQ(create(QStringLiteral("PlugA.iconnect"), &second), QString());
    EXPECT_NE(first, second);
    QString name;
    // The method is called by name through the meta-object, because the test knows the object only
    // as a QObject.
    ASSERT_TRUE(QMetaObject::invokeMethod(first, "PlugName", Q_RETURN_ARG(QString, name)));
    EXPECT_EQ(name, QStringLiteral("Plug &A"));
    delete first;
    delete second;
}

TEST_F(ComponentFactoryTest, FindsControlsInComponentsAndGivesThemTheirParent)
{
    install(QStringLiteral("PlugB"), QStringLiteral("components"));
    // The window becomes the control's parent and deletes it on leaving the test, so there is no
    // delete here.
    QWidget window;
    QString error;
    QObject *control = ComponentFactory::create(QStringLiteral("PlugB.Label"), &window, &error);
    ASSERT_NE(control, nullptr) << qPrintable(error);
    EXPECT_EQ(control->parent(), &window);
    EXPECT_TRUE(qobject_cast<QLabel *>(control));
}

// The same identifier exists in both places, and the label's text tells which one answered:
// "linked in" for the registered class, "test control" for the library. Unregistering brings the
// library's class back, which also shows that the registration was only hiding it.
TEST_F(ComponentFactoryTest, RegisteredClassesComeFirst)
{
    install(QStringLiteral("PlugA"));
    ComponentFactory::registerClass(QStringLiteral("PlugA.Label"), [](QWidget *parent) {
        return new QLabel(QStringLiteral("linked in"), parent);
    });
    QObject *made = nullptr;
    ASSERT_EQ(create(QStringLiteral("pluga.label"), &made), QString());
    EXPECT_EQ(qobject_cast<QLabel *>(made)->text(), QStringLiteral("linked in"));
    delete made;
    ComponentFactory::unregisterClass(QStringLiteral("PlugA.Label"));
    ASSERT_EQ(create(QStringLiteral("PlugA.Label"), &made), QString());
    EXPECT_EQ(qobject_cast<QLabel *>(made)->text(), QStringLiteral("test control"));
    delete made;
}

TEST_F(ComponentFactoryTest, RefusesWhatItCannotOrMustNotLoad)
{
    install(QStringLiteral("PlugA"));
    install(QStringLiteral("NotAComponent"));
    // The identifier must have a library and a class around the dot, without any path.
    // "../plugins/PlugA.IConnect" would lead to a library that does exist, yet it is refused for
    // its form before a file is looked for.
    const struct
    {
        const char *progId, *reason;
    } cases[] = {
        {"", "Invalid class string"},
        {"PlugA", "Invalid class string"},
        {".IConnect", "Invalid class string"},
        {"PlugA.", "Invalid class string"},
        {"../plugins/PlugA.IConnect", "Invalid class string"},
        {"Missing.IConnect", "not found"},
        {"PlugA.Nothing", "offers no class Nothing"},
        {"NotAComponent.IConnect", "offers no class IConnect"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(create(QString::fromLatin1(c.progId)).contains(QLatin1String(c.reason)))
            << c.progId << ": " << qPrintable(create(QString::fromLatin1(c.progId)));
}

TEST_F(ComponentFactoryTest, NeverLoadsFromTheCurrentFolder)
{
    const QString elsewhere = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("cwd"));
    ASSERT_TRUE(QFile::copy(builtComponent(QStringLiteral("PlugB")), elsewhere + QStringLiteral("/PlugB.so")));
    const QString before = QDir::currentPath();
    // Changes the folder for the whole process, so the old one is restored once the lookup is
    // done.
    QDir::setCurrent(elsewhere);
    EXPECT_TRUE(create(QStringLiteral("PlugB.IConnect")).contains(QLatin1String("not found")));
    QDir::setCurrent(before);
}

// Loading a library runs its code: one that another user may replace is refused.
TEST_F(ComponentFactoryTest, RefusesLibrariesOthersCanWrite)
{
    const QString file = install(QStringLiteral("PlugB"));
    const QByteArray path = QFile::encodeName(file);
    const QByteArray folder = QFile::encodeName(program + QStringLiteral("/plugins"));
    // Each case breaks one condition, expects a refusal and then mends it, so that the next case
    // fails for its own reason alone. Giving the file to another user needs the rights of root. An
    // id of -1 leaves that owner or group unchanged. The last mend only removes the group's write
    // permission; the changed group may stay, as the successful creation at the end shows.
    const struct
    {
        const char *what;
        std::function<void()> spoil, mend;
    } cases[] = {
        {"world-writable file", [&] { chmod(path, 0757); }, [&] { chmod(path, 0755); }},
        {"world-writable folder", [&] { chmod(folder, 0777); }, [&] { chmod(folder, 0755); }},
        {"file of another user", [&] { ASSERT_EQ(chown(path, 65534, -1), 0); }, [&] { ASSERT_EQ(chown(path, geteuid(), -1), 0); }},
        {"group-writable, shared group", [&] { ASSERT_EQ(chown(path, -1, 100), 0); chmod(path, 0775); },
         [&] { chmod(path, 0755); }},
    };
    for (const auto &c : cases) {
        c.spoil();
        EXPECT_TRUE(create(QStringLiteral("PlugB.IConnect")).startsWith(QLatin1String("Refused to load"))) << c.what;
        c.mend();
    }
    EXPECT_EQ(create(QStringLiteral("PlugB.IConnect")), QString());
}

// The link itself lies in the program's own plugins folder, but the folder of its target counts
// too. While others can write there the library is refused, and once they cannot, the same link
// loads.
TEST_F(ComponentFactoryTest, FollowsALinkOnlyToASafePlace)
{
    const QString elsewhere = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("shared"));
    ASSERT_TRUE(QFile::copy(builtComponent(QStringLiteral("PlugB")), elsewhere + QStringLiteral("/PlugB.so")));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/PlugB.so"), program + QStringLiteral("/plugins/PlugB.so")));
    chmod(QFile::encodeName(elsewhere), 0777);
    EXPECT_TRUE(create(QStringLiteral("PlugB.IConnect")).startsWith(QLatin1String("Refused to load")));
    chmod(QFile::encodeName(elsewhere), 0755);
    EXPECT_EQ(create(QStringLiteral("PlugB.IConnect")), QString());
}

// Linux lists the files mapped into the process here, so a loaded library shows up by its path. If
// the list cannot be opened, the answer is false.
bool isMapped(const QString &file)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(file));
}

// A start loads ahead, on a thread, the libraries it is going to make objects
// of; only those creation would load: a library others may write, a file that
// is no component library, a missing one are left alone.
TEST_F(ComponentFactoryTest, PreloadLoadsOnlyWhatCreationWouldLoad)
{
    const QString safe = install(QStringLiteral("PlugA"));
    const QString writable = install(QStringLiteral("PlugB"), QStringLiteral("components"));
    const QString other = install(QStringLiteral("NotAComponent"));
    chmod(QFile::encodeName(writable), 0757);

    ComponentFactory::preload({QStringLiteral("PlugA.IConnect"), QStringLiteral("PlugA.Label"), QStringLiteral("PlugB.IConnect"),
                               QStringLiteral("NotAComponent.IConnect"), QStringLiteral("Missing.IConnect"),
                               QStringLiteral("../plugins/PlugA.IConnect")});
    // Loading runs on a thread, so the mappings are looked at only after it has been brought to an
    // end.
    ComponentFactory::finishPreload();
    EXPECT_TRUE(isMapped(safe));
    EXPECT_FALSE(isMapped(writable));
    EXPECT_FALSE(isMapped(other));

    QObject *made = nullptr;
    ASSERT_EQ(create(QStringLiteral("PlugA.Label"), &made), QString());
    EXPECT_EQ(qobject_cast<QLabel *>(made)->text(), QStringLiteral("test control"));
    delete made;
    // Being passed over by the preload is not remembered: creation checks the file afresh, refuses
    // it while others can write it, and accepts it once the permission is gone.
    EXPECT_TRUE(create(QStringLiteral("PlugB.IConnect")).startsWith(QLatin1String("Refused to load")));
    chmod(QFile::encodeName(writable), 0755);
    EXPECT_EQ(create(QStringLiteral("PlugB.IConnect")), QString());
}

} // namespace
