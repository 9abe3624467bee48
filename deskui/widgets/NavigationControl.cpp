/*
 * Stores the index and flags of a touch element and hands them out through plain getters and
 * setters; changing one leaves the others alone.
 */
#include "NavigationControl.h"

#include <Qt>

// acceptedButton is the left button in every case. secondButton is the right button or 0, which
// equals Qt::NoButton.
NavigationControl::NavigationControl(int index, bool enabled, bool navigationFlag, bool secondButtonFlag)
    : isEnabledFlag(enabled),
      index(index),
      acceptedButton(Qt::LeftButton),
      secondButton(secondButtonFlag ? int(Qt::RightButton) : 0),
      navigationFlag(navigationFlag)
{
}

bool NavigationControl::getEnableState()
{
    return isEnabledFlag;
}

void NavigationControl::setEnableState(bool enabled)
{
    isEnabledFlag = enabled;
}

int NavigationControl::getIndex()
{
    return index;
}

void NavigationControl::setIndex(int value)
{
    index = value;
}

bool NavigationControl::getNavigationFlag()
{
    return navigationFlag;
}

void NavigationControl::setNavigationFlag(bool value)
{
    navigationFlag = value;
}
