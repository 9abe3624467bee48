// The work queue, the kernel UDP socket and the sleeping-context check,
// called as a module would call them.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "simkernel/Kernel.h"

// The kernel headers' own records, as a module sees them.
extern "C" {
// Declared by hand instead of through a kernel header, so the order and types of the fields must
// agree with the library's own record: the test fills it in and the library works on it through
// the pointer.
struct work_struct {
    void (*func)(struct work_struct *work);
    int pending;
};
int schedule_work(struct work_struct *work);
int cancel_work_sync(struct work_struct *work);
struct timer_list;
struct ksocket;
int sock_create_kern(int family, int type, int protocol, struct ksocket **res);
void sock_release(struct ksocket *sock);
struct kvec_ {
    void *base;
    size_t len;
};
struct kmsghdr {
    void *name;
    int namelen;
    kvec_ *iov;
    size_t iovlen;
    void *control;
    size_t controllen;
    unsigned flags;
};
int kernel_sendmsg(struct ksocket *sock, kmsghdr *msg, kvec_ *vec, size_t num, size_t len);
unsigned int in_aton(const char *str);
}

namespace {

// At file scope because a work function receives only its work_struct and has no way to reach the
// fixture.
std::vector<std::string> order;

void WorkA(struct work_struct *) { order.push_back("A"); }
void WorkB(struct work_struct *) { order.push_back("B"); }

class WorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset on both sides of a test, since a failed ASSERT leaves the body before it unloads
        // its module.
        KernelReset();
        order.clear();
    }
    void TearDown() override { KernelReset(); }
    bool LogHas(const std::string &part)
    {
        for (size_t i = 0; i < KernelLogCount(); i++)
            if (std::string(KernelLogLine(i, nullptr)).find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(WorkTest, ItemsRunOnceInOrderAndCancelledOnesNever)
{
    work_struct a{ WorkA, 0 }, b{ WorkB, 0 }, c{ WorkA, 0 };
    // Queued from inside a file operation they would wait; from here they
    // run at once, in order.
    EXPECT_EQ(schedule_work(&a), 1);
    EXPECT_EQ(schedule_work(&b), 1);
    // Checked straight after the two calls, with no wait, because both items must have run by the
    // time schedule_work returns.
    EXPECT_EQ((std::vector<std::string>{ "A", "B" }), order);
    EXPECT_EQ(a.pending, 0);
    // c was not queued, so there is nothing to cancel and the result is 0.
    EXPECT_EQ(cancel_work_sync(&c), 0);
}

TEST_F(WorkTest, UdpToLoopbackOnly)
{
    int rx = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(rx, (sockaddr *)&a, sizeof a), 0);
    socklen_t len = sizeof a;
    // bind was given port 0; this fetches the port the system picked, which the copy in "to"
    // needs.
    getsockname(rx, (sockaddr *)&a, &len);

    ksocket *s = nullptr;
    ASSERT_EQ(sock_create_kern(AF_INET, SOCK_DGRAM, IPPROTO_UDP, &s), 0);
    char text[] = "hello";
    kvec_ v{ text, 5 };
    sockaddr_in to = a;
    kmsghdr m{ &to, sizeof to, nullptr, 0, nullptr, 0, 0 };
    EXPECT_EQ(kernel_sendmsg(s, &m, &v, 1, 5), 5);
    // Zeroed, so the five bytes received are followed by a terminator for the string comparison.
    char buf[16] = {};
    EXPECT_EQ(recv(rx, buf, sizeof buf, 0), 5);
    EXPECT_STREQ(buf, "hello");
    // m holds a pointer to "to", so changing the address here redirects the next send without
    // rebuilding the header.
    to.sin_addr.s_addr = in_aton("192.0.2.7");
    EXPECT_EQ(kernel_sendmsg(s, &m, &v, 1, 5), -ENETUNREACH);
    EXPECT_EQ(in_aton("not an address"), 0u);
    sock_release(s);
    close(rx);
}

}  // namespace

namespace {

TEST_F(WorkTest, TimerQueuedWorkRunsAfterEachTickWithoutViolations)
{
    ASSERT_EQ(KernelLoadModule("kt_sleeper", "sleeperMode=0"), 0);
    int *runs = static_cast<int *>(KernelFindSymbol("sleeperWorkRuns"));
    ASSERT_NE(runs, nullptr);
    // The timer is first due 2 jiffies after loading and then every 2: one run here, ten more in
    // the next 20 jiffies, 11 in all.
    KernelAdvanceJiffies(2);
    EXPECT_EQ(*runs, 1);
    KernelAdvanceJiffies(20);
    EXPECT_EQ(*runs, 11);
    EXPECT_EQ(KernelContextViolations(), 0u);
    EXPECT_FALSE(LogHas("sleeping function called from invalid context"));
    EXPECT_EQ(KernelUnloadModule("kt_sleeper"), 0);
}

TEST_F(WorkTest, ASemaphoreInATimerIsReported)
{
    ASSERT_EQ(KernelLoadModule("kt_sleeper", "sleeperMode=1"), 0);
    KernelAdvanceJiffies(2);
    // Two jiffies bring a single tick, and its one down() is the single violation.
    EXPECT_EQ(KernelContextViolations(), 1u);
    EXPECT_TRUE(LogHas("BUG: sleeping function called from invalid context: down (timer context)"));
    EXPECT_EQ(KernelUnloadModule("kt_sleeper"), 0);
}

}  // namespace
