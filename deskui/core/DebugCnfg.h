// Debug settings shared with the daemon: remote debugging, the debug
// server's address and port, and the category bits. Owns debug.cnfg,
// drives the GUI's own log and switches the daemon's packet capture.
#pragma once

#include "BaseConfig.h"

#include "common/DeviceCnfg.h"

// The record mCnfg is what getDbPtr and getDbSize offer to the base class; the getters read it
// directly, so a changed record shows at once. The capture state is kept beside it and is not
// saved with it.
class DebugCnfg : public BaseConfig {
    Q_OBJECT
    Q_PROPERTY(bool pcapEnableFlag READ pcapEnableFlag WRITE setPcapEnableFlag NOTIFY sigPcapEnableFlagChanged)
public:
    // One bit per category, so the values can be combined with | and tested by hasCategory;
    // submitViewData relies on them running from bit 0 to bit 8 in this order.
    enum : quint16 {
        FlagSystem = 0x1,
        FlagUserInterface = 0x2,
        FlagNetwork = 0x4,
        FlagCall = 0x8,
        FlagSip = 0x10,
        FlagVopp = 0x20,
        FlagMedia = 0x40,
        FlagDbus = 0x80,
        FlagPrintFunc = 0x100,
        // 0xDF is bits 0 to 7 without 0x20: FlagVopp and FlagPrintFunc are off by default.
        DefaultLevel = 0x00DF,
    };
    static const quint16 kDefaultPort = 514;
    // Has to change with the layout of DebugCnfg_t, because readCnfgFile takes a file with a
    // matching version as raw bytes of that record.
    static const quint8 kFileVersion = 2;
    static const quint8 kPcapFeatureId = 198;

    DebugCnfg();
    ~DebugCnfg() override = default;

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_DEBUG; }
    quint32 getDbSize() override { return sizeof(DebugCnfg_t); }
    void *getDbPtr() override { return &mCnfg; }

    Q_INVOKABLE bool enableFlag() const { return mCnfg.enableFlag != 0; }
    Q_INVOKABLE QString serverIp() const;
    Q_INVOKABLE quint16 serverPort() const { return mCnfg.serverPort; }
    Q_INVOKABLE bool submitViewData(quint8 enableFlag, QString ServerIp, quint16 serverPort, bool sytemFlag,
                                    bool uiFlag, bool networkFlag, bool callFlag, bool sipFlag, bool voppFlag,
                                    bool mediaFlag, bool dbusFlag, bool funcFlag);
    Q_INVOKABLE bool submitPcapData();
    // Not the same as enableFlag(): this one also needs FlagUserInterface and tells whether the
    // GUI's own log is on.
    Q_INVOKABLE bool systemDebugFlag() const { return sysDebugFlag; }
    Q_INVOKABLE bool getSystemFlag() const { return hasCategory(FlagSystem); }
    Q_INVOKABLE bool getUserinterfaceFlag() const { return hasCategory(FlagUserInterface); }
    Q_INVOKABLE bool getNetworkFlag() const { return hasCategory(FlagNetwork); }
    Q_INVOKABLE bool getCallFlag() const { return hasCategory(FlagCall); }
    Q_INVOKABLE bool getSipFlag() const { return hasCategory(FlagSip); }
    Q_INVOKABLE bool getVoppFlag() const { return hasCategory(FlagVopp); }
    Q_INVOKABLE bool getMediaFlag() const { return hasCategory(FlagMedia); }
    Q_INVOKABLE bool getDbusFlag() const { return hasCategory(FlagDbus); }
    Q_INVOKABLE bool getPrintFuncFlag() const { return hasCategory(FlagPrintFunc); }

    bool pcapEnableFlag() const { return mPcapEnableFlag; }
    bool setPcapEnableFlag(bool flag);

    // True when the record's enable flag and port are valid.
    static bool validateCnfg(const DebugCnfg_t &cnfg);

public slots:
    // The daemon reported that capture stopped.
    void pcapDisabled();

signals:
    // Emitted after each request, also a failed or unchanged one, so a slot has to read the
    // property again.
    void sigPcapEnableFlagChanged();
    void sigPrintFuncFlagChanged();

private:
    bool readCnfgFile();
    void writeCnfgFile();
    void applyToDebug();
    void printCnfg();
    bool hasCategory(quint16 flag) const { return (mCnfg.categoryFlags & flag) != 0; }

    DebugCnfg_t mCnfg;
    quint8 fileVersion = kFileVersion;
    bool mPcapEnableFlag = false;
    bool sysDebugFlag = false;
};
