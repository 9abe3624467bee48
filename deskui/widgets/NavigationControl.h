// Index, enabled flag, navigation flag and press state of a touch element.
#pragma once

class NavigationControl {
public:
    NavigationControl(int index, bool enabled, bool navigationFlag, bool secondButtonFlag);

    virtual bool getEnableState();
    virtual void setEnableState(bool enabled);
    virtual int getIndex();
    virtual void setIndex(int value);
    virtual bool getNavigationFlag();
    virtual void setNavigationFlag(bool value);

protected:
    // Not deleted through this base.
    ~NavigationControl() = default;

    bool isEnabledFlag;
    int index;
    int acceptedButton;
    int secondButton;
    bool navigationFlag;
    bool isPressed = false;
};
