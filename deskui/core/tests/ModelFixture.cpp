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

void UseTestModels(const std::vector<const char *> &classes)
{
    for (const char *name : classes) {
        const std::string n = name;
        AppModel::ModelFactory f;
        if (n == "VolumeControl")
            f = [] { return static_cast<BaseConfig *>(new VolumeControl); };
        else if (n == "Hotline")
            f = [] { return static_cast<BaseConfig *>(new Hotline); };
        else if (n == "Phone")
            f = [] { return static_cast<BaseConfig *>(new Phone); };
        else if (n == "AccountCode")
            f = [] { return static_cast<BaseConfig *>(new AccountCode); };
        else if (n == "Alarm")
            f = [] { return static_cast<BaseConfig *>(new Alarm); };
        else if (n == "Contact")
            f = [] { return static_cast<BaseConfig *>(new Contact); };
        else if (n == "TolvaDoor")
            f = [] { return static_cast<BaseConfig *>(new TolvaDoor); };
        else if (n == "RingerControl")
            f = [] { return static_cast<BaseConfig *>(new RingerControl); };
        else if (n == "LocalConfig")
            f = [] { return static_cast<BaseConfig *>(new LocalConfig); };
        else
            ADD_FAILURE() << "no test model " << n;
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
