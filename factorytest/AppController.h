// The test station's controller: keeps the results the QML screens record,
// drives the board's LEDs, back-light, voice DSP, USB drive and network for
// the tests, and writes the test report. Published to QML as "controller".
#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>

class QFile;
class QProcess;
class QmlApplicationViewer;

struct TestInfo {
    QString employeeName;
    QString employeeId;
    QString dateTime;
    QString serialNumber;
    QString cpuHwDesign;
    QString keyboardHwDesign;
};

class AppController : public QObject {
    Q_OBJECT
public:
    static const int kKeyCount = 33;
    static const int kLedCount = 17;
    static const int kOtherCount = 10;
    static const int kItemCount = 23;
    static const int kGlowMs = 500;

    explicit AppController(QObject *parent = nullptr);
    // Defined in the source file, where QFile is a complete type; reportFile_ could not be
    // destroyed with only the forward declaration above.
    ~AppController() override;

    Q_INVOKABLE void startCalibration();
    Q_INVOKABLE void rebootSystem();
    Q_INVOKABLE void setOtherReportData(quint8 key, quint8 value);
    Q_INVOKABLE void setKeyReportData(quint8 key, quint8 value);
    Q_INVOKABLE void setLEDReportData(quint8 key, quint8 value);
    Q_INVOKABLE void setReportData(quint8 key, quint8 value);
    Q_INVOKABLE void startKeyTest();
    Q_INVOKABLE void stopKeyTest();
    // Returns before the ping is done; the outcome comes through sigPingMessageChanged. Blanks
    // inside the addresses are removed, and an empty gateway means that no route is added.
    Q_INVOKABLE void performPing(QString address, QString pingTarget, QString gateway, QString mask);
    Q_INVOKABLE void setBackLightLevel(quint8 level);
    Q_INVOKABLE bool sendReportData(QString name, QString id, QString date, QString time, QString serial,
                                    QString cpuDesign, QString keyboardDesign);
    Q_INVOKABLE bool isUsbDetected();
    Q_INVOKABLE bool writeUSBFile();
    Q_INVOKABLE quint8 readUSBFileStatus();
    // The constructor already calls this; a further call sets up the media library again.
    Q_INVOKABLE void initializeData();
    Q_INVOKABLE QString getSoftwareVersion();
    Q_INVOKABLE QString getKernalDate();
    Q_INVOKABLE QString getMACAddress();
    Q_INVOKABLE void setUsbErrorMsg(QString msg);
    Q_INVOKABLE QString getUsbErrorMsg();

    // Read-only views for the program and tests.
    quint8 reportItem(quint8 key) const;
    // A number outside the table gives -1, which no setter can store, so it can't be mistaken for
    // a result.
    int keyStatus(int key) const { return key >= 0 && key < kKeyCount ? keyStatus_[key] : -1; }
    int ledStatus(int led) const { return led >= 0 && led < kLedCount ? ledStatus_[led] : -1; }
    int otherStatus(int row) const { return row >= 0 && row < kOtherCount ? otherStatus_[row] : -1; }
    // Null until startLEDGlow is called for the first time.
    QTimer *glowTimer() const { return glowTimer_; }
    QTimer *mediaTimer() const { return mediaTimer_; }
    int networkStep() const { return networkStep_; }

signals:
    void sigPingMessageChanged(QString message, bool success);
    // Emitted only when a running glow is cut short; a glow that runs to its end emits
    // sigLEDGlowCompleted instead.
    void sigStopLEDGlow();
    void sigLEDGlowCompleted();

public slots:
    void turnOffAllLED();
    void retrieveMACAddress();
    void startLEDGlow();
    void stopLEDGlow();
    void startLEDGlowByTimer();
    // Acts on the current glowStep_ and may change it, so calling it from outside during a glow
    // disturbs the sequence.
    void setLedStatus(quint8 colorStatus);
    void handleProcessOutput(int exitCode);
    void initModules();
    void initializeMedia();
    void procMediaTask();
    void startSpeechPath(quint8 speechPath);
    void stopSpeechPath();
    QString getOtherReportData();
    QString getLEDReportData();
    QString getKeyReportData();
    void sendBackSpaceKey();
    void setViewObject(QmlApplicationViewer *viewer);

private:
    void resetReportData();
    // One LED line lit or darkened through the LED module's proc file.
    void ledCommand(int code, bool on);
    bool writeReport();
    void pingFailedLater();
    void startPing(const QString &target);

    // Filled with zeros for keys 0 to kItemCount - 1; reportItem also answers 0 for a key that
    // isn't there.
    std::map<quint8, quint8> reportItems_;
    int keyStatus_[kKeyCount];
    int ledStatus_[kLedCount];
    int otherStatus_[kOtherCount];
    TestInfo testInfo_;
    QString softwareVersion_;
    QDate kernelDate_;
    QString macAddress_;
    // Child of this object and used for the ping alone; the other tools run without it.
    QProcess *process_ = nullptr;
    std::unique_ptr<QFile> reportFile_;
    QTimer *mediaTimer_ = nullptr;
    // 0 while the address is set, 1 for the mask, 2 for the gateway, 3 for the ping. Ping results
    // are passed on only at 3.
    int networkStep_ = 0;
    QTimer *glowTimer_ = nullptr;
    // Row of the LED table for the next tick; it goes one past the last row so that the final LED
    // gets darkened.
    quint8 glowStep_ = 0;
    quint8 glowColour_ = 1;
    // Not owned; sendBackSpaceKey does nothing while it is null.
    QmlApplicationViewer *viewer_ = nullptr;
    QString usbErrorMsg_;
};
