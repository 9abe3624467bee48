// Full-screen keyboard for free text: a letter panel and a digit-and-symbol
// panel over a caption and a one-line field; edits a plain copy of the
// value, masked in password mode.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class Image;
class LineEdit;
class QKeyEvent;
class QwertyButton;
class Rectangle;
class TextLabel;

// Most of the pointer members have no initialiser here, so the constructor has to set them before
// other methods use them.
class QwertyAlphaNumeric : public QWidget {
    Q_OBJECT
public:
    QwertyAlphaNumeric(int x, int y, QWidget *parent, bool visible);
    ~QwertyAlphaNumeric() override;

    void setFieldTitle(QString title);
    void updateNameFieldText(QString title);
    void setFieldLength(int length);
    void setInputFieldLength(int length);
    void setFieldValueText(QString text);
    // Returns the stored string and not the text of the input field, which has its own getter,
    // getInputFieldText().
    QString getFieldValueText() const { return fieldValueText; }
    void setfieldPwdValue(QString text);
    void setInputFieldCurPos(int pos);
    int getInputFieldCurPos() const;
    void setPwdMode(bool mode);
    // Only stores the number. The method of the same name in QwertyPureNumeric also changes the
    // field's echo mode.
    void setEditMode(int mode) { editMode = mode; }
    void setFeatureId(int id) { featureId = id; }
    // Takes effect only where the flag is read later; nothing is redrawn or relabelled by this
    // call.
    void setNumbericMode(bool mode) { numbericMode = mode; }
    void changeVisibility(bool flag);
    void changeFocus(bool flag);
    QString getInputFieldText() const;
    int getInputFieldLength() const;

    // Read-only views for the screens' tests and the gallery.
    QString getFieldTitle() const;
    bool getPwdMode() const { return pwdMode; }
    int getFeatureId() const { return featureId; }
    // The const applies to this method, not to the result: callers get the live field and could
    // change it.
    LineEdit *field() const { return inputField; }
    QWidget *letterPanel() const { return alphaKeyPad; }
    QWidget *symbolPanel() const { return numKeyPad; }

public slots:
    void slotOnLanguageChanged();
    void slotKeyPressed(QString key_char);
    void slotEnterPressed();
    void slotSpacePressesd();
    void slotBackSpacePressed();
    void slotLongBackSpacePressed();
    void shiftDisplay();
    void slotAlphaShiftPressed();
    void slotNumShiftPressed();
    void slotChangeQwertyKeyPadRect();
    void slotChangeToPwdText();
    void slotOnKeyPressEvent(QKeyEvent *key_event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void insertText(const QString &text);
    void passwordBackspace();
    void mask();
    void showPanel();
    void labelLetters(bool capitals);
    void labelSymbols(bool secondPage);
    QwertyButton *functionKey(QWidget *panel, const QString &text, int x, int y, int width);
    Image *keyPicture(QwertyButton *key, const QString &file, int x, int y);

    int featureId = 200;
    bool pwdMode = false;
    // Stored apart from the text in inputField, so code that changes one has to keep the other in
    // mind.
    QString fieldValueText;
    // The two panels have separate shift states. Letters start shifted and symbols unshifted.
    bool alphaShift = true;
    bool numShift = false;
    bool numbericMode = false;
    int editMode = -1;
    Image *backgroundImage;
    TextLabel *fieldTitle;
    Rectangle *inputFieldRect;
    LineEdit *inputField;
    QTimer *pwdTextTimer;
    QWidget *alphaKeyPad;
    QWidget *numKeyPad;
    // Sized for the longest of three rows. Slots hold no valid pointer until they are assigned, so
    // loops must stay within the keys that were created.
    QwertyButton *alphaKeys[3][10];
    // The digit and symbol rows hold 10, 9 and 7 keys, 26 together.
    QwertyButton *digitKeys[10];
    QwertyButton *symbolKeysRow2[9];
    QwertyButton *symbolKeysRow3[7];
    // Shift and panel-switch keys come in left and right pairs, so a change to the state or look
    // of one has to be considered for its twin.
    QwertyButton *alphaBackSpaceKey, *alphaDoneKey, *alphaShiftKeyLeft, *alphaShiftKeyRight, *alphaToNumKeyLeft,
        *alphaToNumKeyRight, *alphaSpaceKey;
    QwertyButton *numBackSpaceKey, *numToAlphaKeyLeft, *numToAlphaKeyRight, *numShiftKeyLeft, *numShiftKeyRight,
        *numDoneKey, *numSpaceKey;
    Image *alphaBackSpaceIcon, *alphaShiftIconLeft, *alphaShiftIconRight, *numBackSpaceIcon, *numShiftIconLeft,
        *numShiftIconRight;
};
