// The BLF key table: programming the five key kinds, the frames on the real
// queue, subscriptions, status routing, directory sync and blflist.xml.
#include "AppController.h"
#include "AppModel.h"
#include "BlfSubscription.h"
#include "DeskModels.h"
#include "ModelFixture.h"
#include "ServerTypeFixture.h"

#include "common/CnfgFiles.h"
#include "phonesys/Path.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Works on raw memory, so a struct passed in contributes its padding and unused bytes too; callers
// zero their structs before filling them.
std::string Hex(const void *data, size_t n)
{
    return QByteArray(static_cast<const char *>(data), int(n)).toHex().toStdString();
}

// A GUI frame of one Signal IE with its data.
std::string SignalFrame(int ie, int subIe, const void *data, size_t n)
{
    // Both lengths go out low byte first. For the 460-byte list with IE 17 and sub-IE 25, len is
    // 469 (0x1d5) and n is 0x1cc, so the head reads 0108d50100011119cc01.
    char head[96];
    const size_t len = 9 + n;
    std::snprintf(head, sizeof head, "0108%02zx%02zx0001%02x%02x%02zx%02zx", len & 0xff, len >> 8, ie, subIe,
                  n & 0xff, n >> 8);
    return head + Hex(data, n);
}

// The 460-byte list the model sends, as a frame.
std::string ListFrame(int subIe, const Strings &numbers)
{
    BlfSubInfo_t list;
    // The frame is compared byte for byte, so unused number slots must be zero. The zeroing also
    // supplies the terminator that strncpy leaves out when a number is cut.
    std::memset(&list, 0, sizeof list);
    list.count = quint8(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        std::strncpy(list.number[i], numbers[i].c_str(), sizeof list.number[i] - 1);
    return SignalFrame(17, subIe, &list, sizeof list);
}

// Builds a zeroed status record; number and called party are cut to leave a terminator in each
// field.
BlfStatusInfo_t Status(const char *number, quint32 status, const char *called = "")
{
    BlfStatusInfo_t s;
    std::memset(&s, 0, sizeof s);
    std::strncpy(s.number, number, sizeof s.number - 1);
    std::strncpy(s.calledpartyNumber, called, sizeof s.calledpartyNumber - 1);
    s.status = status;
    return s;
}

// Reads in binary so that line ends are compared as written. A file that cannot be opened gives an
// empty string, which makes the comparisons and searches on it fail.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every field of a key record, for comparing two tables.
std::string Fields(const BlfCnfg_t &k)
{
    std::ostringstream o;
    // keyIndex and channelNumber are cast to int because a stream prints an 8-bit value as a
    // character, not as a number.
    o << int(k.keyIndex) << " " << k.blfType << " " << k.number << " " << k.trunkPort << " " << k.qrbTrunkPort
      << " " << int(k.channelNumber) << " " << k.contactIndex << " " << k.name;
    return o.str();
}

// Turns three signals of the model into text lines in one log, in the order they were emitted. A
// test can therefore check order across different signals with a single comparison, and take()
// starts the next step with an empty log.
class BlfTest : public ControllerFixture {
protected:
    void installFactories() override { RegisterDeskModels(); }
    void SetUp() override
    {
        // The base set-up comes first because model is used on the next line.
        ControllerFixture::SetUp();
        blf = model->model<BlfSubscription>();
        // A fatal failure here leaves SetUp before a null pointer reaches connect, and gtest then
        // skips the test body.
        ASSERT_NE(blf, nullptr);
        QObject::connect(blf, &BlfSubscription::sigUpdateSoftKeyHomescreen,
                         [this](quint8 k, const QString &name, quint8 type) {
                             // The line reads "key", position, name, type. An empty name or one
                             // ending in a space shows up as two spaces in a row.
                             seen.push_back("key " + std::to_string(k) + " " + name.toStdString() + " " +
                                            std::to_string(type));
                         });
        QObject::connect(blf, &BlfSubscription::sigUpdateBlfInfo,
                         [this](const BlfStatusInfo_t &s, quint8 k, quint8 type) {
                             // The line reads "status", position, number, status, type; the number
                             // is the one carried in the record.
                             seen.push_back("status " + std::to_string(k) + " " + s.number + " " +
                                            std::to_string(s.status) + " " + std::to_string(type));
                         });
        QObject::connect(blf, &BlfSubscription::sigEnableAllsoftDssKey, [this] { seen.push_back("enable"); });
    }
    void serverType(int32_t type) { SetServerType(*model, type); }
    Strings take()
    {
        // Swapping with an empty list hands over the log and clears it in one step, so the next
        // take() holds just what was emitted in between.
        Strings out;
        out.swap(seen);
        return out;
    }
    // The tests write through root with the plain CNFG_DIR path; direct file access such as
    // ifstream or xmllint needs the path from SysPath.
    std::string xmlPath() const { return SysPath(std::string(CNFG_DIR) + BLF_LIST_XML_FILE); }
    // xmllint's verdict on the file as written.
    void expectWellFormed()
    {
        // The result is 0 only if the shell found xmllint and it accepted the file, so a machine
        // without xmllint fails here as well. On failure the file's text is added to the message.
        const std::string cmd = "xmllint --noout '" + xmlPath() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadFile(xmlPath());
    }
    // A new model over the same files, as after a restart.
    std::unique_ptr<BlfSubscription> reloaded() { return std::make_unique<BlfSubscription>(); }

    BlfSubscription *blf = nullptr;
    Strings seen;
};

// Looks at unresolved names that begin with BlfSubscription; those of other models are passed
// over.
TEST_F(BlfTest, EveryWireTheControllerMakesResolves)
{
    for (const QString &u : ctl->unresolved())
        EXPECT_FALSE(u.startsWith("BlfSubscription")) << u.toStdString();
}

// No list file is put in place beforehand, so the file read here comes from the model's own start.
// The exact text fixes the element order, the line breaks and the values of a free key: id 255,
// type 5, ports 38 and 25, channel 255.
TEST_F(BlfTest, FirstStartWritesTwentySevenFreeKeys)
{
    const std::string xml = ReadFile(xmlPath());
    std::string free;
    for (int i = 0; i < 27; ++i)
        free += "<BLF_Index id=\"255\">\n<BLF_TYPE>5</BLF_TYPE>\n<NUMBER></NUMBER>\n<TRUNK_PORT>38</TRUNK_PORT>\n"
                "<QRB_TRUNK_PORT>25</QRB_TRUNK_PORT>\n<CHANNEL_NUMBER>255</CHANNEL_NUMBER>\n"
                "<CONTACT_INDEX>0</CONTACT_INDEX>\n<NAME></NAME>\n</BLF_Index>\n";
    EXPECT_EQ(xml, "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<BLFLIST_CNFG>\n" + free + "</BLFLIST_CNFG>\n");
    expectWellFormed();
}

// One step of programming with the expected return value, queue traffic and key record. A refused
// step names the record the key must still have, which for an unused key is 5, 38, 25, 255.
struct Programming {
    const char *what;
    int serverType;
    std::function<bool(BlfSubscription *)> call;
    bool result;
    const char *sent;  // subscribed number on the queue, nullptr for nothing
    int key;
    quint32 type, trunkPort, qrbPort;
    quint8 channel;
    const char *display;  // getTrunkString of a trunk key
};

TEST_F(BlfTest, ProgrammingTheFiveKindsSendsAndStores)
{
    // Extension and trunk programming reports success only when the subscription can be sent, so
    // the link has to be up before the table runs.
    ctl->registerCommMgr();
    // The rows share one model and build on each other: "taken key refused" needs the row before
    // it, and keys 6, 7 and 9 are first refused and then programmed. Trunk dial strings are
    // limited to 16 characters after assembly: "SIP", 13 digits and "CA03" make 20, though the
    // number alone would fit. Under server type 9 the port lands in the QRB field and trunkPort
    // stays 38; port 25 is a mobile trunk under type 0 but counts as no port under type 9.
    const Programming cases[] = {
        {"extension", 0, [](BlfSubscription *b) { return b->isBlfSubscriptionForExtension(0, 0, "201"); }, true,
         "201", 0, 0, 38, 25, 255, ""},
        {"taken key refused", 0, [](BlfSubscription *b) { return b->isBlfSubscriptionForExtension(0, 0, "209"); },
         false, nullptr, 0, 0, 38, 25, 255, ""},
        {"intercom is not subscribed", 0,
         [](BlfSubscription *b) { return b->isBlfSubscriptionForExtension(1, 1, "202"); }, true, nullptr, 1, 1, 38,
         25, 255, ""},
        {"key 27", 0, [](BlfSubscription *b) { return b->isBlfSubscriptionForExtension(27, 0, "203"); }, false,
         nullptr, 27, 5, 38, 25, 255, ""},
        {"number over 16", 0,
         [](BlfSubscription *b) { return b->isBlfSubscriptionForExtension(2, 0, "12345678901234567"); }, false,
         nullptr, 2, 5, 38, 25, 255, ""},
        {"CO trunk", 0, [](BlfSubscription *b) { return b->isBlfSubscriptionForTrunk(2, "5", 3, ""); }, true, "CO5",
         2, 2, 3, 25, 255, "CO-5"},
        {"SIP trunk channel 00", 0, [](BlfSubscription *b) { return b->isBlfSubscriptionForTrunk(3, "2", 26, "00"); },
         true, "SIP2", 3, 2, 26, 25, 255, "SIP-2"},
        {"SIP trunk channel 3", 0, [](BlfSubscription *b) { return b->isBlfSubscriptionForTrunk(4, "2", 26, "03"); },
         true, "SIP2CA03", 4, 2, 26, 25, 3, "SIP-2 CA3"},
        {"BRI trunk", 0, [](BlfSubscription *b) { return b->isBlfSubscriptionForTrunk(5, "1", 4, "2"); }, true,
         "BRI1CH02", 5, 2, 4, 25, 2, "BRI-1 Channel2"},
        {"no port", 0, [](BlfSubscription *b) { return b->isBlfSubscriptionForTrunk(6, "1", 38, "2"); }, false,
         nullptr, 6, 5, 38, 25, 255, ""},
        {"mobile trunk", 0, [](BlfSubscription *b) { return b->isBlfSubscriptionForTrunk(6, "7", 25, ""); }, true,
         "MOB7", 6, 2, 25, 25, 255, "Mobile-7"},
        {"dial string over 16", 0,
         [](BlfSubscription *b) { return b->isBlfSubscriptionForTrunk(7, "1234567890123", 26, "03"); }, false,
         nullptr, 7, 5, 38, 25, 255, ""},
        {"type 9 without port", 9, [](BlfSubscription *b) { return b->isBlfSubscriptionForTrunk(7, "3", 25, "04"); },
         false, nullptr, 7, 5, 38, 25, 255, ""},
        {"type 9 SIP trunk", 9, [](BlfSubscription *b) { return b->isBlfSubscriptionForTrunk(7, "3", 15, "04"); },
         true, "SIP3CA04", 7, 2, 38, 15, 4, "SIP-3 CA4"},
        {"corporate contact", 0,
         [](BlfSubscription *b) { return b->submitGlobalContactSoftKey(8, "150", "Ann", "301"); }, true, nullptr, 8,
         3, 38, 25, 255, ""},
        {"corporate index 99", 0,
         [](BlfSubscription *b) { return b->submitGlobalContactSoftKey(9, "99", "Ann", "301"); }, false, nullptr, 9,
         5, 38, 25, 255, ""},
        {"external number", 0,
         [](BlfSubscription *b) { return b->submitExternalContactSoftKey(9, "R&D \"<x>\"", "555"); }, true, nullptr,
         9, 4, 38, 25, 255, ""},
        {"external name over 12", 0,
         [](BlfSubscription *b) { return b->submitExternalContactSoftKey(10, "1234567890123", "556"); }, false,
         nullptr, 10, 5, 38, 25, 255, ""},
    };
    // Collects the subscribed dial strings in key order, to be compared with the power-on list
    // further down.
    Strings powerOn;
    for (const Programming &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the call because it decides which of the two port fields the trunk call
        // fills.
        serverType(c.serverType);
        // Empties the queue so that the comparison after the call sees the frames of this row
        // alone.
        received();
        EXPECT_EQ(c.call(blf), c.result);
        Strings want;
        if (c.sent != nullptr) {
            // Programming a key sends a list of one, not the whole table. With no number expected,
            // want stays empty and any frame at all fails the row.
            want.push_back(ListFrame(25, {c.sent}));
            powerOn.push_back(c.sent);
        }
        EXPECT_EQ(received(), want);
        // Position 27 lies outside the table of 0 to 26, so there is no record to look at for that
        // row.
        if (c.key < 27) {
            const BlfCnfg_t &k = blf->key(c.key);
            EXPECT_EQ(k.blfType, c.type);
            EXPECT_EQ(k.trunkPort, c.trunkPort);
            EXPECT_EQ(k.qrbTrunkPort, c.qrbPort);
            EXPECT_EQ(k.channelNumber, c.channel);
            // Starts empty so that a key that is not a trunk key can be compared with an empty
            // text.
            char display[64] = "";
            blf->getTrunkString(quint8(c.key), display);
            EXPECT_STREQ(display, c.display);
        }
        expectWellFormed();
    }
    // The same keys after a restart: every field back, and the power-on
    // subscription sends the same dial strings (server type 9 reads the
    // type-9 port of its key).
    std::unique_ptr<BlfSubscription> again = reloaded();
    for (int p = 0; p < 27; ++p)
        EXPECT_EQ(Fields(again->key(p)), Fields(blf->key(p))) << p;
    // The quotes, the ampersand and the angle brackets must survive being escaped on writing and
    // restored on loading.
    EXPECT_EQ(again->getName(9), "R&D \"<x>\"");
    serverType(9);
    received();
    blf->sendBlfSubscriptionPowerOn();
    // The type 0 trunk keys hold 25 in the type-9 port field, which means no port, so they drop
    // out and just the extension and the type-9 trunk remain.
    EXPECT_EQ(received(), Strings{ListFrame(25, {"201", "SIP3CA04"})});
    serverType(0);
    take();
    received();
    blf->sendBlfSubscriptionPowerOn();
    // Relies on the type-9 trunk being the last row in the table that sends a number; a sending
    // row added after it would make this remove the wrong entry.
    powerOn.pop_back();  // the type-9 key has no port under type 0
    EXPECT_EQ(received(), Strings{ListFrame(25, powerOn)});
    const Strings afterPowerOn = take();
    // The enable signal has to come last, after the idle states and key names have been announced.
    EXPECT_EQ(afterPowerOn.back(), "enable");
    EXPECT_EQ(afterPowerOn.front(), "status 0 201 0 0");
    EXPECT_NE(std::find(afterPowerOn.begin(), afterPowerOn.end(), "key 9 R&D \"<x>\" 4"), afterPowerOn.end());
    blf->sendBlfSubscriptionForOpenEvent();
    EXPECT_EQ(received(), Strings{ListFrame(25, powerOn)});
    // An open event repeats the subscription frame but, unlike power-on, emits no idle states, key
    // names or enable signal.
    EXPECT_TRUE(take().empty());
}

TEST_F(BlfTest, LinkDownKeepsTheKeyAndPowerOnWaits)
{
    // The link is not registered yet. False here means the subscription was not sent; the key is
    // still stored in the table and in the file, as the next two checks show.
    EXPECT_FALSE(blf->isBlfSubscriptionForExtension(0, 0, "201"));
    EXPECT_EQ(blf->getBlfType(0), 0);
    EXPECT_NE(ReadFile(xmlPath()).find("<NUMBER>201</NUMBER>"), std::string::npos);
    EXPECT_FALSE(blf->removeBlfSubscription(0));  // unsubscribe not sent: the key stays
    EXPECT_EQ(blf->getBlfType(0), 0);
    take();
    blf->sendBlfSubscriptionPowerOn();
    EXPECT_TRUE(take().empty());  // neither idle states nor the enable signal
    ctl->registerCommMgr();
    // Drops whatever is already on the queue, so the frame checked next comes from the power-on
    // call.
    received();
    blf->sendBlfSubscriptionPowerOn();
    EXPECT_EQ(received(), Strings{ListFrame(25, {"201"})});
    EXPECT_EQ(take(), (Strings{"status 0 201 0 0", "enable"}));
    EXPECT_TRUE(blf->removeBlfSubscription(0));
    // Removal sends the same list layout under sub-IE 26 instead of 25, and with the link up the
    // key is then freed.
    EXPECT_EQ(received(), Strings{ListFrame(26, {"201"})});
    EXPECT_EQ(blf->getBlfType(0), 5);
    EXPECT_EQ(blf->getNumber(0), "");
}

TEST_F(BlfTest, StatusesFromTheDaemonReachTheirKeys)
{
    ctl->registerCommMgr();
    // This extension number equals the dial string of the trunk on key 1 ("CO" plus "5"), so a
    // single status for CO5 has to reach both keys, each with its own type.
    ASSERT_TRUE(blf->isBlfSubscriptionForExtension(0, 0, "CO5"));
    ASSERT_TRUE(blf->isBlfSubscriptionForTrunk(1, "5", 3, ""));
    ASSERT_TRUE(blf->isBlfSubscriptionForExtension(2, 1, "203"));
    ASSERT_TRUE(blf->isBlfSubscriptionForExtension(3, 0, "204"));
    take();
    const struct {
        BlfStatusInfo_t info;
        Strings want;
    } cases[] = {
        {Status("CO5", 2, "300"), {"status 0 CO5 2 0", "status 1 CO5 2 2"}},
        {Status("203", 1), {}},  // intercom keys take no daemon status
        {Status("204", 4, "210"), {"status 3 204 4 0"}},
        {Status("999", 1), {}},
        {Status("", 1), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.info.number);
        ctl->updateSignalData(IE_SIGNAL_TYPE_BLF_STATUS, 255, &c.info, sizeof c.info);
        EXPECT_EQ(take(), c.want);
    }
    EXPECT_EQ(blf->getCalledPartyNumber("204"), "210");
    // A record without terminators is read within its fields.
    BlfStatusInfo_t full;
    // Fills both text fields to their last byte with no terminator. The resulting number matches
    // no key, so nothing may be emitted.
    std::memset(&full, '7', sizeof full);
    ctl->updateSignalData(IE_SIGNAL_TYPE_BLF_STATUS, 255, &full, sizeof full);
    EXPECT_TRUE(take().empty());
    // A short IE is refused.
    ctl->updateSignalData(IE_SIGNAL_TYPE_BLF_STATUS, 255, &cases[0].info, 87);
    EXPECT_TRUE(take().empty());

    QSignalSpy codes(blf, &BlfSubscription::sigReceiveResponseCode);
    // Three signals are expected from five codes, the third carrying 2: codes 0, 1 and 2 are
    // passed on, 3 and 7 are dropped.
    for (quint32 code : {0u, 1u, 2u, 3u, 7u}) {
        // The code travels as four bytes with the low byte first.
        quint8 raw[4] = {quint8(code), 0, 0, 0};
        ctl->updateSignalData(IE_SIGNAL_TYPE_BLF_RESPONSE, 255, raw, 4);
    }
    ASSERT_EQ(codes.count(), 3);
    EXPECT_EQ(codes.at(2).at(0).toInt(), 2);

    // Closed: every subscribed key idle.
    ctl->updateSignalData(IE_SIGNAL_TYPE_BLF_CNFG, SUB_IE_SIGNAL_TYPE_BLF_ALL_IDLE, nullptr, 0);
    // The intercom on key 2 is set idle as well, although it is not subscribed and takes no status
    // from the daemon.
    EXPECT_EQ(take(), (Strings{"status 0 CO5 0 0", "status 1 CO5 0 2", "status 2 203 0 1", "status 3 204 0 0"}));
    // Opened: the subscriptions again.
    received();
    ctl->updateSignalData(IE_SIGNAL_TYPE_BLF_CNFG, SUB_IE_SIGNAL_TYPE_BLF_OPEN_EVENT, nullptr, 0);
    // CO5 appears twice because the list is built per key and duplicates are not merged. The
    // intercom number 203 is left out.
    EXPECT_EQ(received(), Strings{ListFrame(25, {"CO5", "CO5", "204"})});

    // Queries of the directory model.
    quint8 keyIndex = 0, type = 0, port = 0, portType = 0;
    char number[] = "204";
    blf->getKeyIndex(number, &keyIndex);
    blf->getBlfTypeByNumber(number, &type);
    // The second argument receives the trunk's number (5) and the third the port kind (3), which
    // is the reverse of what the names of the trunk fields might suggest.
    blf->getTrunkPortAndPortNumber(1, &port, &portType);
    EXPECT_EQ(keyIndex, 3);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(port, 5);
    EXPECT_EQ(portType, 3);
    // Asks for type 1 while 204 is stored as type 0.
    EXPECT_TRUE(blf->isCnfgNumber(1, "204"));  // either extension kind
    EXPECT_TRUE(blf->isCnfgTrunk("5", 3, ""));
    EXPECT_FALSE(blf->isCnfgTrunk("5", 4, "1"));
}

TEST_F(BlfTest, CorporateKeysFollowTheDirectory)
{
    // The directory's entries, answered as the directory model answers.
    QMap<quint32, QPair<QByteArray, QByteArray>> entries;
    // Index 160 is left out on purpose, so that one key finds its entry and the other does not.
    entries[150] = {"301", "A very long directory name"};
    // Serves as the context of the connection. It is declared after entries and so destroyed
    // first, which ends the connection before the map it reads is gone.
    QObject directory;
    QObject::connect(blf, &BlfSubscription::sigGlobalContactSync, &directory,
                     [&entries](NumberType_e, quint32 index, char *number, char *name) {
                         // The answer is given by writing into the caller's buffers while the
                         // signal is being emitted, so the connection must be direct. Leaving the
                         // buffers untouched is how a missing entry is reported.
                         if (!entries.contains(index))
                             return;
                         std::strcpy(number, entries[index].first.constData());
                         std::strcpy(name, entries[index].second.constData());
                     });
    // No link is registered in this test: corporate keys are not subscribed, so submitting them
    // succeeds without one.
    ASSERT_TRUE(blf->submitGlobalContactSoftKey(4, "150", "Ann", "300"));
    ASSERT_TRUE(blf->submitGlobalContactSoftKey(5, "160", "Bob", "302"));
    // For type 3 the lookup goes by directory index, not by the phone number 302.
    EXPECT_TRUE(blf->isCnfgNumber(3, "160"));
    take();
    blf->makeAllIdlleState();
    // Key 4 takes the directory's name cut to 12 characters, "A very long " with its final space,
    // hence the two spaces. Key 5 has no entry left and becomes an external key (type 4) that
    // shows its number.
    EXPECT_EQ(take(), (Strings{"key 4 A very long  3", "key 5 302 4"}));
    EXPECT_EQ(blf->getPortNumber(4), "301");
    EXPECT_EQ(blf->getBlfType(5), 4);

    GlobalContactCnfg_t entry;
    std::memset(&entry, 0, sizeof entry);
    std::strcpy(entry.name, "Ann");
    std::strcpy(entry.number, "305");
    entry.index = 150;
    // The entry is matched to key 4 by index 150; the key takes over the name Ann and the number
    // 305, which the removal below then shows.
    blf->updateBLFGlobalContact(entry);
    EXPECT_EQ(take(), Strings{"key 4 Ann 3"});
    blf->removeGlobalContact(150);
    EXPECT_EQ(take(), Strings{"key 4 305 4"});
    // Saved at once: a restart keeps the external key.
    std::unique_ptr<BlfSubscription> again = reloaded();
    EXPECT_EQ(again->getBlfType(4), 4);
    // The converted key no longer refers to the directory, so its contact index is back to 0.
    EXPECT_EQ(again->getContactIndex(4), 0u);
    EXPECT_EQ(again->getPortNumber(4), "305");
}

struct FileCase {
    const char *what;
    std::string records;  // BLF_Index elements
    Strings keys;         // "position type number" of programmed keys after loading
};

// The id is text so that malformed values can be tried. QRB_TRUNK_PORT is absent, which makes
// these records serve as the older file layout too.
std::string Rec(const char *id, int type, const char *number, const char *extra = "")
{
    return std::string("<BLF_Index id=\"") + id + "\"><BLF_TYPE>" + std::to_string(type) + "</BLF_TYPE><NUMBER>" +
           number + "</NUMBER><TRUNK_PORT>3</TRUNK_PORT><CHANNEL_NUMBER>255</CHANNEL_NUMBER>" + extra +
           "</BLF_Index>";
}

TEST_F(BlfTest, LoadingPlacesEachRecordByItsId)
{
    std::string many;
    // Gives 28 records: ids 0 to 26, then id 0 once more with number 927. Type 4 keeps the
    // duplicate rule for extensions out of play.
    for (int i = 0; i < 28; ++i)
        many += Rec(std::to_string(i == 27 ? 0 : i).c_str(), 4, ("9" + std::to_string(i)).c_str());
    // Id 255 marks a free key whatever else the record holds, and the first record with a given id
    // wins. Extension and intercom numbers are checked against each other, so 201 on key 1 is
    // freed, while the external key with 201 stays. Texts are unescaped before being cut: a&b<'c"
    // is 7 characters, leaving room for 01234 within the 12 of a name.
    const FileCase cases[] = {
        {"second free, third placed", Rec("0", 0, "201") + Rec("255", 0, "202") + Rec("2", 4, "203"),
         {"0 0 201", "2 4 203"}},
        {"by id, not by order", Rec("5", 4, "205") + Rec("1", 4, "201"), {"1 4 201", "5 4 205"}},
        {"missing, bad and repeated ids dropped",
         Rec("3", 4, "203") + "<BLF_Index><BLF_TYPE>4</BLF_TYPE><NUMBER>1</NUMBER></BLF_Index>" + Rec("27", 4, "2") +
             Rec("x", 4, "3") + Rec("3", 4, "204"),
         {"3 4 203"}},
        {"duplicate extension numbers freed", Rec("0", 0, "201") + Rec("1", 1, "201") + Rec("2", 4, "201"),
         {"0 0 201", "2 4 201"}},
        {"escaped texts and long ones cut",
         Rec("0", 4, "1234567890123456789", "<NAME>a&amp;b&lt;&apos;c&quot;0123456</NAME>"),
         {"0 4 1234567890123456 a&b<'c\"01234"}},
        {"elements beyond 27 dropped", many, {}},
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.what);
        root.writeFile(std::string(CNFG_DIR) + BLF_LIST_XML_FILE,
                       "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<BLFLIST_CNFG>" + c.records + "</BLFLIST_CNFG>");
        // Loading happens in the constructor, so the file must be written before this line.
        std::unique_ptr<BlfSubscription> b = reloaded();
        Strings keys;
        for (int p = 0; p < 27; ++p) {
            const BlfCnfg_t &k = b->key(p);
            if (k.blfType == 5)
                continue;
            // After loading, a programmed key's stored index must agree with its position in the
            // table.
            EXPECT_EQ(k.keyIndex, p);
            std::string line = std::to_string(p) + " " + std::to_string(k.blfType) + " " +
                               b->getPortNumber(quint8(p)).toStdString();
            if (k.name[0])
                line += " " + b->getName(quint8(p)).toStdString();
            keys.push_back(line);
        }
        // Selected by the text of the case, so renaming it there means renaming it here. Its key
        // list is empty because just the count is checked: 28 records must leave 27 programmed
        // keys.
        if (std::string(c.what) == "elements beyond 27 dropped")
            EXPECT_EQ(keys.size(), 27u);
        else
            EXPECT_EQ(keys, c.keys);
        expectWellFormed();
    }
    // Older files without QRB_TRUNK_PORT load with no type-9 port.
    root.writeFile(std::string(CNFG_DIR) + BLF_LIST_XML_FILE,
                   "<BLFLIST_CNFG>" + Rec("0", 2, "5") + "</BLFLIST_CNFG>");
    EXPECT_EQ(reloaded()->key(0).qrbTrunkPort, 25u);
    // Not a BLF list: replaced by free keys.
    root.writeFile(std::string(CNFG_DIR) + BLF_LIST_XML_FILE, "<OTHER>" + Rec("0", 0, "201") + "</OTHER>");
    // The record itself is valid, but under another root element it must not be read.
    EXPECT_EQ(reloaded()->getBlfType(0), 5);
    EXPECT_NE(ReadFile(xmlPath()).find("<BLFLIST_CNFG>"), std::string::npos);
}

TEST_F(BlfTest, OlderFileConvertedOnce)
{
    const std::string cnfg = std::string(CNFG_DIR) + BLF_LIST_CNFG_FILE;
    // 505 bytes are one version byte plus 18 records of 28 bytes.
    std::string old(505, '\0');
    old[0] = 1;
    auto record = [&](int i, quint8 key, quint8 type, const char *number, quint8 port, quint8 channel) {
        // Record i starts at 1 + 28 * i, so record 1 begins at byte 29. Within it the key is at 0,
        // the type at 4, the number at 8 to 15, the two ports at 16 and 20 and the channel at 24;
        // the bytes between stay zero.
        char *r = &old[size_t(1 + 28 * i)];
        r[0] = char(key);
        r[4] = char(type);
        // Copies no terminator, so a number of 8 digits runs right up to the port byte and the
        // reader has to stop at the field's end.
        std::memcpy(r + 8, number, std::strlen(number));
        r[16] = char(port);
        r[20] = 25;
        r[24] = char(channel);
    };
    // Marks the 18 records free first; two of them are then overwritten below.
    for (int i = 0; i < 18; ++i)
        record(i, 255, 5, "", 38, 255);
    record(0, 0, 0, "201", 38, 255);
    record(1, 1, 2, "12345678", 4, 2);  // number fills its 8 bytes
    const struct {
        const char *what;
        std::string file;
        bool converted;
    } cases[] = {
        {"other version", std::string(1, '\2') + old.substr(1), false},
        {"short", old.substr(0, 504), false},
        {"version 1, 505 bytes", old, true},
    };
    // The rejected files come first, while blflist.xml still holds the free keys from set-up; the
    // conversion replaces those. It also shows that an existing blflist.xml does not prevent a
    // conversion.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        root.writeFile(cnfg, c.file);
        std::unique_ptr<BlfSubscription> b = reloaded();
        EXPECT_EQ(b->getBlfType(0), c.converted ? 0 : 5);
        // A converted file is removed, which is what keeps the conversion from running again; a
        // rejected one is left in place.
        EXPECT_EQ(access(SysPath(cnfg).c_str(), F_OK) == 0, !c.converted);
        if (c.converted) {
            EXPECT_EQ(b->getPortNumber(1), "12345678");
            EXPECT_EQ(b->key(1).trunkPort, 4u);
            EXPECT_EQ(b->key(1).channelNumber, 2);
            EXPECT_EQ(reloaded()->getBlfType(1), 2);  // from blflist.xml now
        }
    }
}

}  // namespace

