// The one-byte UI state: where the phone stands in start-up, provisioning,
// registration and failures, fed by the daemon's system-information IEs.
#pragma once

#include <QObject>
#include <QString>

class UiStateInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(quint8 state READ state WRITE setState NOTIFY stateChanged)
public:
    enum { StateSystemIdle = 34 };

    explicit UiStateInfo(QObject *parent = nullptr);
    ~UiStateInfo() override;

    static UiStateInfo *getInstant();

    quint8 state() const { return mState; }
    void setState(quint8 newState);
    // Maps one system-information IE to a state. dataLen bounds every read
    // of data; a value that is missing counts as invalid.
    void update(quint8 ie, quint8 subIe, const void *data, quint16 dataLen);

public slots:
    void test();

signals:
    void stateChanged();
    void sigStateChanged(quint8 state);
    void sigIPConflictMacAdd(QString macAddress);
    void sigServerIPChange();

private:
    quint8 mState = 1;
    static UiStateInfo *sInstance;
};
