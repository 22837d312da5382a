#include "core/modMain.h"

#include <gtest/gtest.h>

using pellor::StartAction;

TEST(CommandLine, StartActionTable)
{
    struct Case { QStringList argv; StartAction action; QString file; };
    const Case cases[] = {
        {{"pellor"}, StartAction::Welcome, ""},
        {{"pellor", "/nointro"}, StartAction::NoIntro, "/nointro"},
        // The switch is exact: another letter case or anything more is a file name.
        {{"pellor", "/NoIntro"}, StartAction::OpenFile, "/NoIntro"},
        {{"pellor", "/nointro", "x"}, StartAction::OpenFile, "/nointro x"},
        {{"pellor", "/home/u/a.txt"}, StartAction::OpenFile, "/home/u/a.txt"},
        // Two names are one name made of both, quotes removed.
        {{"pellor", "\"/a b.txt\"", "\"/c.txt\""}, StartAction::OpenFile, "/a b.txt /c.txt"},
        {{"pellor", "my file.txt"}, StartAction::OpenFile, "my file.txt"},
    };
    for (const Case &c : cases) {
        const QString line = pellor::RawCommandLine(c.argv);
        EXPECT_EQ(pellor::ClassifyCommandLine(line), c.action) << line.toStdString();
        if (c.action != StartAction::Welcome)
            EXPECT_EQ(pellor::CommandLineFileName(line), c.file) << line.toStdString();
    }
}
