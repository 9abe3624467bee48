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

void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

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
    QObject::connect(&contact, &Contact::sigGetServerType, [](quint8 *t) { *t = 7; });
    const double station = Ms([&] { contact.loadContacts(false, true); });
    const double global = Ms([&] { contact.updateContactDirFlag(true, true, true); });
    const double sort = Ms([&] { contact.contactProxy()->performSort(); });
    const double filter = Ms([&] { contact.contactProxy()->setNamePrefix("Global 012"); });
    const int shown = contact.contactProxy()->rowCount();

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
    return 0;
}
