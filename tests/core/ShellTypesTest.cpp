#include "core/DesktopIntegration.h"
#include "core/ProgramIcon.h"
#include "core/modShellTypes.h"
#include "tests/support/TestEnvironment.h"
#include "core/ProgramFilters.h"
#include "platform/paths/AppPaths.h"
#include "platform/registry/RegistryStore.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

using pellor::platform::AppPaths;
using pellor::platform::Hive;
using pellor::platform::RegistryStore;
using pellor::platform::RegValue;

namespace {

RegistryStore &classes() { return RegistryStore::hive(Hive::ClassesRoot); }

// Every key of the hive with its default value, "key = value", in key order.
void dump(const QString &key, QStringList &out)
{
    const auto v = classes().value(key, {});
    if (!key.isEmpty())
        out << key + QStringLiteral(" = ") + (v ? QString::fromUtf8(v->data) : QStringLiteral("<none>"));
    const QStringList children = classes().subKeys(key);
    for (const QString &child : children)
        dump(key.isEmpty() ? child : key + QLatin1Char('\\') + child, out);
}

QStringList hiveLines()
{
    QStringList lines;
    dump({}, lines);
    lines.sort(Qt::CaseInsensitive);
    return lines;
}

class ShellTypesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegistryStore::resetForTests();
        AppPaths::setProgramFolder(QStringLiteral("/opt/Pel lor"));
        ResetProgramFilters();
    }
    void TearDown() override
    {
        AppPaths::setProgramFolder({});
        ResetProgramFilters();
        RegistryStore::resetForTests();
    }
};

} // namespace

// ".htm" belongs to another type without an icon, ".js" to one with its own
// icon; ".luk" is an own type and a list extension; "js" stands twice; a stray
// ";" is skipped. Other types keep their default verb and icon; new types get
// the first verb as default and the main program's icon.
TEST_F(ShellTypesTest, RegistrationWritesTheGoldenKeys)
{
    ASSERT_TRUE(classes().setValue(QStringLiteral(".htm"), {}, RegValue::text(QStringLiteral("htmlfile"))));
    ASSERT_TRUE(classes().setValue(QStringLiteral("htmlfile"), {}, RegValue::text(QStringLiteral("HTML Document"))));
    ASSERT_TRUE(classes().setValue(QStringLiteral("htmlfile\\Shell"), {}, RegValue::text(QStringLiteral("open"))));
    ASSERT_TRUE(classes().setValue(QStringLiteral(".js"), {}, RegValue::text(QStringLiteral("JSFile"))));
    ASSERT_TRUE(classes().setValue(QStringLiteral("JSFile\\DefaultIcon"), {}, RegValue::text(QStringLiteral("script,3"))));
    MostFilesPatterns = QStringLiteral("Most Files|*.htm;*.luk;*.js;;*.new;*.js ");

    RegisterFileTypes();

    const QString opener = QStringLiteral("\"/opt/Pel lor/opener\" \"%1\"");
    const QString zindle = QStringLiteral("\"/opt/Pel lor/zindle\" \"%1\"");
    const QString veltobin = QStringLiteral("\"/opt/Pel lor/veltobin\" \"%1\"");
    const QString icon = QStringLiteral("/opt/Pel lor/pellor,0");
    QStringList expected = {
        QStringLiteral(".con = Pellor2.ConsoleScript"),
        QStringLiteral(".htm = htmlfile"),
        QStringLiteral(".js = JSFile"),
        QStringLiteral(".luk = Pellor2.Lookup"),
        QStringLiteral(".new = Pellor2.NEW.File"),
        QStringLiteral(".qvl2 = Pellor2.Language"),
        QStringLiteral("htmlfile = HTML Document"),
        QStringLiteral("htmlfile\\DefaultIcon = ") + icon,
        QStringLiteral("htmlfile\\Shell = open"),
        QStringLiteral("htmlfile\\Shell\\Edit_With_Binary_Editor = &Edit With Binary Editor"),
        QStringLiteral("htmlfile\\Shell\\Edit_With_Binary_Editor\\command = ") + veltobin,
        QStringLiteral("htmlfile\\Shell\\Edit_With_Pellor = &Edit With Pellor"),
        QStringLiteral("htmlfile\\Shell\\Edit_With_Pellor\\command = ") + opener,
        QStringLiteral("htmlfile\\Shell\\Edit_With_Zindle_Editor = &Edit With Zindle Editor"),
        QStringLiteral("htmlfile\\Shell\\Edit_With_Zindle_Editor\\command = ") + zindle,
        QStringLiteral("JSFile = <none>"),
        QStringLiteral("JSFile\\DefaultIcon = script,3"),
        QStringLiteral("JSFile\\Shell = <none>"),
        QStringLiteral("JSFile\\Shell\\Edit_With_Binary_Editor = &Edit With Binary Editor"),
        QStringLiteral("JSFile\\Shell\\Edit_With_Binary_Editor\\command = ") + veltobin,
        QStringLiteral("JSFile\\Shell\\Edit_With_Pellor = &Edit With Pellor"),
        QStringLiteral("JSFile\\Shell\\Edit_With_Pellor\\command = ") + opener,
        QStringLiteral("JSFile\\Shell\\Edit_With_Zindle_Editor = &Edit With Zindle Editor"),
        QStringLiteral("JSFile\\Shell\\Edit_With_Zindle_Editor\\command = ") + zindle,
    };
    for (const char *own : {"Pellor2.ConsoleScript", "Pellor2.Language", "Pellor2.Lookup", "Pellor2.NEW.File"}) {
        const QString type = QLatin1String(own);
        expected << type + QStringLiteral(" = ") + type << type + QStringLiteral("\\DefaultIcon = ") + icon
                 << type + QStringLiteral("\\Shell = Edit_With_Pellor")
                 << type + QStringLiteral("\\Shell\\Edit_With_Pellor = &Edit With Pellor")
                 << type + QStringLiteral("\\Shell\\Edit_With_Pellor\\command = ") + opener;
        if (type == QLatin1String("Pellor2.Lookup") || type == QLatin1String("Pellor2.NEW.File")) {
            expected << type + QStringLiteral("\\Shell\\Edit_With_Binary_Editor = &Edit With Binary Editor")
                     << type + QStringLiteral("\\Shell\\Edit_With_Binary_Editor\\command = ") + veltobin
                     << type + QStringLiteral("\\Shell\\Edit_With_Zindle_Editor = &Edit With Zindle Editor")
                     << type + QStringLiteral("\\Shell\\Edit_With_Zindle_Editor\\command = ") + zindle;
        }
    }
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(hiveLines(), expected);

    // Writing it all again leaves the hive file untouched.
    struct stat before {}, after {};
    const QByteArray file = QFile::encodeName(classes().filePath());
    ASSERT_EQ(::stat(file.constData(), &before), 0);
    RegisterFileTypes();
    ASSERT_EQ(::stat(file.constData(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    EXPECT_EQ(hiveLines(), expected);
}

// The registration at exit follows the program folder and the extensions the
// language definitions added since.
TEST_F(ShellTypesTest, LaterRegistrationCoversNewExtensionsAndFolder)
{
    MostFilesPatterns = QStringLiteral("Most Files|*.htm");
    RegisterFileTypes();
    AppPaths::setProgramFolder(QStringLiteral("/usr/lib/pellor"));
    MostFilesPatterns += QStringLiteral(";*.qvl2");
    RegisterFileTypes();

    const auto command = [](const QString &key) {
        const auto v = classes().value(key, {});
        return v ? QString::fromUtf8(v->data) : QString();
    };
    EXPECT_EQ(command(QStringLiteral("Pellor2.Language\\Shell\\Edit_With_Zindle_Editor\\command")),
              QStringLiteral("\"/usr/lib/pellor/zindle\" \"%1\""));
    EXPECT_EQ(command(QStringLiteral("Pellor2.HTM.File\\Shell\\Edit_With_Pellor\\command")),
              QStringLiteral("\"/usr/lib/pellor/opener\" \"%1\""));
    EXPECT_EQ(command(QStringLiteral("Pellor2.Lookup\\DefaultIcon")), QStringLiteral("/usr/lib/pellor/pellor,0"));
    EXPECT_FALSE(classes().keyExists(QStringLiteral("Pellor2.Lookup\\Shell\\Edit_With_Zindle_Editor")));
}

// What the desktop-entry format reads back for an Exec= argument: quoted when
// reserved characters are in it, then backslashes doubled for the value.
TEST(DesktopExec, ArgumentsAreQuotedAndEscaped)
{
    const struct
    {
        QString in, out;
    } cases[] = {
        {QStringLiteral("/usr/lib/pellor/opener"), QStringLiteral("/usr/lib/pellor/opener")},
        {QStringLiteral("/opt/Pel lor/opener"), QStringLiteral("\"/opt/Pel lor/opener\"")},
        {QStringLiteral("/opt/a\"b/opener"), QStringLiteral("\"/opt/a\\\\\"b/opener\"")},
        {QStringLiteral("/opt/a$b`c"), QStringLiteral("\"/opt/a\\\\$b\\\\`c\"")},
        {QStringLiteral("/opt/a\\b"), QStringLiteral("\"/opt/a\\\\\\\\b\"")},
        {QStringLiteral("/opt/100%/x"), QStringLiteral("/opt/100%%/x")},
        {QStringLiteral("/opt/it's"), QStringLiteral("\"/opt/it's\"")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopExecArgument(c.in), c.out) << c.in.toStdString();
}

// Three hidden entries with the list's MIME types and the own types, a MIME
// package, nothing that makes the program a default handler; the desktop's
// validator accepts them even with a blank and a quote in the program folder.
// Written again, nothing changes on disk.
// The icon folder the program's icon goes into gets the index that icon
// themes are read through, valid (no older than the folder and each folder
// in it, or readers ignore it) and naming the icon.
TEST(DesktopActions, IconFolderIsIndexed)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gtk-update-icon-cache")).isEmpty())
        GTEST_SKIP() << "gtk-update-icon-cache is not installed (Debian package gtk-update-icon-cache)";
    const auto *env = pellor::test::TestEnvironment::instance();
    const QString theme = env->dataHome() + QStringLiteral("/icons/hicolor");
    QFile::remove(theme + QStringLiteral("/icon-theme.cache"));
    ASSERT_TRUE(RegisterDesktopActions({QStringLiteral("c")}));

    // The index is made by a tool of its own, which runs on while the program starts.
    QFile index(theme + QStringLiteral("/icon-theme.cache"));
    QByteArray data;
    for (int i = 0; i < 200 && data.isEmpty(); ++i) {
        if (index.open(QIODevice::ReadOnly)) {
            data = index.readAll();
            index.close();
        }
        if (data.isEmpty())
            QThread::msleep(50);
    }
    ASSERT_FALSE(data.isEmpty()) << "no icon index in " << theme.toStdString();
    EXPECT_TRUE(data.contains("pellor"));
    const QDateTime made = QFileInfo(index).lastModified();
    QDirIterator folders(theme, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    EXPECT_GE(made, QFileInfo(theme).lastModified());
    while (folders.hasNext()) {
        const QString folder = folders.next();
        EXPECT_GE(made, QFileInfo(folder).lastModified()) << folder.toStdString();
    }
}

TEST(DesktopActions, EntriesAndMimePackageInTheUserDataFolder)
{
    const auto *env = pellor::test::TestEnvironment::instance();
    const QString folder = env->makeDir(QStringLiteral("Pel lor \"q\""));
    pellor::platform::AppPaths::setProgramFolder(folder);
    ASSERT_TRUE(RegisterDesktopActions({QStringLiteral("htm"), QStringLiteral("c"), QStringLiteral("luk")}));
    pellor::platform::AppPaths::setProgramFolder({});

    const QString apps = env->dataHome() + QStringLiteral("/applications/");
    const QString execPath = QString(folder).replace(QLatin1Char('"'), QLatin1String("\\\\\""));
    const struct
    {
        const char *file, *name, *program;
    } entries[] = {
        {"pellor-edit-with-pellor.desktop", "Edit With Pellor", "opener"},
        {"pellor-edit-with-zindle.desktop", "Edit With Zindle Editor", "zindle"},
        {"pellor-edit-with-binary-editor.desktop", "Edit With Binary Editor", "veltobin"},
    };
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    for (const auto &e : entries) {
        QFile f(apps + QLatin1String(e.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e.file;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(QStringLiteral("Name=") + QLatin1String(e.name)));
        EXPECT_TRUE(lines.contains(QStringLiteral("NoDisplay=true")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Icon=pellor"))) << e.file;
        EXPECT_TRUE(lines.contains(QStringLiteral("Exec=\"") + execPath + QLatin1Char('/') + QLatin1String(e.program)
                                   + QStringLiteral("\" %f")))
            << lines.join(QLatin1Char('\n')).toStdString();
        const QString mime = lines.filter(QStringLiteral("MimeType=")).value(0);
        for (const char *type : {"text/html", "text/x-csrc", "application/x-pellor-lookup",
                                 "application/x-pellor-language", "application/x-pellor-consolescript"})
            EXPECT_TRUE(mime.contains(QLatin1String(type) + QLatin1Char(';'))) << mime.toStdString();
        if (!validator.isEmpty()) {
            QProcess check;
            check.start(validator, {f.fileName()});
            ASSERT_TRUE(check.waitForFinished(30000));
            EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
            EXPECT_EQ(check.readAllStandardOutput(), QByteArray()) << e.file;
        }
    }

    // The icon the entries name, in the user's icon folders at the usual sizes.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage installed(env->dataHome() + QStringLiteral("/icons/hicolor/%1x%1/apps/pellor.png").arg(size));
        ASSERT_EQ(installed.size(), QSize(size, size)) << size;
        EXPECT_EQ(installed.convertToFormat(QImage::Format_ARGB32),
                  pellor::ProgramIcon().pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32))
            << size;
    }

    QFile package(env->dataHome() + QStringLiteral("/mime/packages/pellor.xml"));
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    const QByteArray xml = package.readAll();
    for (const char *glob : {"<glob pattern=\"*.luk\"/>", "<glob pattern=\"*.qvl2\"/>", "<glob pattern=\"*.con\"/>"})
        EXPECT_TRUE(xml.contains(glob)) << glob;

    // Never the default handler: no mimeapps.list in any of the user's folders.
    for (const QString &root : {env->home(), env->dataHome(), env->configHome()}) {
        QDirIterator it(root, {QStringLiteral("mimeapps.list"), QStringLiteral("*-mimeapps.list")}, QDir::Files,
                        QDirIterator::Subdirectories);
        EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
    }

    struct stat before {}, after {};
    const QByteArray entry = QFile::encodeName(apps + QLatin1String(entries[0].file));
    ASSERT_EQ(::stat(entry.constData(), &before), 0);
    pellor::platform::AppPaths::setProgramFolder(folder);
    ASSERT_TRUE(RegisterDesktopActions({QStringLiteral("htm"), QStringLiteral("c"), QStringLiteral("luk")}));
    pellor::platform::AppPaths::setProgramFolder({});
    ASSERT_EQ(::stat(entry.constData(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian package desktop-file-utils)";
}
