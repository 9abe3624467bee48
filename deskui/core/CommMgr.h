// The GUI's end of the message queue to the daemon: creates the queue,
// sends framed messages and walks the daemon's frames into one signal per IE.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>

class CommMgr : public QObject {
    Q_OBJECT
public:
    explicit CommMgr(QObject *parent = nullptr);

    // Creates the queue (removing a leftover one first); true when ready.
    bool registerService();
    // Sends one message (type byte first) as a frame of its own. True only
    // when the queue took it.
    bool submitData(const QByteArray &msg);

    bool isVoipApplReady() const { return voipApplReady; }
    // Clearing the flag announces sigVoipApplGone.
    void setVoipApplReady(bool ready);
    int queueId() const { return msgQueueId; }

    // Walks one received frame of n text bytes and emits its signals. A frame
    // whose counts or lengths reach past the n bytes is dropped whole, logged
    // and nothing of it is emitted; returns false then.
    bool processFrame(const std::uint8_t *text, std::size_t n);

public slots:
    // Takes at most one frame from the daemon; true when one was received.
    bool msgHandler();
    void serviceOwnerMonitor(QString name, QString oldValue, QString newValue);

signals:
    void sigVoipApplReady();
    void sigVoipApplGone();
    void sigUpdateCallView();
    void sigUpdateSysInfoData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void sigUpdateSignalData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void sigUpdateConfigData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void sigUpdateNotificationData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void sigUpdateCallData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void sigUpdateDigitData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void sigUpdateDigitAckData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    void sigUpdateDssKeyData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen);
    // The first frame from the daemon since the queue was created: the
    // daemon is attached, so requests made at start-up can be sent again.
    void sigVoipApplAttached();

private:
    enum WalkResult { WalkOk, WalkFailed, WalkOutOfBounds };
    WalkResult walkFrame(const std::uint8_t *text, std::size_t n, bool dispatch);
    WalkResult walkIes(const std::uint8_t *text, std::size_t n, std::size_t first, std::uint8_t type,
                       std::uint8_t ieCount, bool dispatch);
    bool dispatchIe(std::uint8_t type, std::uint8_t ie, std::uint8_t subIe, const std::uint8_t *data,
                    quint16 dataLen, bool dispatch);

    bool voipApplReady = false;
    int msgQueueId = -1;
    bool daemonSeen = false;
};

// Log name of a message type ("Config", ..., "Invalid").
const char *UiMsgTypeName(unsigned type);
