#include "mainwindow/DdeRequests.h"

#include <gtest/gtest.h>

using pellor::DdeRequest;

TEST(DdeRequests, ExecuteStringsTable)
{
    struct Case { const char *name; QString command; DdeRequest::Kind kind; QString argument; };
    const Case cases[] = {
        {"plain path", "op:/home/u/a.txt", DdeRequest::Open, "/home/u/a.txt"},
        {"quoted path loses its quotes", "op:\"/home/u/my file.txt\"", DdeRequest::Open, "/home/u/my file.txt"},
        {"two quoted paths become one", "op:\"/a b\" \"/c\"", DdeRequest::Open, "/a b /c"},
        {"blank after prefix stays", "op: /x.txt", DdeRequest::Open, " /x.txt"},
        {"trailing blanks go", "op:/x.txt  ", DdeRequest::Open, "/x.txt"},
        {"blank before prefix: ignored", " op:/x.txt", DdeRequest::Ignored, ""},
        {"upper-case prefix: ignored", "OP:/x.txt", DdeRequest::Ignored, ""},
        {"nointro switch handed over", "op:/nointro", DdeRequest::Open, "/nointro"},
        {"status line", "st:build done", DdeRequest::Status, "build done"},
        {"plain line keeps quotes", "sn:say \"hi\"", DdeRequest::StatusPlain, "say \"hi\""},
        {"empty status", "st:", DdeRequest::Status, ""},
        {"unknown", "xx:whatever", DdeRequest::Ignored, ""},
        {"too short", "op", DdeRequest::Ignored, ""},
    };
    for (const Case &c : cases) {
        const DdeRequest request = pellor::ParseDdeRequest(c.command);
        EXPECT_EQ(request.kind, c.kind) << c.name;
        EXPECT_EQ(request.argument, c.argument) << c.name;
    }
}
