// The Debug Levels page of the debug settings: nine on/off rows, one per
// debug category, over cached flags that change only on OK or a load.
#pragma once

#include <QWidget>

class FieldSwitch;
class Flickable;
class QScrollArea;
class ScrollBar;

class DebugLevel : public QWidget {
    Q_OBJECT
public:
    DebugLevel(QWidget *parent, bool visible);
    ~DebugLevel() override;

    bool getsysstemFlag() const { return flags[System] != 0; }
    bool getuiFlag() const { return flags[UserInterface] != 0; }
    bool getnwFlag() const { return flags[Network] != 0; }
    bool getcallFlag() const { return flags[Call] != 0; }
    bool getsipFlag() const { return flags[Sip] != 0; }
    bool getvoppFlag() const { return flags[Vopp] != 0; }
    bool getmediaFlag() const { return flags[Media] != 0; }
    bool getdBusFlag() const { return flags[Dbus] != 0; }
    bool getFuncFlag() const { return flags[PrintFunc] != 0; }

    // true: rows and cached flags from the model; false: rows back to the
    // cached flags.
    void loadValueFromDb(bool fromModel);
    // OK: the cached flags from the rows.
    void procSaveOk();
    void changeVisibility(bool visible);

    // Rows in screen order, for tests and screenshots.
    FieldSwitch *row(int screenIndex) const;
    QScrollArea *scrollArea() const { return area; }

public slots:
    void slotfieldSwitchUIToggled();
    void slotOnLanguageChanged();

private:
    // Cached flags, in the model's category order.
    enum { System, UserInterface, Network, Call, Sip, Vopp, Media, Dbus, PrintFunc, FlagCount };
    void setRow(int flag, bool on);
    void copyRows();

    quint8 flags[FlagCount] = {};
    QWidget *panel = nullptr;
    FieldSwitch *rows[FlagCount] = {};  // by flag
    Flickable *flick = nullptr;
    QScrollArea *area = nullptr;
    ScrollBar *indicator = nullptr;
};
