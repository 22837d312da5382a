#pragma once
// The test program doubles as the other process of the DDE tests: started
// with ddeChildFilter() and ddeChildSwitch() followed by a mode, it acts that
// part and ends without running any test.
//
//   send <runtime folder> <application> <topic> <command>
//        DdeClient::execute; exit code 0 when acknowledged.
//   raw <socket path> <command>
//        one frame written by hand; says "connected" and then "ack" or "no-ack".
//   hold <runtime folder> <program name>
//        anotherInstanceRunning; says "held" or "busy", then waits for its
//        standard input to close.

#include <QByteArrayList>
#include <QString>

namespace pellor::test {

QString ddeChildFilter(); // a --gtest_filter that names one cheap test
QString ddeChildSwitch();
// What the child said: its own lines of output (gtest prints too), in order.
inline constexpr char ddeChildPrefix[] = "dde-child: ";
QByteArrayList ddeChildSaid(const QByteArray &output);

} // namespace pellor::test
