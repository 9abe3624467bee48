// Owner of every configuration model: creates them in their fixed order,
// registers each under its configuration IE and routes the daemon's
// Config IEs to them.
#pragma once

#include "BaseConfig.h"
#include "ControllerLinks.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <functional>

class AppModel : public QObject {
    Q_OBJECT
public:
    using ModelFactory = std::function<BaseConfig *()>;
    using ObjectFactory = std::function<QObject *()>;
    // Runs fn once after ms milliseconds (the re-read pass timer).
    using Scheduler = std::function<void(int ms, std::function<void()> fn)>;

    struct ModelSlot {
        const char *className;
        IeCnfg_e ie;
    };
    static constexpr int kModelCount = 38;
    // The creation order of the models.
    static const ModelSlot creationOrder[kModelCount];
    // The objects created after the models, in order (not registered).
    static constexpr int kObjectCount = 4;
    static const char *const objectOrder[kObjectCount];

    // Factories are set before the model is built; a class without one is
    // not created. The debug settings model has one from the start.
    static void setModelFactory(const char *className, ModelFactory factory);
    static void setObjectFactory(const char *className, ObjectFactory factory);
    // The models' links (the model library's typed calls, set when it is
    // linked); without one every model call is skipped. Kept when the
    // factories are cleared.
    static void setLinksFactory(ModelLinks::Factory factory);
    static void clearFactories();

    explicit AppModel(QObject *parent = nullptr);
    ~AppModel() override;

    static QHash<quint8, BaseConfig *> dbList;

    static BaseConfig *getInstant(IeCnfg_e ie);
    // A created object that is not a model (call logs, scan list); null
    // when it was not created.
    QObject *object(const char *className) const;
    // The model or object of class M, found under its class's name; null
    // when it was not created or is of another class.
    template <class M>
    M *model() const
    {
        return qobject_cast<M *>(object(M::staticMetaObject.className()));
    }
    // The models' links; null when none was installed.
    ModelLinks *links() const { return mLinks.get(); }
    // The re-read pass waits on this; the default is a single-shot timer.
    void setScheduler(Scheduler scheduler) { mScheduler = std::move(scheduler); }

    static const int kReReadDelayMs = 3000;

public slots:
    void getServerType(quint8 *ServerType);
    void updateObjectData();
    // One inbound Config IE. The model's handler sees an aligned copy of
    // the data, zero-filled up to its record size, and the data length
    // through BaseConfig::inboundDataLen().
    void UpdateConfigData(quint8 ie, quint8 subIe, const void *data, quint16 dataLen = 0);

signals:
    void sigSubmitSignalData(IeSignal_e ie, subIeSignal_e subIe, void *data, quint16 size, quint8 *voipApplFlag);

private:
    void registerModel(BaseConfig *model);
    void runWriteDb(BaseConfig *model, SubIeCnfg_e subIe, const void *data, quint16 dataLen);

    QList<QObject *> mCreated;  // creation order
    QHash<QByteArray, QObject *> mObjects;
    Scheduler mScheduler;
    std::unique_ptr<ModelLinks> mLinks;
};
