// "Phone Info" (feature 199): read-only lines of the phone's addresses,
// firmware, Wi-Fi state and SIP registration, filled from the system
// information model each time the window is shown; only the Wi-Fi signal
// line follows changes while it is up.
#pragma once

#include "FeatureWindowBase.h"

#include "Flickable.h"

#include <QScrollArea>
#include <QWidget>

class ScrollBar;
class TextLabel;

class PhoneStatus : public FeatureWindowBase {
    Q_OBJECT
public:
    static const int kLineCount = 18;

    PhoneStatus(int x, int y, QWidget *parent);
    ~PhoneStatus() override;

    void changeVisibility(bool visible) override;
    int procBackClicked() override;

    QString lineText(int line) const;  // 1-18
    QScrollArea *scroller() { return &scrollArea; }

public slots:
    void slotSignalStrengthChanged();

private:
    void loadValuesFromDb();
    void setLine(int line, const QString &text);
    QString signalLine() const;

    QWidget contentRect;
    TextLabel *lines[kLineCount] = {};
    QScrollArea scrollArea;
    Flickable flickable;
    ScrollBar *scrollBar = nullptr;
    int signalStrength = 0;
    QMetaObject::Connection strengthConnection;
};
