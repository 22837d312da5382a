// Fuzz target: script text through the script control, with message boxes
// refused and a short time-out.

#include "platform/script/ScriptControl.h"

#include <QCoreApplication>

#include <cstdint>

using pellor::platform::ScriptControl;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ScriptControl control;
    control.AllowUI = false;
    control.Timeout = 200;
    // Sanitizers multiply what the heap holds; a budget well under libFuzzer's
    // own 2 GB limit lets the engine's "Out of memory" answer first.
    control.MemoryBudget = qint64(256) << 20;
    control.AddCode(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
