// The daemon's call side for GUI tests: call records (PBX texts, "\n"
// written as backslash n) packed and queued by the daemon's own code in
// the daemon peer, then read by the GUI's controller; and the daemon's
// answer to the last call request. The including test defines DAEMON_PEER.
#pragma once

#include "AppController.h"

#include "common/UiMsg.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include <gtest/gtest.h>

inline void SendPbxTexts(AppController *ctl, const QStringList &texts)
{
    QStringList args;
    for (const QString &t : texts)
        args << QStringLiteral("pbx ") + t;
    QProcess p;
    p.start(QStringLiteral(DAEMON_PEER), args);
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    while (ctl->commMgr()->msgHandler()) {
    }
}

// A call record: id, state and further PBX lines.
inline QString PbxCallRecord(int id, int state, const QString &more = QString())
{
    return QStringLiteral("100\\n012%1\\n013%2\\n").arg(id, 2, 10, QLatin1Char('0')).arg(state, 2, 10, QLatin1Char('0'))
           + more;
}

// The daemon's answer to the last call request (Call IE 1).
inline void AnswerCallRequest(AppController *ctl, quint16 code)
{
    const quint8 data[2] = {quint8(code & 0xff), quint8(code >> 8)};
    ctl->updateCallData(1, UI_IE_NO_SUB, data, 2);
}

// The digit records among frames as the fixtures give them (type, IE and
// sub-IE in hex, then the data), as "index:digits".
inline QStringList DigitRecords(const std::vector<std::string> &frames)
{
    QStringList out;
    for (const std::string &f : frames) {
        if (f.substr(0, 6) != "0400ff")
            continue;
        const QByteArray data = QByteArray::fromHex(QByteArray::fromStdString(f.substr(6)));
        out << QStringLiteral("%1:%2").arg(int(quint8(data.at(2)))).arg(QString::fromLatin1(data.mid(4).constData()));
    }
    return out;
}
