// The GUI's message handler: every Qt message of the process goes to the
// UI debug log on the RAM disk (emptied past 1 MiB) and, while no debug
// server address is set, to standard error.
#pragma once

#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

class Debug : public QObject {
    Q_OBJECT
public:
    explicit Debug(QObject *parent = nullptr);
    ~Debug() override;

    // Installed with qInstallMessageHandler.
    static void qDebugHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);
    Q_INVOKABLE static void setSystemDebugFlag(bool on);
    static void setServerIpAddr(QString addr);

    static const qint64 maxLogSize = 0x100000;

public slots:
    void printTimeInDebug();

protected:
    static void openLogFile();

    static bool logEnabled;
    static QFile *logFile;
    static QString serverIpAddr;
    static QTimer *timeStampTimer;
};
