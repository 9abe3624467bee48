#include "ModelFixture.h"

#include "common/UiMsg.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstring>

void EnsureTestApp()
{
    static int argc = 1;
    static char name[] = "deskmodel_tests";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv);
}

namespace {

template <class T>
BaseConfig *MakeModel()
{
    return new T;
}

const struct {
    const char *name;
    BaseConfig *(*make)();
} kTestModels[] = {
    {"VolumeControl", MakeModel<VolumeControl>}, {"Hotline", MakeModel<Hotline>},
    {"Phone", MakeModel<Phone>},                 {"AccountCode", MakeModel<AccountCode>},
    {"Alarm", MakeModel<Alarm>},                 {"Contact", MakeModel<Contact>},
    {"TolvaDoor", MakeModel<TolvaDoor>},         {"RingerControl", MakeModel<RingerControl>},
    {"LocalConfig", MakeModel<LocalConfig>},
};

}  // namespace

void UseTestModels(const std::vector<const char *> &classes)
{
    for (const char *name : classes) {
        AppModel::ModelFactory f;
        for (const auto &m : kTestModels)
            if (std::strcmp(m.name, name) == 0)
                f = m.make;
        if (!f)
            ADD_FAILURE() << "no test model " << name;
        AppModel::setModelFactory(name, f);
    }
}

bool Logged(const LogCapture &log, const std::string &text)
{
    for (const std::string &line : log.texts())
        if (line == text)
            return true;
    return false;
}

std::vector<std::string> QueueFrames(int queueId)
{
    struct {
        long mtype;
        char mtext[UI_MSG_MAX_TEXT];
    } m;
    std::vector<std::string> out;
    ssize_t n;
    while ((n = msgrcv(queueId, &m, sizeof(m.mtext), MSTR_SEND_MSG, IPC_NOWAIT)) >= 0)
        out.push_back(QByteArray(m.mtext, int(n)).toHex().toStdString());
    return out;
}
