// Random records through the driver's packer and the simulated DSP's
// reader, written apart: every field the DSP reads must be the record's
// value cut to the width the DSP reads, and every bit the driver sets must
// be one the DSP reads.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Ac49xBoardFixture.h"

extern "C" {
#include "../Ac49xPack.h"
}
#undef min
#undef max

namespace {

// Splitting a name this way lets "param21[5]" and "param21[6]" be compared by number. "param47"
// becomes base "param", index 47, element false; a name of another form keeps its whole text as
// base with index 0.
struct Name {
    std::string base;  // "param21" for param21[5], "param" for param47
    int index = 0;
    bool element = false;
};

// The bracket is tested first, so "param04[3]" is element 3 of "param04" and not field number 4.
// The digits-only test keeps a name such as "param2x" whole.
Name Parse(const std::string &n)
{
    Name r;
    size_t open = n.find('[');
    if (open != std::string::npos) {
        r.base = n.substr(0, open);
        // std::stoi stops at the closing bracket, so the text after the digits need not be cut
        // off. It throws if no number follows the opening bracket.
        r.index = std::stoi(n.substr(open + 1));
        r.element = true;
    } else if (n.rfind("param", 0) == 0 && n.size() > 5 && std::isdigit((unsigned char)n[5]) &&
               n.find_first_not_of("0123456789", 5) == std::string::npos) {
        r.base = "param";
        // Converting to a number drops leading zeros, so "param04" and "param4" would both give
        // index 4 and match each other.
        r.index = std::stoi(n.substr(5));
    } else {
        r.base = n;
    }
    return r;
}

// Each of the three lists ends with an entry whose name is null, and the scan relies on that end
// mark. Names are compared by content, and an unknown name gives nullptr, which the test must
// check before using the result.
const Ac49xLayout *FindLayout(const std::string &name)
{
    for (const Ac49xLayout *list : { ac49xChannelLayouts, ac49xVoiceLayouts, ac49xRuntimeLayouts })
        for (const Ac49xLayout *l = list; l->name; l++)
            if (name == l->name)
                return l;
    return nullptr;
}

// The value the driver packed for a field the DSP names, from the record.
bool Expected(const std::vector<const Ac49xLayout *> &layouts, const uint8_t *rec, const std::string &dspName,
              uint64_t mask, uint64_t &out)
{
    // Rows are tried in table order and the first match decides the value. If none matches, the
    // function returns false and leaves out as the caller set it.
    Name want = Parse(dspName);
    for (const Ac49xLayout *l : layouts) {
        for (size_t i = 0; i < l->count; i++) {
            const Ac49xFieldRow &r = l->rows[i];
            Name have = Parse(r.name);
            size_t offset = 0;
            bool match = false;
            // One byte row stands for a run of record bytes. A row starting at element 16 with
            // width 8 answers for elements 16 to 23, each of which the DSP names separately.
            if (r.kind == AC49X_ROW_BYTES || r.kind == AC49X_ROW_TEXT) {
                // A row named without a bracket starts at element 0 under its full name. This also
                // undoes the split made by Parse, which would have turned "param05" into base
                // "param" and number 5.
                if (!have.element)
                    have = Name{ r.name, 0, true };
                match = have.base == want.base && want.element && want.index >= have.index &&
                        want.index < have.index + (int)r.width;
                // The subtraction has meaning only when match holds; otherwise the offset is
                // dropped by the continue below.
                offset = r.offset + (size_t)(want.index - have.index);
            } else if (l->entries) {
                // Entries: element k of an array is the field numbered base + k.
                int first = have.element ? std::stoi(have.base.substr(5)) + have.index : have.index;
                // The distance between two entries is turned from bytes into field numbers. With a
                // fieldStride of 8 and 4-byte fields the stride is 2, so for first 3 the number 7
                // is entry (7 - 3) / 2 = 2, found 16 bytes after the row's offset. fieldStride
                // must be at least the field size, or the remainder below divides by zero.
                int stride = (int)(l->entries->fieldStride / r.size);
                // A name that is not a plain numbered field gets -1, which is below every possible
                // first and so cannot match.
                int number = want.base == "param" ? want.index : -1;
                if (number >= first && (number - first) % stride == 0) {
                    match = true;
                    offset = r.offset + (size_t)((number - first) / stride) * l->entries->fieldStride;
                }
            } else {
                // All three parts must agree, so an element such as "param04[0]" is not taken for
                // the plain field "param04".
                match = have.base == want.base && have.index == want.index && have.element == want.element;
                offset = r.offset;
            }
            if (!match)
                continue;
            uint32_t v = r.kind == AC49X_ROW_BYTES || r.kind == AC49X_ROW_TEXT ? rec[offset]
                                                                                  : Ac49xFieldValue(rec, (u16)offset, r.size);
            // These two kinds are not masked, because the driver derives them. A text length is
            // what Ac49xTextLength makes of the stored number; a combined flag is 1 when the
            // auxiliary field is nonzero, and otherwise the low bit of the row's own field.
            if (r.kind == AC49X_ROW_TEXT_LENGTH)
                out = (uint64_t)Ac49xTextLength(v);
            else if (r.kind == AC49X_ROW_FLAG_OR)
                out = Ac49xFieldValue(rec, r.aux, r.auxSize) ? 1 : v & 1u;
            else
                out = v & mask;
            return true;
        }
    }
    return false;
}

// One row of the test: the command name the simulated DSP must report, the layouts that describe
// its packet, the record size in bytes, and the call that sends it. An empty fix leaves the record
// fully random.
struct Case {
    const char *command;
    std::vector<const char *> tables;
    size_t size;
    std::function<int(void *)> send;
    std::function<void(void *, std::mt19937 &)> fix;
    // Fields the builder copies itself rather than by its table.
    std::function<bool(const std::string &, const void *, uint64_t &)> copied = nullptr;
};

// Hides the record type so that commands with different records fit in one list. The pointer must
// lead to at least sizeof(R) bytes, which holds because CASE takes size and type from the same
// argument.
template <typename R>
std::function<int(void *)> With(int (*fn)(int, int, const R *))
{
    return [fn](void *rec) { return fn(0, 9, static_cast<const R *>(rec)); };
}

// The same wrapper for calls that take a single number before the record.
template <typename R>
std::function<int(void *)> Device(int (*fn)(int, const R *))
{
    return [fn](void *rec) { return fn(0, static_cast<const R *>(rec)); };
}

// R has to be named by the caller while F is deduced, so the lambdas can declare their parameters
// as auto and still reach the fields of the right record.
template <typename R, typename F>
std::function<void(void *, std::mt19937 &)> Fix(F f)
{
    return [f](void *rec, std::mt19937 &rng) { f(*static_cast<R *>(rec), rng); };
}

// The command is written once and used twice: CASE(SendCas, ...) yields the string "SendCas" and
// the function Ac49xSendCas. Further arguments are table names, and copied keeps its default of
// null.
#define CASE(cmd, rec, ...) Case{ #cmd, { __VA_ARGS__ }, sizeof(rec), With<rec>(Ac49x##cmd), nullptr }

// Tables belong to the command and not to the record type: Ac49xRateControlAttr is sent by three
// commands here, each with a table of its own.
std::vector<Case> Cases()
{
    std::vector<Case> c = {
        CASE(OpenChannelConfiguration, Ac49xChannelConfigurationAttr, "channelConfigurationRows"),
        CASE(UpdateChannelConfiguration, Ac49xChannelConfigurationAttr, "channelConfigurationRows"),
        CASE(MediatedChannelConfiguration, Ac49xChannelConfigurationAttr, "channelConfigurationRows"),
        CASE(AdvancedChannelConfiguration, Ac49xAdvancedChannelConfigurationAttr, "advancedChannelConfigurationRows"),
        CASE(ActivateRegularRtpChannelConfiguration, Ac49xRtpChannelConfigurationAttr, "rtpChannelRows"),
        CASE(UpdateMediatedRtpChannelConfiguration, Ac49xRtpChannelConfigurationAttr, "rtpChannelRows"),
        CASE(CloseRegularRtpChannelConfiguration, Ac49xCloseRtpChannelConfigurationAttr, "rtpCloseRows"),
        CASE(RegularChannelRtcpXrConfiguration, Ac49xRtcpXrConfigurationAttr, "rtcpXrRows"),
        CASE(SetRegularRtcpParameters, Ac49xRtcpParametersAttr, "rtcpParameterRows"),
        CASE(SendRegularRtcpAppCommand, Ac49xRtcpAppAttr, "rtcpAppRows"),
        CASE(RegularChannelSrtpProtectionConfiguration, Ac49xSrtpProtectionConfigurationAttr, "srtpRows"),
        CASE(UpdateMediatedChannelSrtpProtectionConfiguration_Format1, Ac49xSrtpProtectionConfiguration_Format1Attr,
             "srtpFormat1Rows"),
        CASE(MediatedChannelPacketCableProtectionConfiguration, Ac49xPacketCableProtectionConfigurationAttr,
             "packetCableRows"),
        CASE(GetRegularChannelMediaProtectionInfo, Ac49xMediaProtectionInfoAttr, "protectionInfoRows"),
        CASE(ProtectionTestCommand, Ac49xProtectionTestAttr, "protectionTestRows"),
        CASE(CodecConfiguration, Ac49xCodecConfigurationAttr, "codecRows"),
        CASE(AcousticEchoCancelerConfiguration, Ac49xAcousticEchoCancelerConfigurationAttr, "aecRows"),
        CASE(NetworkAcousticEchoSuppressorConfiguration, Ac49xNetworkAcousticEchoSuppressorConfigurationAttr,
             "naesRows"),
        CASE(Rfc3558InitializationConfiguration, Ac49xRfc3558InitializationConfigurationAttr, "rfc3558Rows"),
        CASE(G729EvInitializationConfiguration, Ac49xG729EvInitializationConfigurationAttr, "g729EvRows"),
        CASE(G7111InitializationConfiguration, Ac49xG7111InitializationConfigurationAttr, "g7111Rows"),
        CASE(MicrosoftRtaInitializationConfiguration, Ac49xMicrosoftRtaInitializationConfigurationAttr, "rtaRows"),
        CASE(SpeexInitializationConfiguration, Ac49xSpeexInitializationConfigurationAttr, "speexRows"),
        CASE(UemClipInitializationConfiguration, Ac49xUemClipInitializationConfigurationAttr, "uemClipRows"),
        CASE(Rfc3267AmrInitializationConfiguration, Ac49xRfc3267AmrInitializationConfigurationAttr, "amrRows",
             "amrEntryRows"),
        CASE(MediatedChannel3GppUserPlaneInitializationConfiguration, Ac49x3GppUserPlaneInitializationConfigurationAttr,
             "userPlaneRows"),
        CASE(ActivateOrDeactivate3WayConferenceConfiguration, Ac49x3WayConferenceConfigurationAttr, "threeWayRows"),
        CASE(Add4WayConferenceLegConfiguration, Ac49x4WayConferenceLegConfigurationAttr, "legRows"),
        CASE(UpdateMediatedAtmChannelConfiguration, Ac49xAtmChannelConfigurationAttr, "atmRows"),
        CASE(Update3GppIubChannelConfiguration, Ac49x3GppIubChannelConfigurationAttr, "iubRows"),
        CASE(MediatedT38ChannelConfiguration, Ac49xT38ConfigurationAttr, "t38Rows"),
        CASE(ActivateFaxRelayCommand, Ac49xFaxRelayAttr, "faxRelayRows"),
        CASE(UpdateDataRelayConfiguration, Ac49xDataRelayConfigurationAttr, "dataRelayRows"),
        CASE(DeactivateDataRelayConfiguration, Ac49xDeactivateDataRelayAttr, "deactivateDataRelayRows"),
        CASE(AdvancedDataRelayConfiguration, Ac49xAdvancedDataRelayConfigurationAttr, "advancedDataRelayRows"),
        CASE(SendIbsString, Ac49xIbsStringAttr, "ibsStringRows", "ibsDigitRows"),
        CASE(SendExtendedIbsString_Format0, Ac49xExtendedIbsStringAttr, "extendedIbsRows", "extendedIbsToneRows"),
        CASE(SendExtendedIbsString_Format1, Ac49xExtendedIbsString_Format1Attr, "extendedIbsFormat1Rows",
             "extendedIbsFormat1DigitRows"),
        CASE(UpdateIbsGenerationLevelCommand, Ac49xIbsGenerationLevelAttr, "ibsLevelRows"),
        CASE(SendCasString, Ac49xCasStringAttr, "casStringRows", "casStringEntryRows"),
        CASE(SendCas, Ac49xCasAttr, "casRows"),
        CASE(StartTrunkTestingMeasurement, Ac49xTrunkTestingMeasurementAttr, "trunkTestRows"),
        CASE(StartBerTest, Ac49xBerTestAttr, "berTestRows"),
        CASE(TandemFreeOperationCommand, Ac49xTandemFreeOperationAttr, "tfoRows", "tfoGroupRows"),
        CASE(SetRfc3267AmrRateControl, Ac49xRateControlAttr, "amrRateRows"),
        CASE(MediatedChannelSet3GppUserPlaneRateControl, Ac49xRateControlAttr, "userPlaneRateRows"),
        CASE(SetRfc3558RateMode, Ac49xRfc3558RateModeAttr, "rfc3558RateRows"),
        CASE(SetG729EvRateControl, Ac49xRateControlAttr, "g729EvRateRows"),
        CASE(SwitchToModemCommand, Ac49xSwitchToModemAttr, "switchToModemRows"),
        CASE(ModemRelayEndedCommand, Ac49xModemRelayEndedAttr, "modemRelayEndedRows"),
        CASE(ModemRelaySseCommand, Ac49xModemRelaySseAttr, "sseRows"),
        CASE(AmdCommand, Ac49xAmdAttr, "amdRows"),
        CASE(MuteCngCommand, Ac49xMuteCngAttr, "muteCngRows"),
        CASE(ProprietaryRecordCommand, Ac49xProprietaryRecordAttr, "proprietaryRecordRows"),
        CASE(ModuleStatusRequest, Ac49xModuleStatusRequestAttr, "moduleStatusRows"),
        CASE(RecordCommand, Ac49xRecordAttr, "recordRows"),
        { "SendHdlcFramerMessage", { "framerRows" }, sizeof(Ac49xFramerMessageAttr),
          [](void *rec) {
              // This call has two more parameters than With can pass, so it gets its own lambda
              // with a null pointer and 0 for them.
              return Ac49xSendHdlcFramerMessage(0, 9, static_cast<Ac49xFramerMessageAttr *>(rec), nullptr, 0);
          },
          nullptr },
        { "UtopiaStatusRequest", { "utopiaRows" }, sizeof(Ac49xUtopiaStatusRequestAttr),
          Device<Ac49xUtopiaStatusRequestAttr>(Ac49xUtopiaStatusRequest), nullptr },
        { "EventsControlCommand", { "eventsControlRows" }, sizeof(Ac49xEventsControlAttr),
          Device<Ac49xEventsControlAttr>(Ac49xEventsControlCommand), nullptr },
        { "NtpTimeStampCommand", { "ntpRows" }, sizeof(Ac49xNtpTimeStampAttr),
          Device<Ac49xNtpTimeStampAttr>(Ac49xNtpTimeStampCommand), nullptr },
        { "Open4WayConferenceConfiguration", { "fourWayRows" }, sizeof(Ac49x4WayConferenceConfigurationAttr),
          Device<Ac49x4WayConferenceConfigurationAttr>(Ac49xOpen4WayConferenceConfiguration), nullptr },
        { "TimeSlotManipulationCommand", { "timeSlotRows" }, sizeof(Ac49xTimeSlotManipulationAttr),
          Device<Ac49xTimeSlotManipulationAttr>(Ac49xTimeSlotManipulationCommand), nullptr },
    };
    // Counts and lengths the packet and the host ring can carry.
    auto fix = [&c](const char *command, std::function<void(void *, std::mt19937 &)> f) {
        // A command name that matches no case changes nothing and gives no error, so the spelling
        // here must equal the one in the list above.
        for (Case &k : c)
            if (std::string(k.command) == command)
                k.fix = f;
    };
    // The elements of param04 are looked up in the tables first; this function supplies their
    // value from the record when no row has them.
    for (Case &k : c)
        if (std::string(k.command) == "SendRegularRtcpAppCommand")
            k.copied = [](const std::string &name, const void *rec, uint64_t &out) {
                Name n = Parse(name);
                if (n.base != "param04" || !n.element)
                    return false;
                out = static_cast<const Ac49xRtcpAppAttr *>(rec)->param04[n.index];
                return true;
            };
    // A remainder never reaches its divisor, so % 17 gives 0 to 16. Zero is among the possible
    // values for these fields, which tries the empty case too.
    fix("SendRegularRtcpAppCommand", Fix<Ac49xRtcpAppAttr>([](auto &r, auto &g) { r.param03 = (u16)(g() % 17); }));
    fix("ProtectionTestCommand", Fix<Ac49xProtectionTestAttr>([](auto &r, auto &g) { r.param02 = (s32)(g() % 256); }));
    // Adding 1 after the remainder gives 1 to 6, so this count alone is never zero.
    fix("SendExtendedIbsString_Format0",
        Fix<Ac49xExtendedIbsStringAttr>([](auto &r, auto &g) { r.param02 = (s32)(1 + g() % 6); }));
    fix("SendExtendedIbsString_Format1",
        Fix<Ac49xExtendedIbsString_Format1Attr>([](auto &r, auto &g) { r.param02 = (s32)(g() % 41); }));
    fix("SendCasString", Fix<Ac49xCasStringAttr>([](auto &r, auto &g) { r.param02 = (s32)(g() % 64); }));
    fix("SendHdlcFramerMessage", Fix<Ac49xFramerMessageAttr>([](auto &r, auto &g) { r.param01 = (u16)(g() % 300); }));
    fix("ModemRelaySseCommand", Fix<Ac49xModemRelaySseAttr>([](auto &r, auto &g) { r.param01 = (s32)(g() % 300); }));
    return c;
}

using Ac49xRoundTrip = Ac49xBoardFixture;

// For each command, eight random records are sent one at a time. Each must arrive as exactly one
// new packet that the DSP does not refuse, and each field the DSP then names is worked out again
// from the record.
TEST_F(Ac49xRoundTrip, RandomRecordsReadBackAsPacked)
{
    // The fixed seed gives the same records on each run, so a failure can be repeated. All cases
    // draw from this one generator, so adding or moving a case changes the records of those after
    // it.
    std::mt19937 rng(4113);
    for (const Case &c : Cases()) {
        std::vector<const Ac49xLayout *> layouts;
        for (const char *t : c.tables) {
            layouts.push_back(FindLayout(t));
            // The test must stop here on an unknown table, since Expected follows these pointers
            // without a check.
            ASSERT_NE(layouts.back(), nullptr) << t;
        }
        for (int round = 0; round < 8; round++) {
            std::vector<uint8_t> rec(c.size);
            for (auto &b : rec)
                b = (uint8_t)rng();
            // Must come after the random fill, which would otherwise overwrite the limited counts.
            if (c.fix)
                c.fix(rec.data(), rng);
            // All cases run on one board and these totals keep growing, so only the change across
            // one send tells anything.
            unsigned refused = dsp().refusedCommands();
            size_t before = dsp().received().size();
            ASSERT_EQ(c.send(rec.data()), 0) << c.command;
            letDspRun();
            // A fatal check, because lastCommand would otherwise belong to an earlier send and be
            // compared with the wrong record.
            ASSERT_EQ(dsp().received().size(), before + 1) << c.command;
            ASSERT_EQ(dsp().refusedCommands(), refused) << c.command << ": " << dsp().lastRefusal();
            const simdsp::Command &got = dsp().lastCommand();
            EXPECT_EQ(got.name, c.command);
            for (const auto &f : got.fields) {
                if (f.first == "scheme" || f.first == "marker")
                    continue;
                uint64_t want = 0;
                // The tables are asked first. The test for an empty copied is needed because
                // calling an empty std::function throws.
                ASSERT_TRUE(Expected(layouts, rec.data(), f.first, f.second.mask, want) ||
                            (c.copied && c.copied(f.first, rec.data(), want)))
                    << c.command << ": the driver packs no " << f.first;
                // Not fatal, so one run lists each field that differs and not just the first.
                EXPECT_EQ(f.second.value, want) << c.command << " " << f.first;
            }
        }
    }
}

}  // namespace
