// The call event queue and the event records built from the connection.
#include <string.h>

#include "SipLibFixture.h"

namespace siplibtest {
namespace {

using CallEventTest = SipLibTest;

// The record is zeroed first because one test compares whole records with memcmp, which also sees
// padding and unused payload bytes. Most callers use the digit as a sequence number.
SIPLib_CallMsg_t Dtmf(uint8_t digit) {
    SIPLib_CallMsg_t ev;
    memset(&ev, 0, sizeof ev);
    ev.type = SIPLIB_CALLMSG_DTMF;
    ev.payload.dtmf.digit = digit;
    return ev;
}

// Polls until the queue is empty and puts both kinds of event in one list: digits as positive
// numbers, releases as the negated fail cause. A busy release, cause 4, shows up as -4, so a
// single comparison checks kind and order.
std::vector<int> DrainDigitsOrReleases() {
    std::vector<int> out;
    SIPLib_CallMsg_t ev;
    while (SIPLib_PollCallMsg(&ev))
        out.push_back(ev.type == SIPLIB_CALLMSG_RELEASE ? -static_cast<int>(ev.payload.release.failCause)
                                                       : ev.payload.dtmf.digit);
    return out;
}

TEST_F(CallEventTest, FirstEventGoesToSlotOneAndComesBack) {
    SIPLib_CallMsg_t ev = Dtmf('5');
    // The write index moves on before the slot is filled, so the first event lands in slot 1 and
    // slot 0 stays untouched. Equal read and write indexes mean the queue is empty, as the checks
    // after the poll show.
    EXPECT_EQ(1, SipPostCallEvent(&ev));
    EXPECT_EQ(1, sipCallEvQueue.writeIndex);
    EXPECT_EQ('5', sipCallEvQueue.slots[1].payload.dtmf.digit);
    SIPLib_CallMsg_t out;
    EXPECT_EQ(1, SIPLib_PollCallMsg(&out));
    EXPECT_EQ(0, memcmp(&ev, &out, sizeof ev));
    EXPECT_EQ(1, sipCallEvQueue.readIndex);
    EXPECT_EQ(1, sipCallEvQueue.writeIndex);
    // The fill pattern would be overwritten if an empty poll wrote to the buffer; the check looks
    // at the low byte of the type.
    memset(&out, 0xAB, sizeof out);
    EXPECT_EQ(0, SIPLib_PollCallMsg(&out));
    EXPECT_EQ(0xABu, out.type & 0xFF) << "an empty take leaves the buffer alone";
}

TEST_F(CallEventTest, FifteenWaitAndTheSixteenthIsDroppedWithALogLine) {
    // The ring has 16 slots but holds 15 events: a sixteenth would make the indexes equal, which
    // already means empty.
    for (int i = 1; i <= 15; ++i) {
        SIPLib_CallMsg_t ev = Dtmf(static_cast<uint8_t>(i));
        ASSERT_EQ(1, SipPostCallEvent(&ev)) << i;
    }
    SIPLib_CallMsg_t ev = Dtmf(16);
    EXPECT_EQ(0, SipPostCallEvent(&ev));
    EXPECT_EQ(1u, Logged("CALL_ERR: Call event queue full: SIPLIB_CALLMSG_DTMF dropped\n"));
    std::vector<int> want;
    for (int i = 1; i <= 15; ++i) want.push_back(i);
    EXPECT_EQ(want, DrainDigitsOrReleases());
}

TEST_F(CallEventTest, ReleaseMeetingAFullQueueIsKeptAndKeepsItsPlace) {
    for (int i = 1; i <= 15; ++i) {
        SIPLib_CallMsg_t ev = Dtmf(static_cast<uint8_t>(i));
        SipPostCallEvent(&ev);
    }
    // A release does not fail at a full queue like a digit does; it is set aside until a slot
    // frees up.
    SendCallRelease(255, SIPLIB_FAIL_BUSY, "300@10.0.0.9:5060");
    EXPECT_EQ(1u, Logged("release of connId[255] kept pending"));
    SIPLib_CallMsg_t later = Dtmf(40);
    EXPECT_EQ(0, SipPostCallEvent(&later)) << "nothing overtakes the waiting release";

    SIPLib_CallMsg_t out;
    ASSERT_EQ(1, SIPLib_PollCallMsg(&out));
    EXPECT_EQ(1, out.payload.dtmf.digit);
    // The poll took digit 1 and freed one slot, but the waiting release moved into it at once. The
    // queue is full again with digits 2 to 15 and the release, so this post is refused as well.
    SIPLib_CallMsg_t after = Dtmf(41);
    EXPECT_EQ(0, SipPostCallEvent(&after)) << "the freed slot went to the release";
    std::vector<int> want;
    for (int i = 2; i <= 15; ++i) want.push_back(i);
    want.push_back(-SIPLIB_FAIL_BUSY);
    EXPECT_EQ(want, DrainDigitsOrReleases());
    // With the queue drained and no release waiting, posting works again.
    SIPLib_CallMsg_t next = Dtmf(42);
    EXPECT_EQ(1, SipPostCallEvent(&next));
}

// A flood of refusals at a full queue: each connection's release waits,
// later ones of it are folded into it, none is dropped; the stretch is
// told in one line, and once the queue has room the one-second tick tells
// its counts once.
TEST_F(CallEventTest, ReleasesAtAFullQueueWaitFoldedAndTheStretchIsToldOnce) {
    for (int i = 1; i <= 15; ++i) {
        SIPLib_CallMsg_t ev = Dtmf(static_cast<uint8_t>(i));
        ASSERT_EQ(1, SipPostCallEvent(&ev));
    }
    // This release is the first to wait for connection 0, so it is kept, and the 50 later ones for
    // the same connection are folded into it.
    SendCallRelease(0, SIPLIB_FAIL_SDP, "300@10.0.0.9:5060");
    // Each round sends one release without a connection, one for connection 0 and one digit. The
    // first release without a connection is kept and 49 are folded; with the 50 of connection 0
    // that makes 99 folded, 2 kept and 50 digits dropped.
    for (int i = 0; i < 50; ++i) {
        SendCallRelease(SIPLIB_RELEASE_CONN_NONE, SIPLIB_FAIL_BUSY, "300@10.0.0.9:5060");
        SendCallRelease(0, SIPLIB_FAIL_SDP, "300@10.0.0.9:5060");
        SIPLib_CallMsg_t ev = Dtmf(99);
        EXPECT_EQ(0, SipPostCallEvent(&ev));
    }
    // The 151 posts that met the full queue leave a single line in the log.
    EXPECT_EQ(1u, Logged("Call event queue full"));
    // A tick reports only once there is room, so ticks during the full stretch stay silent and
    // lose no counts.
    SipCallEvQueueTick();
    SipCallEvQueueTick();
    EXPECT_EQ(0u, Logged("room again")) << "the queue is still full";

    std::vector<int> want;
    for (int i = 1; i <= 15; ++i) want.push_back(i);
    // Waiting releases come out in the order in which their connections first had to wait, here
    // connection 0 before the one without a connection.
    want.push_back(-SIPLIB_FAIL_SDP);
    want.push_back(-SIPLIB_FAIL_BUSY);
    EXPECT_EQ(want, DrainDigitsOrReleases());
    SIPLib_CallMsg_t next = Dtmf(42);
    EXPECT_EQ(1, SipPostCallEvent(&next));
    SipCallEvQueueTick();
    EXPECT_EQ(1u, Logged("CALL_ERR: Call event queue has room again: 50 events dropped, 2 releases kept pending, "
                         "99 folded\n"));
    // The first tick with room has told the counts, so a second one must not repeat them.
    SipCallEvQueueTick();
    EXPECT_EQ(1u, Logged("room again"));
}

TEST_F(CallEventTest, ClearEmptiesQueueAndWaitingReleases) {
    for (int i = 0; i < 15; ++i) {
        SIPLib_CallMsg_t ev = Dtmf(1);
        SipPostCallEvent(&ev);
    }
    // The queue is already full, so this release waits outside it. Clearing must drop it too, or
    // the poll at the end would return it.
    SendCallRelease(0, SIPLIB_FAIL_GENERAL, nullptr);
    SipClearCallEvQ(&sipCallEvQueue);
    // Clearing sets the size to the ring's capacity, not to the number of waiting events.
    EXPECT_EQ(16, sipCallEvQueue.size);
    EXPECT_EQ(0, sipCallEvQueue.readIndex);
    SIPLib_CallMsg_t out;
    EXPECT_EQ(0, SIPLib_PollCallMsg(&out));
}

// These type numbers, one of them far beyond the named range, must neither queue an event nor
// write the posted line.
TEST_F(CallEventTest, PostEventIgnoresTypesItDoesNotBuild) {
    for (uint32_t type : {2u, 6u, 11u, 17u, 18u, 19u, 20u, 1000u}) PostEvent(0, type, 0);
    SIPLib_CallMsg_t out;
    EXPECT_EQ(0, SIPLib_PollCallMsg(&out));
    EXPECT_EQ(0u, Logged("SIP Event Posted"));
}

TEST_F(CallEventTest, PayloadsComeFromTheConnection) {
    InitConnInfo(0);
    SipConnInfo_t &c = sipConnInfo[0];
    c.trunkIndex = 0;
    trunkCnfg[0].symmetricRtp = 1;
    snprintf(c.calledAddress, sizeof c.calledAddress, "%s", "201@192.0.2.10");
    snprintf(c.remoteUser, sizeof c.remoteUser, "%s", "300");
    snprintf(c.remoteAddress, sizeof c.remoteAddress, "%s", "300@192.0.2.1:5060");
    snprintf(c.displayName, sizeof c.displayName, "%s", "Reception");
    snprintf(c.body, sizeof c.body, "%s", "CMD=1");
    snprintf(c.remoteRtpAddr, sizeof c.remoteRtpAddr, "%s", "192.0.2.50");
    c.remoteRtpPort = 4000;
    c.vocoder = SIPLIB_CODEC_PCMU;
    // The record carries lifetimes as 32-bit halves. 2^48 has an empty low half and 2^48 / 2^32 =
    // 2^16 in the high half, while 2^31 still fits in the low half.
    c.srtpLifetime = 1ull << 48;
    c.srtcpLifetime = 1ull << 31;

    // All six types carry the same media fields, but only those marked true pass on the body text;
    // for the others it must be empty although the connection holds CMD=1.
    const struct {
        uint32_t type;
        bool body;
    } mediaTypes[] = {{5, true}, {7, true}, {8, false}, {9, false}, {12, true}, {14, false}};
    for (const auto &m : mediaTypes) {
        PostEvent(0, m.type, 0);
        SIPLib_CallMsg_t ev;
        ASSERT_EQ(1, SIPLib_PollCallMsg(&ev)) << m.type;
        EXPECT_EQ(m.type, ev.type);
        const SIPLib_CallMediaInfo_t &mi = ev.payload.media;
        EXPECT_EQ(1, mi.symmetricRtp);
        EXPECT_EQ(static_cast<uint32_t>(SIPLIB_CODEC_PCMU), mi.vocoder);
        EXPECT_STREQ("192.0.2.50", mi.remoteRtpAddr);
        EXPECT_EQ(4000u, mi.remoteRtpPort);
        EXPECT_EQ(8000u, mi.localRtpPort);
        EXPECT_EQ(0u, mi.srtpLifetimeLow);
        EXPECT_EQ(1u << 16, mi.srtpLifetimeHigh);
        EXPECT_EQ(1u << 31, mi.srtcpLifetimeLow);
        EXPECT_STREQ(m.body ? "CMD=1" : "", mi.body) << m.type;
    }

    // Both events are queued before either is read, so the polls below return them in posting
    // order.
    PostEvent(0, SIPLIB_CALLMSG_INVITE, 0);
    PostEvent(0, SIPLIB_CALLMSG_INVITE_WITH_REPLACES, 0);
    SIPLib_CallMsg_t ev;
    ASSERT_EQ(1, SIPLib_PollCallMsg(&ev));
    EXPECT_STREQ("201@192.0.2.10", ev.payload.icCall.calledAddress);
    EXPECT_STREQ("300", ev.payload.icCall.callerUser);
    EXPECT_STREQ("300@192.0.2.1:5060", ev.payload.icCall.callerAddress);
    EXPECT_STREQ("Reception", ev.payload.icCall.callerName);
    EXPECT_STREQ("CMD=1", ev.payload.icCall.body);
    ASSERT_EQ(1, SIPLib_PollCallMsg(&ev));
    // The connection still holds the user 300, so the empty field comes from the event type and
    // not from missing data.
    EXPECT_STREQ("", ev.payload.icCall.callerUser) << "no caller user with Replaces";

    // The third argument carries the digit; the other posts in this test pass 0.
    PostEvent(0, SIPLIB_CALLMSG_DTMF, '#');
    PostEvent(0, SIPLIB_CALLMSG_RINGING, 0);
    ASSERT_EQ(1, SIPLib_PollCallMsg(&ev));
    EXPECT_EQ('#', ev.payload.dtmf.digit);
    ASSERT_EQ(1, SIPLib_PollCallMsg(&ev));
    EXPECT_EQ(0, ev.payload.connId);
    // Byte 0 is the connection number, checked just above. All bytes after it must be zero, so a
    // ringing event carries nothing else and no remains of earlier events.
    for (size_t i = 1; i < sizeof ev.payload; ++i) ASSERT_EQ(0, ev.payload.raw[i]) << i;
    EXPECT_EQ(1u, Logged("CALL_INFO: ConnId[0]- SIP Event Posted to Application SIPLIB_CALLMSG_RINGING\n"));
}

TEST_F(CallEventTest, LongCallerAddressIsCutToItsField) {
    InitConnInfo(0);
    // 60 sevens and a 15-character tail make 75 characters. The field keeps the first 40, which
    // are all sevens, and the cut is logged.
    std::string addr = std::string(60, '7') + "@192.0.2.1:5060";
    snprintf(sipConnInfo[0].remoteAddress, sizeof sipConnInfo[0].remoteAddress, "%s", addr.c_str());
    PostEvent(0, SIPLIB_CALLMSG_INVITE, 0);
    SIPLib_CallMsg_t ev;
    ASSERT_EQ(1, SIPLib_PollCallMsg(&ev));
    EXPECT_EQ(addr.substr(0, 40), ev.payload.icCall.callerAddress);
    EXPECT_EQ(1u, Logged("callerAddress cut to 40 characters"));
}

TEST_F(CallEventTest, ReleaseRecords) {
    InitConnInfo(0);
    SipConnInfo_t &c = sipConnInfo[0];
    c.inUse = 1;
    snprintf(c.redirectUser, sizeof c.redirectUser, "%s", "2001");
    snprintf(c.redirectContact, sizeof c.redirectContact, "%s", "2001@10.0.0.5:5060");
    c.errorCode = 17;
    // The redirect data must be copied into the record before the connection is reset, since both
    // redirect strings still arrive in the event read below.
    ProcReleaseConn(0, SIPLIB_REL_REDIRECTED, 302);
    EXPECT_EQ(0, c.inUse) << "the connection is reset";
    // Set again because the release above has reset the connection.
    c.errorCode = 17;
    ProcReleaseConn(0, SIPLIB_REL_REJECTED, 486);
    SendCallRelease(SIPLIB_RELEASE_CONN_NONE, SIPLIB_FAIL_BUSY, "300@192.0.2.1:5060");

    SIPLib_CallMsg_t ev;
    ASSERT_EQ(1, SIPLib_PollCallMsg(&ev));
    // A reference into ev, so after each further poll r shows the newly read release.
    const SIPLib_CallRelease_t &r = ev.payload.release;
    EXPECT_EQ(10u, r.failCause);
    EXPECT_EQ(9u, r.releaseReason);
    EXPECT_EQ(302, r.statusCode);
    EXPECT_STREQ("2001", r.redirectUser);
    EXPECT_STREQ("2001@10.0.0.5:5060", r.redirectContact);
    // The connection's error code was 17 here too, but a redirect reports 0; the rejected release
    // below does carry the 17.
    EXPECT_EQ(0, r.errorCode);

    ASSERT_EQ(1, SIPLib_PollCallMsg(&ev));
    EXPECT_EQ(7u, r.releaseReason);
    EXPECT_EQ(17, r.errorCode);
    EXPECT_STREQ("", r.redirectUser);

    ASSERT_EQ(1, SIPLib_PollCallMsg(&ev));
    // 255 stands for a release that belongs to no connection. It has no SIP status, so the status
    // code is 0.
    EXPECT_EQ(255, r.connId);
    EXPECT_EQ(4u, r.failCause);
    EXPECT_EQ(10u, r.releaseReason);
    EXPECT_EQ(0, r.statusCode);
    EXPECT_STREQ("300@192.0.2.1:5060", r.remoteNumber);
    // The two lines come from the two ProcReleaseConn calls.
    EXPECT_EQ(2u, Logged("SIP Event Posted to Application SIPLIB_CALLMSG_RELEASE"))
        << "SendCallRelease posts without the line";
}

TEST_F(CallEventTest, EventNames) {
    EXPECT_STREQ("SIPLIB_CALLMSG_INVITE", GetCallEventName(0));
    EXPECT_STREQ("SIPLIB_CALLMSG_RELEASE_COMPLETE", GetCallEventName(18));
    // 18 is the last number with a name of its own; 19 and anything tested above it give the MAX
    // name.
    EXPECT_STREQ("SIPLIB_CALLMSG_MAX", GetCallEventName(19));
    EXPECT_STREQ("SIPLIB_CALLMSG_MAX", GetCallEventName(77));
}

}  // namespace
}  // namespace siplibtest
