// Helpers the home screen's source files share.
#pragma once

#include "BaseConfig.h"
#include "Image.h"
#include "TextLabel.h"

#include <QString>

namespace home {

// Picture path under the image prefix.
QString Picture(const QString &name);
// A top-left anchored picture of the set.
Image *NewImage(int x, int y, const QString &name, QWidget *parent);
// A one-line label of the UI family.
TextLabel *NewText(int x, int y, int size, const QString &text, QWidget *parent, const QString &colour,
                   TextLabelAlignment_e anchor, int maxWidth);
const char *Bool(bool value);
// The keypad lock as the general settings hold it; false without them.
bool KeypadLockSetting();

}  // namespace home
