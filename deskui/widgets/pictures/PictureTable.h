// The phone's picture set: one row per picture file of the resources.
// The generator paints every row; tests load every row at its size.
#pragma once

#include <QString>
#include <QVector>

enum PictureKind_e {
    PIC_GLYPH,      // pictogram on a transparent ground
    PIC_BUTTON,     // rounded key cap with a pictogram
    PIC_BAR,        // full-width strip (title and bottom bars)
    PIC_PANEL,      // rounded box with a rim, no pictogram
    PIC_CIRCLE,     // filled disc with a pictogram
    PIC_TRACK,      // rounded slider groove
    PIC_KNOB,       // round slider thumb
    PIC_SWITCH_ON,  // switch groove in a rim, the knob on the right
    PIC_SWITCH_OFF, // switch groove with the knob on the left
    PIC_LINE,       // solid line or separator
    PIC_BACKDROP,   // full-screen background
    PIC_LOGO,       // maker's word mark
    PIC_EMPTY,      // fully transparent, reserves space only
    PIC_RING,       // pictogram on a filled rounded tile
    PIC_POINTER,    // small triangle; glyph "up" or "down"
};

struct PictureSpec {
    QString name;   // file name behind the picture prefix
    int width;
    int height;
    PictureKind_e kind;
    QString glyph;  // icon-font ligature name; empty for none
    QString fg;     // pictogram or rim colour
    QString bg;     // ground colour; empty for transparent
};

// Every picture of the set, in a stable order.
const QVector<PictureSpec> &PictureTable();
// The factory test station's pictures (its own resource prefix).
const QVector<PictureSpec> &FactoryPictureTable();
