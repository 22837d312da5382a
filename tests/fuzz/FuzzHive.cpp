// Fuzz target: the settings hive reader. Whatever it accepts must come back
// the same after being written out and read again.

#include "platform/registry/RegistryStore.h"

#include <cstdint>
#include <cstdlib>

using pellor::platform::RegistryStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto parsed = RegistryStore::parse(bytes);
    if (!parsed)
        return 0;
    const QByteArray written = RegistryStore::serialize(*parsed);
    const auto again = RegistryStore::parse(written);
    if (!again || RegistryStore::serialize(*again) != written)
        std::abort(); // a hive we wrote ourselves must read back unchanged
    return 0;
}
