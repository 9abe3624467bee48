// Namespaces a test case needs beyond a user's rights: its own mount
// namespace (small disks), its own network namespace (a loopback of its
// own to capture on, veth pairs). Root makes them as it is; a user makes
// them in a user namespace of its own nested in the test's, keeping its
// uid and taking every capability there (the programs the case starts
// keep them: tcpdump, ip, dnsmasq, mount). The case skips only where the
// host refuses one of them, by trying, and the skip line names which; a
// set-up of ours that fails fails the case.
//
//   void SetUp() override
//   {
//       phonetest::OwnNamespaces(CLONE_NEWNET);  // before any thread or socket
//       if (IsSkipped() || HasFatalFailure())
//           return;
//       ...
#pragma once

#include <gtest/gtest.h>
#include <sched.h>

#include <string>

namespace phonetest {

struct NamespaceResult {
    enum Kind { Entered, Refused, Failed } kind = Entered;
    std::string why;  // what the host refused, or what of ours failed
};

// Moves this process (one thread: a user namespace takes no other) into
// new namespaces of flags (CLONE_NEWNS, CLONE_NEWNET, none for the rights
// alone): a user's in a nested user namespace. A new network namespace
// has its loopback up; a new mount namespace shares no mount with the
// one before.
NamespaceResult EnterNamespaces(int flags);

// The same for a test case: skipped with the host's refusal, failed with
// a set-up of ours that failed (the caller returns on IsSkipped() or
// HasFatalFailure()).
inline void OwnNamespaces(int flags)
{
    const NamespaceResult r = EnterNamespaces(flags);
    if (r.kind == NamespaceResult::Refused)
        GTEST_SKIP() << r.why;
    if (r.kind == NamespaceResult::Failed)
        FAIL() << "the test's namespaces could not be set up: " << r.why;
}

}  // namespace phonetest
