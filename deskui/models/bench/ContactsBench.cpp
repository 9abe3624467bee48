// Directory and call-log figures on the largest directory the files hold:
// 2743 station records and 5742 global rows (server type 7, every part
// allowed), written with the daemon's writers. Prints milliseconds.
#include "CallLogs.h"
#include "Contact.h"

#include "common/CnfgFiles.h"
#include "config/ContactCnfgStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Generates directory files at full size, writes them to disk and times one Contact model loading,
// sorting, filtering and searching them, then times a ReceivedCallLog. The steps share that one
// model and run in a fixed order, each working on what the earlier ones left: the loads need the
// written files, and the presence run needs the buddies added just before it. The timings are kept
// in variables and printed together at the end.
void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// Runs fn once, without warm-up or averaging, so a figure includes first-use costs such as
// allocations.
double Ms(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e6;
}

template <class Rec>
void Fill(std::vector<Rec> &recs, const char *prefix, int first)
{
    // 7919 is prime and larger than the record counts used, so the product modulo the size takes
    // each value once: names are unique within a part but out of order, which gives the sort real
    // work. With 2743 records, record 1 gets 7919 - 2 * 2743 = 02433 and record 2 gets 02123.
    for (size_t i = 0; i < recs.size(); ++i) {
        std::snprintf(recs[i].name, sizeof(recs[i].name), "%s %05u", prefix,
                      unsigned(quint16((i * 7919) % recs.size())));
        std::snprintf(recs[i].number, sizeof(recs[i].number), "%d", int(first + i));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(Quiet);

    std::vector<StationContactCnfg_t> st(STATION_CONTACT_CNFG_MAX, StationContactCnfg_t{});
    Fill(st, "Station", 100000);
    std::vector<GlobalContactCnfg_t> g[5] = {
        std::vector<GlobalContactCnfg_t>(GLOBAL_CONTACT1_CNFG_MAX),
        std::vector<GlobalContactCnfg_t>(GLOBAL_CONTACT1_2_CNFG_MAX),
        std::vector<GlobalContactCnfg_t>(GLOBAL_CONTACT1_3_CNFG_MAX),
        std::vector<GlobalContactCnfg_t>(GLOBAL_CONTACT2_CNFG_MAX),
        std::vector<GlobalContactCnfg_t>(GLOBAL_CONTACT3_CNFG_MAX)};
    int index = 100;
    for (auto &part : g) {
        // index runs on across the parts, so each global number is 500000 plus the index of its
        // record and none occurs twice.
        Fill(part, "Global", 500000 + index);
        for (auto &rec : part)
            rec.index = quint16(index++);
    }
    if (!WriteStationContactCnfg(st.data(), 0) ||
        !WriteGlobalContactCnfg(g[0].data(), g[1].data(), g[2].data(), g[3].data(), g[4].data(), 0)) {
        std::fprintf(stderr, "cannot write the directory files\n");
        return 1;
    }

    Contact contact;
    // The slot answers by writing through the pointer, so it has to be connected before a load
    // asks for the server type.
    QObject::connect(&contact, &Contact::sigGetServerType, [](quint8 *t) { *t = 7; });
    const double station = Ms([&] { contact.loadContacts(false, true); });
    const double global = Ms([&] { contact.updateContactDirFlag(true, true, true); });
    contact.contactProxy()->sort(-1);
    const double sort = Ms([&] { contact.contactProxy()->performSort(); });
    const double filter = Ms([&] { contact.contactProxy()->setNamePrefix("Global 001"); });
    const int shown = contact.contactProxy()->rowCount();

    const double search = Ms([&] { contact.setSearchPredicate("Station 0"); });
    char name[19] = {};
    char missing[] = "99999999999";
    const double noMatch = Ms([&] { contact.getNameByNumber(NumberType_e(1), missing, name); });
    char number[17] = {}, found[19] = {};
    // index - 1 is the last index given out, so this looks for the final record of the fifth part.
    const double byIndex = Ms([&] { contact.getNameNumberByIndex(NumberType_e(1), quint32(index - 1), number, found); });
    for (int i = 0; i < 20; ++i)
        contact.addFavouriteEntry("Fav", QString::number(100000 + i), i + 1, 0);
    const double favRead = Ms([&] { contact.readFavouriteContacts(); });
    // These numbers lie outside the generated station range, which starts at 100000, so the
    // reconciliation finds no station for them. It is timed after the presence reports because
    // those need the buddies still in the list.
    for (int i = 0; i < 100; ++i)
        contact.addBudyList(quint16(i + 1), QString::number(990000 + i));
    const double reports = Ms([&] {
        for (int i = 0; i < 10; ++i)
            contact.sendAllPresenceData();
    });
    const double reconcile = Ms([&] { contact.syncStationContact(); });

    ReceivedCallLog log;
    CallLogCnfg_t e;
    std::memset(&e, 0, sizeof(e));
    e.year = 2026;
    e.day = 1;
    for (int i = 0; i < 20; ++i) {
        std::snprintf(e.number, sizeof(e.number), "%d", 700 + i);
        e.minute = quint8(i);
        log.addEntry(e);
    }
    // The later hour and the new numbers, 800 to 819 against 700 to 719, make the timed entries
    // differ from the twenty already added.
    e.hour = 1;
    const double adds = Ms([&] {
        for (int i = 0; i < 20; ++i) {
            std::snprintf(e.number, sizeof(e.number), "%d", 800 + i);
            e.minute = quint8(i);
            log.addEntry(e);
        }
    });

    std::printf("rows: %d station + %d global\n", contact.list().mStationContactCount,
                contact.list().rowCount() - contact.list().mStationContactCount);
    std::printf("station load: %.2f ms\n", station);
    std::printf("global load: %.2f ms\n", global);
    std::printf("proxy sort: %.2f ms\n", sort);
    std::printf("prefix filter (%d rows shown): %.2f ms\n", shown, filter);
    std::printf("20 addEntry on a full log: %.2f ms\n", adds);
    std::printf("search: %.2f ms\n", search);
    std::printf("getNameByNumber without a match: %.2f ms\n", noMatch);
    std::printf("getNameNumberByIndex in globalContact3.cnfg (%s): %.2f ms\n", found, byIndex);
    std::printf("favourites read (%d): %.2f ms\n", contact.favContactCount(), favRead);
    std::printf("buddy reconciliation (100 dropped): %.2f ms\n", reconcile);
    std::printf("1000 presence updates (10 x 100 buddies): %.2f ms\n", reports);
    return 0;
}
