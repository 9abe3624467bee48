// What the network settings windows share: the model and keyboard id the
// open feature selects (Wi-Fi settings or the wired window), the keyboard
// hand-overs of their rows and the trace lines.
#pragma once

#include "ModelGlobals.h"
#include "NetworkSettings.h"
#include "WiFiSettings.h"

#include <QString>

class FieldValue;
class QWidget;

namespace net {

const int kWiredFeature = 195;
const int kWiFiFeature = 196;

// Back results of the windows and panels.
enum BackAnswer_e { HANDLE_LOCALLY = 1, NOT_HANDLE_LOCALLY = 2 };

// The Wi-Fi settings feature is the open one.
bool WiFiOpen();
// Feature id a keyboard reports on Done: 196 inside Wi-Fi settings, else 195.
int KeyboardFeature();
// A value of a model; absent (empty, 0, false) without the model.
template <class M, class R>
R Read(const M *model, R (M::*getter)() const, R absent = R())
{
    return model != nullptr ? (model->*getter)() : absent;
}

// f on the model of the shared panels, as its class: the Wi-Fi model
// inside Wi-Fi settings, the wired one otherwise; absent without it.
template <class R, class F>
R OnAddressModel(F &&f, R absent = R())
{
    if (WiFiOpen()) {
        WiFiSettings *wifi = gWiFiSettingsDb;
        return wifi != nullptr ? f(wifi) : absent;
    }
    NetworkSettings *wired = gNetworkSettingsDb;
    return wired != nullptr ? f(wired) : absent;
}

// One function-trace line while the trace is on.
void Trace(const QString &line);

// The numeric keypad for an address row: '.' on, '*' and '#' off, mode 6.
void OpenAddressKeypad(FieldValue *row, int featureId);
// The numeric keypad for a digits-only row (mode 5, no '.', '*', '#').
void OpenDigitKeypad(FieldValue *row, int featureId);
// The alphanumeric keyboard for a text row; numeric opens its number and
// symbol layout, password its masked entry.
void OpenTextKeyboard(FieldValue *row, int featureId, bool numeric, bool password);
// The alphanumeric keyboard's text and cursor into a row (the keypad's:
// fwin::TakeKeypadValue).
// A masked row keeps the plain text apart and shows stars.
void TakeKeyboardValue(FieldValue *row, bool password = false);
// The keyboard shown now: 1 alphanumeric, 2 numeric, 3 none.
int KeyboardShown();
// The shown keyboard takes the focus; false when none is shown.
bool FocusShownKeyboard();

// A panel's focus rule: cleared for false; for true the numeric keypad
// while it is shown, else the row (or the panel itself without one).
void FocusPanel(QWidget *panel, bool focus, FieldValue *row);

// Decimal value of a typed number; empty or not a number gives 0.
quint32 Number(const QString &text);

}  // namespace net
