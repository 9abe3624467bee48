// Records every signal of one or more objects, in emission order, as text:
// "name(arg,arg)". Ints, bools, strings, model indexes (row) and mouse
// events ("press@x,y", "null") are written out; the event text is taken
// during the emission, while the event is valid.
#pragma once

#include <QObject>
#include <QStringList>

class QMouseEvent;

// Text of a mouse event: "press@x,y", "release@x,y", ... or "null".
QString MouseEventText(const QMouseEvent *event);

class SignalRecorder : public QObject {
public:
    SignalRecorder() = default;
    explicit SignalRecorder(QObject *sender, const QString &prefix = QString()) { watch(sender, prefix); }

    // Watches every signal the sender's own class and its interface bases
    // (named ...Base) declare, not those of its other bases; prefix is put
    // before each name (to tell senders apart).
    void watch(QObject *sender, const QString &prefix = QString());
    // Recorded entries, with and without arguments.
    QStringList entries() const { return log; }
    QStringList names() const;
    void clear() { log.clear(); }
    // Adds an entry of the test's own (e.g. an event a parent received).
    void note(const QString &entry) { log << entry; }

    int qt_metacall(QMetaObject::Call call, int id, void **args) override;

private:
    struct Watched {
        QObject *sender;
        int signalIndex;
        QString prefix;
    };
    QList<Watched> watched;
    QStringList log;
};
