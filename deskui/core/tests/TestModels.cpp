/*
 * Turns calls on the test models into lines of text through TestCall, and supplies the links by
 * which the application model reaches those models. UseTestModels installs a factory for the links
 * and then one constructor per requested class name. TestLinks looks its models up once, when it
 * is built, so the models have to exist by then. A call for a model that was not found does
 * nothing, which lets a test install just the classes it needs.
 */
#include "TestModels.h"

#include "AppController.h"
#include "ModelWires.h"

#include <QByteArray>

#include <cstring>


namespace {

// The caller vouches for n readable bytes at p. A null p gives an empty string whatever n is,
// because QByteArray makes a null array of it.
std::string Hex(const void *p, int n)
{
    return QByteArray(static_cast<const char *>(p), n).toHex().toStdString();
}

}  // namespace

void VolumeControl::notifyVolumeChange(VolumeStatus_t *status)
{
    TestCall("VolumeControl notifyVolumeChange " + std::to_string(status->volume) + " path " +
             std::to_string(status->path));
}

bool Hotline::iESetHandler(const void *data)
{
    // The handler is given no length, so it comes from inboundDataLen(). The hex covers the first
    // 4 bytes even when the length says otherwise.
    TestCall("Hotline set " + Hex(data, 4) + " len " + std::to_string(inboundDataLen()));
    return true;
}

quint8 Phone::getKeyIndexFromFeature(unsigned char feature)
{
    // A test sets the key of a feature by writing the record: feature 5 is answered from
    // record[105]. Features from 100 up get the fixed index 86, so the lookup stays within bytes
    // 100 to 199.
    return feature < 100 ? record[100 + feature] : 86;
}

void Contact::getNameByNumber(NumberType_e type, char *number, char *name)
{
    TestCall("Contact getNameByNumber " + std::to_string(int(type)) + " " + number);
    // Needs room for 6 bytes at name, the terminator included.
    std::strcpy(name, "Alice");
}

void Contact::updateContactDirFlag(bool a, bool b, bool c)
{
    // The flags are written in argument order, so true, false, true ends in "101".
    TestCall(std::string("Contact updateContactDirFlag ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0"));
}

TolvaDoor::TolvaDoor()
{
    registerDbObj(false);
    std::string seen = "TolvaDoor sees";
    // Records which of these two classes are registered while this one is still being constructed,
    // and so shows the creation order. A class not there yet adds nothing; with neither present
    // the text ends at "sees".
    for (quint8 ie : {quint8(IE_CNFG_HOTLINE), quint8(IE_CNFG_LOCAL_CONFIG)})
        seen += AppModel::dbList.contains(ie) ? " " + std::to_string(ie) : "";
    TestCall(seen);
}

void CallHandler::IECallHandler(unsigned char ie, unsigned char subIe, const void *data, quint16 dataLen)
{
    // Four bytes are read from data whatever dataLen says, so a non-null pointer needs at least
    // that many behind it.
    TestCall("CallHandler IECallHandler " + std::to_string(ie) + "/" + std::to_string(subIe) + " " + Hex(data, 4) +
             " len " + std::to_string(dataLen));
}

void CallHandler::procByeEvent(DataSysDisConnectType_e type)
{
    TestCall("CallHandler procByeEvent " + std::to_string(int(type)));
}

void CallHandler::removeHeldCallInfo(const void *data)
{
    // The argument has no type or length here, so callers must pass 20 readable bytes or null.
    TestCall("CallHandler removeHeldCallInfo " + Hex(data, 20));
}

Connections CallHandler::connectRequests(QObject *context, const Requests &to)
{
    Connections made;
    ConnectCall(made, this, &CallHandler::sigSubmitCallData, context, to.callData);
    ConnectCall(made, this, &CallHandler::sigGetNameFromNumber, context, to.nameOfNumber);
    ConnectCall(made, this, &CallHandler::sigSendCallLogData, context, to.callLog);
    return made;
}

Connections AppMenu::connectRequests(QObject *context, const LedRequest &to)
{
    Connections made;
    ConnectCall(made, this, &AppMenu::sigLedIndicationChanged, context, to);
    return made;
}

void AppMenu::featureCOSChanged(Feature_e *list)
{
    // These are the first four bytes in memory order; how many entries they cover depends on the
    // size of Feature_e.
    TestCall("AppMenu featureCOSChanged " + Hex(list, 4));
}

namespace {

// Gives each class a plain function of one common type, so that they all fit in the table below.
// The caller receives the new object as a bare pointer.
template <class T>
BaseConfig *MakeModel()
{
    return new T;
}

// UseTestModels searches this table by name. Only classes derived from BaseConfig fit in it, so
// MissedCallLog, a plain QObject, cannot be added.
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

namespace {

// The links over the test models: the calls and wires the program's links
// make on the models the tests have, reaching whichever test model exists.
class TestLinks : public ModelLinks {
public:
    // A pointer that is null here stays null for the life of the links; a model created later is
    // not noticed.
    explicit TestLinks(AppModel *model)
        : model(model),
          phone(model->model<Phone>()),
          contact(model->model<Contact>()),
          ringer(model->model<RingerControl>()),
          volume(model->model<VolumeControl>()),
          missed(model->model<MissedCallLog>())
    {
    }
    Connections connectWires(AppController *ctl, UnresolvedList &unresolved) override
    {
        ModelWires w(model, unresolved);
        Phone *phoneEnd = w.end<Phone>();
        Alarm *alarmEnd = w.end<Alarm>();
        Contact *contactEnd = w.end<Contact>();
        w.link(phoneEnd, &Phone::sigMenuCosChanged, ctl, &AppController::menuCosChanged);
        w.link(phoneEnd, &Phone::sigLanguageChanged, ctl, &AppController::updateLanguage);
        w.link(ctl, &AppController::sigAppMenuReady, alarmEnd, &Alarm::generateEnableFlagChange);
        w.link(ctl, &AppController::sigSystemIdel, contactEnd, &Contact::sendAllPresenceData);
        return w.made;
    }
    void connectServerTypeQuestions(AppModel *model) override
    {
        // The signal carries a pointer for the answer. Within one thread the slot runs before emit
        // returns, so the sender can read the value straight afterwards.
        if (contact != nullptr)
            QObject::connect(contact, &Contact::sigGetServerType, model, &AppModel::getServerType);
    }
    // The comma expression stores the value and then yields true, so a server type of 0 still
    // counts as an answer. Without a phone model the result is false and *type is left as it was.
    bool serverType(quint8 *type) override { return phone != nullptr && (*type = phone->serverType(), true); }
    bool keyIndexOfFeature(quint8 feature, quint8 *index) override
    {
        return phone != nullptr && (*index = phone->getKeyIndexFromFeature(feature), true);
    }
    quint8 workingStatus() override { return 0; }
    void alertTune() override
    {
        if (ringer != nullptr)
            ringer->procAlertTune();
    }
    void nameByNumber(NumberType_e type, char *number, char *name) override
    {
        if (contact != nullptr)
            contact->getNameByNumber(type, number, name);
    }
    void contactDirFlags(bool a, bool b, bool c) override
    {
        if (contact != nullptr)
            contact->updateContactDirFlag(a, b, c);
    }
    void presenceDisableAll() override
    {
        if (contact != nullptr)
            contact->disableAllPresenceData();
    }
    void presenceResponse(quint16 code) override
    {
        if (contact != nullptr)
            contact->getPresenceResponse(code);
    }
    void presenceStatus(const PresenceStatusInfo_t &) override {}
    void addCallLogEntry(CallLogType_e type, const CallLogCnfg_t &entry) override
    {
        // Received and dialed entries are dropped; there is a test log for missed calls alone.
        if (type == CALL_LOG_MISSED && missed != nullptr)
            missed->addEntry(entry);
    }
    void wifiAnswered() override {}
    void wifiCurrentName(const QString &) override {}
    void wifiTimedOut() override {}
    void scanList(const void *, quint16) override {}
    void signalStrength(const void *) override {}
    void volumeChanged(VolumeStatus_t *status) override
    {
        if (volume != nullptr)
            volume->notifyVolumeChange(status);
    }
    void blfResponse(BlfResponseCode_e) override {}
    void blfStatus(const BlfStatusInfo_t &, BlfType_e) override {}
    void blfAllIdle() override {}
    void blfOpenEvent() override {}
    void inactivityExpired() override {}

    AppModel *model;
    Phone *phone;
    Contact *contact;
    RingerControl *ringer;
    VolumeControl *volume;
    MissedCallLog *missed;
};

}  // namespace

void UseTestModels(const std::vector<const char *> &classes)
{
    // The lambda runs later, when the application model asks for its links, and not during this
    // call.
    AppModel::setLinksFactory([](AppModel *model) { return std::make_unique<TestLinks>(model); });
    for (const char *name : classes) {
        AppModel::ModelFactory f;
        for (const auto &m : kTestModels)
            if (std::strcmp(m.name, name) == 0)
                f = m.make;
        // ADD_FAILURE marks the test as failed but does not leave the function, so the remaining
        // names are still handled.
        if (!f)
            ADD_FAILURE() << "no test model " << name;
        AppModel::setModelFactory(name, f);
    }
}
