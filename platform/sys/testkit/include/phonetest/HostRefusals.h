// The kernel's answers to unshare that are the host's refusal of a
// namespace (host-refusals.txt, given by the build as
// PHONE_TEST_HOST_REFUSALS); any other answer is a failure of ours.
#pragma once

#include <cerrno>

namespace phonetest {

inline bool HostRefuses(int error)
{
    for (const int refusal : { PHONE_TEST_HOST_REFUSALS })
        if (error == refusal)
            return true;
    return false;
}

}  // namespace phonetest
