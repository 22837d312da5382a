#pragma once
// Lets a test see the file system as an ordinary user does while running as
// root (as CI does): the calling thread gives up the capabilities that read,
// write and enter any folder whatever its mode, so a folder of mode 000 is
// refused as it would be to its owner. Only the calling thread is changed;
// other threads, and later threads, keep theirs.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pellor::test {

inline void DropFileAccessOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[cap / 32].effective &= ~(1u << (cap % 32));
    ::syscall(SYS_capset, &header, data);
}

} // namespace pellor::test
