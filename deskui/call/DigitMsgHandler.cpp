/*
 * Keeps the dialled digits in a buffer and passes them to the daemon in pieces, with one piece
 * awaiting its acknowledge at a time. sentIndex marks how much of the buffer has been taken, and
 * ackPending holds back the rest. New text enters through setDigitBuffer; update applies the
 * daemon's deletes, rewrites and acknowledges to the same buffer, and an acknowledge releases the
 * next piece.
 */
#include "DigitMsgHandler.h"

#include "UiConstants.h"

#include <QDebug>

#include <cstring>

DigitMsgHandler *DigitMsgHandler::instance = nullptr;

namespace {

// Digits may be in-call PINs: logged as stars.
QString Masked(const QByteArray &digits)
{
    return QString(digits.size(), QLatin1Char('*'));
}

}  // namespace

DigitMsgHandler::DigitMsgHandler(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DigitMsgHandler"));
    // The newest handler becomes the shared one. The destructor clears the pointer only if it
    // still refers to itself, so an older handler's end does not unregister a newer one.
    instance = this;
}

DigitMsgHandler::~DigitMsgHandler()
{
    if (instance == this)
        instance = nullptr;
}

Connections DigitMsgHandler::connectRequests(QObject *context, const DigitRequest &to)
{
    Connections made;
    ConnectCall(made, this, &DigitMsgHandler::sigSubmitDigitData, context, to);
    return made;
}

DigitMsgHandler *DigitMsgHandler::getInstant()
{
    if (!instance)
        qDebug() << "DigitMsgHandler :: Pointer value is null";
    return instance;
}

QString DigitMsgHandler::tag() const
{
    return QStringLiteral("\"%1\" ").arg(objectName());
}

void DigitMsgHandler::setAckPendingStatus(bool ackStatus)
{
    ackPending = ackStatus;
}

void DigitMsgHandler::setAckIndex(quint8 index)
{
    qDebug().noquote() << tag() + QStringLiteral("set ack index:") << index;
    // The mark only moves back. Digits from that position on go out again with the next send,
    // which this method does not start itself.
    if (index < sentIndex)
        sentIndex = index;
}

void DigitMsgHandler::setDigitBuffer(QString digits)
{
    if (digits.size() > bufferMax) {
        WarningMsg(tag() + QStringLiteral("digit buffer cut to %1 characters").arg(bufferMax));
        digits.truncate(bufferMax);
    }
    digitBufferValue = digits;
    emit sigDigitBufferChanged();
    // An empty buffer starts a new entry: a pending acknowledge from the old one must not block
    // its first digit.
    if (digitBufferValue.isEmpty()) {
        sentIndex = 0;
        ackPending = false;
    } else if (!ackPending) {
        sendDigitBuffer();
    }
}

// Sends one piece with its position in the buffer and reports whether the link took it. A piece
// longer than recordDigits would be cut, so callers split first.
bool DigitMsgHandler::submit(const QByteArray &digits, quint8 index)
{
    DigitMsg_t msg;
    std::memset(&msg, 0, sizeof(msg));
    msg.index = index;
    msg.presence = DIGIT_PRESENT_INDEX | DIGIT_PRESENT_DIGITS;
    std::memcpy(msg.digits, digits.constData(), size_t(qMin<int>(digits.size(), recordDigits)));
    quint8 delivered = 0;
    emit sigSubmitDigitData(IE_DIGIT_DIGITS, &msg, sizeof(msg), &delivered);
    qDebug().noquote() << tag() + QStringLiteral("send digits to master:") << QStringLiteral("\"%1\"").arg(Masked(digits));
    return delivered == 1;
}

void DigitMsgHandler::sendDigitBuffer()
{
    if (sentIndex >= digitBufferValue.size())
        return;
    const QByteArray unsent = digitBufferValue.mid(sentIndex, recordDigits).toLatin1();
    // The digits count as sent only when the daemon link took them; the
    // rest of a long text follows the acknowledge.
    if (submit(unsent, sentIndex)) {
        sentIndex = quint8(sentIndex + unsent.size());
        ackPending = true;
    }
}

// Sends text past the buffer, leaving sentIndex and ackPending alone. The pieces follow each other
// without waiting for acknowledges, and the first one not taken ends the sending.
void DigitMsgHandler::sendDigitInNoneMode(QString digits)
{
    const QByteArray all = digits.toLatin1();
    for (int at = 0; at < all.size(); at += recordDigits)
        if (!submit(all.mid(at, recordDigits), DIGIT_INDEX_NONE_MODE))
            return;
}

void DigitMsgHandler::resumeSending()
{
    if (!ackPending)
        sendDigitBuffer();
}

void DigitMsgHandler::update(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen)
{
    Q_UNUSED(subIe);
    if (ie > IE_DIGIT_ACK) {
        WarningMsg(tag() + QStringLiteral("Invalid ie for digit data. %1").arg(ie));
        return;
    }
    // The daemon packs the present fields: flags, a spare byte, then delete
    // count (2), position (1), acknowledge mark (1), digits (121).
    const quint8 *p = static_cast<const quint8 *>(pIeData);
    DigitMsg_t msg;
    std::memset(&msg, 0, sizeof(msg));
    // The needed length is summed before any field is read. A delete count with a position, for
    // example, needs 2 + 2 + 1 = 5 bytes.
    size_t need = 2;
    if (p != nullptr && dataLen >= 2) {
        msg.presence = p[0];
        msg.spare = p[1];
        need += (msg.presence & DIGIT_PRESENT_DELETE) ? 2 : 0;
        need += (msg.presence & DIGIT_PRESENT_INDEX) ? 1 : 0;
        need += (msg.presence & DIGIT_PRESENT_ACK) ? 1 : 0;
        need += (msg.presence & DIGIT_PRESENT_DIGITS) ? DIGIT_TEXT_FIELD : 0;
    }
    if (p == nullptr || dataLen < need) {
        WarningMsg(tag() + QStringLiteral("digit IE %1 of %2 bytes is shorter than its fields, dropped")
                               .arg(ie).arg(dataLen));
        return;
    }
    size_t at = 2;
    if (msg.presence & DIGIT_PRESENT_DELETE) {
        msg.deleteCount = quint16(p[at] | p[at + 1] << 8);
        at += 2;
    }
    if (msg.presence & DIGIT_PRESENT_INDEX)
        msg.index = p[at++];
    // The acknowledge byte carries nothing used here, but it has to be skipped to reach the
    // digits.
    if (msg.presence & DIGIT_PRESENT_ACK)
        ++at;
    if (msg.presence & DIGIT_PRESENT_DIGITS) {
        std::memcpy(msg.digits, p + at, DIGIT_TEXT_FIELD);
        msg.digits[DIGIT_TEXT_FIELD - 1] = '\0';
    }

    if (ie == IE_DIGIT_DELETE || (msg.presence & DIGIT_PRESENT_DELETE)) {
        const quint8 n = quint8(msg.deleteCount & 0xFF);
        if (n <= digitBufferValue.size()) {
            // Deleting removes digits from the front, so the mark moves back equally: with 5 sent
            // and 2 deleted it becomes 3. It must be set before setDigitBuffer, which may send
            // from it at once.
            sentIndex = n < sentIndex ? quint8(sentIndex - n) : quint8(0);
            setDigitBuffer(digitBufferValue.mid(n));
        }
    }
    if (ie == IE_DIGIT_DIGITS || (msg.presence & (DIGIT_PRESENT_INDEX | DIGIT_PRESENT_DIGITS))) {
        // Text from the position on is replaced: "12345" with position 3 and digits "9" becomes
        // "1239". A position past the end would leave a gap and is ignored.
        if (msg.index <= digitBufferValue.size()) {
            QString text = digitBufferValue.left(msg.index) + QString::fromLatin1(msg.digits);
            text.truncate(bufferMax);
            // What the daemon wrote itself need not go back, but a key
            // typed after it must.
            if (sentIndex > text.size())
                sentIndex = quint8(text.size());
            setDigitBuffer(text);
        }
    }
    // The acknowledge comes last, so the next piece is taken from the buffer as already changed
    // above.
    if (ie == IE_DIGIT_ACK || (msg.presence & DIGIT_PRESENT_ACK)) {
        ackPending = false;
        if (sentIndex < digitBufferValue.size())
            sendDigitBuffer();
    }
}
