/*
 * Checks how the pending-call and conference-call lists order, refuse and remove entries, and when
 * they emit their update signal. Each test feeds its own models through insertCallData and reads
 * the result back through the row accessors. Inserts and removals stay silent; refresh compares
 * with a count that outlives the model, so tests that count signals drain the list before they
 * connect their counter.
 */
#include "ConferenceCallModel.h"
#include "PendingCallModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

PendingCall Pending(quint8 id, CallState_e state, quint8 priority = 0)
{
    PendingCall c;
    c.callId = id;
    c.name = QStringLiteral("n%1").arg(id);
    c.callState = state;
    c.priority = priority;
    return c;
}

std::vector<quint8> Ids(PendingCallModel &m)
{
    std::vector<quint8> ids;
    for (quint8 i = 0; i < m.listCount(); ++i)
        ids.push_back(m.callId(i));
    return ids;
}

// The last-count memory is class-wide: start every test from an empty
// list that has been refreshed.
template <class Model>
void Drain(Model &m)
{
    m.clearList();
    m.refresh();
}

// A lower index means nearer the front. For state 3 it is 25 minus the priority: 9 gives 16, 25
// gives 0, and 26 wraps round the quint8 to 255.
TEST(PendingCallModel, PriorityIndexTable)
{
    struct Case {
        CallState_e state;
        quint8 priority;
        quint8 index;
    } cases[] = {
        {1, 0, 1}, {20, 0, 1}, {21, 0, 2}, {22, 0, 3}, {11, 0, 4}, {2, 0, 5}, {4, 0, 6},
        {12, 0, 15}, {3, 0, 25}, {3, 9, 16}, {3, 25, 0}, {3, 26, 255}, {16, 0, 26},
        {14, 0, 27}, {8, 0, 28}, {0, 0, 29}, {23, 0, 29}, {40, 0, 29},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PendingCallModel::calculatePriorityIndex(c.state, c.priority), c.index)
            << "state " << c.state << " priority " << int(c.priority);
}

TEST(PendingCallModel, InsertOrder)
{
    struct Step {
        quint8 id;
        CallState_e state;
        quint8 priority;
    };
    // The ranks tested above explain the orders: priority 5 gives an incoming call 25 - 5 = 20,
    // between 15 for state 12 and 26 for state 16. Three equal incoming calls end as 1, 3, 2
    // because a newcomer goes right behind the first and pushes the earlier one back. A second
    // call in state 14 is dropped.
    struct Case {
        const char *what;
        std::vector<Step> steps;
        std::vector<quint8> order;
    } cases[] = {
        {"urgent state in front of held", {{1, 8, 0}, {2, 1, 0}}, {2, 1}},
        {"newer held in front of its equals", {{1, 8, 0}, {2, 8, 0}}, {2, 1}},
        {"incoming goes behind the first incoming of its rank", {{1, 3, 0}, {2, 3, 0}, {3, 3, 0}}, {1, 3, 2}},
        {"incoming priority 5 between states 12 and 16", {{1, 16, 0}, {2, 12, 0}, {3, 3, 5}}, {2, 3, 1}},
        {"same call id is moved by its new state", {{1, 8, 0}, {2, 4, 0}, {1, 1, 0}}, {1, 2}},
        {"one held conference only", {{1, 14, 0}, {2, 14, 0}}, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PendingCallModel m;
        for (const Step &s : c.steps) {
            PendingCall p = Pending(s.id, s.state, s.priority);
            m.insertCallData(&p);
        }
        EXPECT_EQ(Ids(m), c.order);
    }
}

TEST(PendingCallModel, InsertWritesTheRankBack)
{
    PendingCallModel m;
    PendingCall p = Pending(1, 3, 5);
    m.insertCallData(&p);
    // The caller's own struct is changed: the rank 25 - 5 = 20 replaces the priority it came with.
    EXPECT_EQ(p.priority, 20);
}

TEST(PendingCallModel, PlaceTwentyNineIsRefused)
{
    PendingCallModel m;
    for (quint8 id = 0; id < 29; ++id) {
        PendingCall p = Pending(id, 1);
        m.insertCallData(&p);
    }
    ASSERT_EQ(m.listCount(), 29);
    // State 8 ranks 28, behind the 29 calls of rank 1, so its place would be index 29.
    PendingCall last = Pending(100, 8);
    m.insertCallData(&last);
    EXPECT_EQ(m.listCount(), 29);
    EXPECT_FALSE(m.isCallIdPresent(100));
}

// For state 14 the id does not matter, so 99 still removes call 1. Id 3 with state 13 removes call
// 2, because the list runs 2, 1, 3 and the call in state 13 is met before the id.
TEST(PendingCallModel, Remove)
{
    struct Case {
        const char *what;
        quint8 id;
        CallState_e state;
        std::vector<quint8> left;
    } cases[] = {
        {"by call id", 3, 8, {1, 2}},
        {"held conference whatever the id", 99, 14, {2, 3}},
        {"active conference member found first", 3, 13, {1, 3}},
        {"unknown id", 42, 4, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PendingCallModel m;
        for (PendingCall p : {Pending(1, 14), Pending(2, 13), Pending(3, 8)})
            m.insertCallData(&p);
        ASSERT_EQ(Ids(m), (std::vector<quint8>{2, 1, 3}));
        m.removeCallData(c.id, c.state);
        std::vector<quint8> left = Ids(m);
        // Only which calls are left matters here, not their row order.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left);
    }
}

TEST(PendingCallModel, RefreshEmitsOnceForAnEmptiedList)
{
    PendingCallModel m;
    Drain(m);
    int emitted = 0;
    QObject::connect(&m, &PendingCallModel::sigUpdateModel, [&] { ++emitted; });
    m.refresh();
    EXPECT_EQ(emitted, 0);
    PendingCall p = Pending(1, 8);
    m.insertCallData(&p);
    EXPECT_EQ(emitted, 0);
    m.refresh();
    m.removeCallData(1, 8);
    m.refresh();
    m.refresh();
    // One signal comes from the refresh with a call in the list and one from the first refresh
    // after it was emptied; the last refresh finds it still empty.
    EXPECT_EQ(emitted, 2);
    EXPECT_EQ(m.callId(0), callIdNone);
}

TEST(ConferenceCallModel, MembersAndRefresh)
{
    ConferenceCallModel m;
    Drain(m);
    int emitted = 0;
    QObject::connect(&m, &ConferenceCallModel::sigUpdateModel, [&] { ++emitted; });
    ConferenceCall a{1, QStringLiteral("Ann"), QStringLiteral("101"), false};
    ConferenceCall again{1, QStringLiteral("Other"), QStringLiteral("999"), true};
    ConferenceCall b{2, QStringLiteral("Bob"), QStringLiteral("102"), true};
    m.insertCallData(&a);
    // Same id as Ann: the entry already there is kept, neither overwritten nor doubled.
    m.insertCallData(&again);
    m.insertCallData(&b);
    m.setMultiPartyConfEnable(true);
    EXPECT_EQ(emitted, 0);
    ASSERT_EQ(m.listCount(), 2);
    EXPECT_EQ(m.name(0), QStringLiteral("Ann"));
    EXPECT_EQ(m.number(0), QStringLiteral("101"));
    EXPECT_TRUE(m.isCLIPresent(1));
    EXPECT_TRUE(m.isMultiPartyConf());
    // Past the end: the empty values.
    EXPECT_EQ(m.callId(2), callIdNone);
    EXPECT_EQ(m.name(2), QString());
    EXPECT_EQ(m.number(255), QString());
    EXPECT_FALSE(m.isCLIPresent(2));

    m.removeCallData(7);
    m.removeCallData(1);
    EXPECT_EQ(m.callId(0), 2);
    m.refresh();
    EXPECT_EQ(emitted, 1);
    m.clearList();
    // clearList emits by itself, and the next refresh still emits once more for the emptied list.
    EXPECT_EQ(emitted, 2);
    m.refresh();
    m.refresh();
    EXPECT_EQ(emitted, 3);
}

} // namespace
