// The GUI's one holder of the digits dialled during a call: sends the
// daemon the part it has not received yet, one record per acknowledge, and
// applies the daemon's edits of the dialled text.
#pragma once

#include "ControllerLinks.h"

#include "common/UiFeature.h"
#include "common/UiSignal.h"

#include <QObject>
#include <QString>

class DigitMsgHandler : public QObject, public DigitLink
{
    Q_OBJECT
    Q_PROPERTY(QString digitBuffer READ digitBuffer WRITE setDigitBuffer NOTIFY sigDigitBufferChanged)

public:
    // The buffer holds at most this many characters; one record carries at
    // most recordDigits of them.
    static constexpr int bufferMax = 255;
    static constexpr int recordDigits = DIGIT_TEXT_FIELD - 1;

    explicit DigitMsgHandler(QObject *parent = nullptr);
    ~DigitMsgHandler() override;

    static DigitMsgHandler *getInstant();
    Connections connectRequests(QObject *context, const DigitRequest &to) override;
    QString digitBuffer() const { return digitBufferValue; }
    quint8 getSentIndex() const { return sentIndex; }
    bool getAckPending() const { return ackPending; }

signals:
    void sigSubmitDigitData(IeDigit_e ie, void *data, quint16 size, quint8 *voipApplFlag);
    void sigDigitBufferChanged();

public slots:
    void setAckPendingStatus(bool ackStatus);
    void setAckIndex(quint8 index);
    void setDigitBuffer(QString digits);
    void sendDigitInNoneMode(QString digits);
    void sendDigitBuffer();
    // One inbound Digit IE of dataLen bytes.
    void update(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen) override;
    // The daemon link is (again) attached: send what is still unsent.
    void resumeSending() override;

private:
    // Emits one record; true when the daemon link took it.
    bool submit(const QByteArray &digits, quint8 index);
    QString tag() const;

    QString digitBufferValue;
    quint8 sentIndex = 0;
    bool ackPending = false;

    static DigitMsgHandler *instance;
};
