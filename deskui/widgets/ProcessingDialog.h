// Busy box: a dim layer over the 480 x 272 panel with a small centred box
// that reads "Processing..." (or "Applying Language..." while the language
// is being changed). Takes no input; touches go on to the parent.
#pragma once

#include "TextLabel.h"

#include <QString>
#include <QWidget>

class Rectangle;

class ProcessingDialog : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TextLabel *textLabel MEMBER textLabel)
    Q_PROPERTY(bool storedFlag MEMBER storedFlag)
public:
    ProcessingDialog(QWidget *parent, int labelIndex, QString text, bool storedFlag, bool focusFlag);
    ~ProcessingDialog() override;

    // The box's text; owners may set their own texts on it.
    TextLabel *textLabel = nullptr;
    int labelIndex;
    // Cleared on every hide; nothing else reads it.
    bool storedFlag;
    bool focusFlag;

    Rectangle *backdrop() const { return backdropRect; }
    Rectangle *box() const { return boxRect; }

public slots:
    // Shows or hides; a show writes the text for the feature (194: the
    // phone settings, where the language is changed; 200: none).
    void visibilityChanged(bool visible, int featureId = 200);

private:
    Rectangle *backdropRect = nullptr;
    Rectangle *boxRect = nullptr;
};
