// Multi-tap entry on the hard keypad: keys 0-9, 10 ('*') and 11 ('#'); the
// press index counts presses of the same key in a row from 0. Also the
// builders of rows of keyboard keys and feature icons.
#pragma once

#include <QString>

class QWidget;

// Number of characters on the key (255 for keys 12 and above).
unsigned char alphaNumEntry(unsigned char key, bool noSpace);
// Character at position (press modulo count) of the general table.
QString alphaNumCharacter(unsigned char key, unsigned char press, bool noSpace);
// Same for server-address fields: digit first, '*' gives '.' first.
QString alphaNumCharacterForServerAddr(unsigned char key, unsigned char press);

// Creates count keys (Key(parent, text, enabled, x, y, height, width)) with
// empty labels, enabled, key i at (x + i * (width + spacing), y).
template <class Key>
void createKeyRow(QWidget *parent, Key **keys, int count, int x, int y, int spacing, int width,
                  int height)
{
    for (int i = 0; i < count; ++i)
        keys[i] = new Key(parent, QString(), true, x + i * (width + spacing), y, height, width);
}

// Sets the label of keys[i] to texts[i] (the key's label()->changeText).
template <class Key>
void changeKeyText(Key **keys, int count, QString *texts)
{
    for (int i = 0; i < count; ++i)
        keys[i]->label()->changeText(texts[i]);
}

// Creates icons[start] .. icons[start + count - 1] (Icon(parent, feature,
// index)), icon i moved to (x + (i - start) * (width + spacing), y).
template <class Icon>
void createIconRow(QWidget *parent, Icon **icons, int start, int count, int x, int y, int feature,
                   int width, int spacing)
{
    for (int i = start; i < start + count; ++i) {
        icons[i] = new Icon(parent, feature, i);
        icons[i]->move(x + (i - start) * (width + spacing), y);
    }
}
