// Full-screen keypad for numbers, extensions, PINs and addresses: a 4 x 4
// grid with optional ".", "+", "*" and "#" keys, edit modes with multi-tap
// entry, and password echo.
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

// The text lives in the field alone: the value getter and setter go straight to it, with no second
// copy to keep in step. Set the mode before the optional keys are needed, and again after each
// hide, which puts the mode back to 8.
class QwertyPureNumeric : public QWidget {
    Q_OBJECT
public:
    QwertyPureNumeric(int x, int y, QWidget *parent, bool visible);
    ~QwertyPureNumeric() override;

    void setFieldTitle(QString title);
    void setFieldLength(int length);
    void setFieldValue(QString text);
    void setCurPos(int pos);
    int getCurPos() const;
    QString getFieldValueText() const;
    // The id is only stored and later passed to the closing callback on Enter.
    void setFeatureId(int id) { featureId = id; }
    void setPwdMode(bool mode);
    // Also sets the echo: mode 3 masks the text and the other modes show it, overriding an earlier
    // setPwdMode.
    void setEditMode(int mode);
    void dotFieldEnable(bool enable);
    void plusFieldEnable(bool enable);
    void hashFieldEnable(bool enable);
    void starFieldEnable(bool enable);
    void changeVisibility(bool flag);
    void changeFocus(bool flag);

    // Read-only views for the screens' tests and the gallery.
    int getEditMode() const { return editMode; }
    int getFeatureId() const { return featureId; }
    LineEdit *field() const { return inputField; }

public slots:
    void slotOnLanguageChanged();
    void slotKeyPressed(QString key_char);
    void slotOnKeyPressEvent(QKeyEvent *key_event);
    void slotEnterPressed();
    void slotBackSpacePressed();
    void slotLongBackSpacePressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void applyEditMode(const QString &text, QKeyEvent *event);
    void multiTap(const QString &keyText);
    void type(const QString &text);

    Image *backgroundImage;
    TextLabel *fieldTitle;
    Rectangle *inputFieldRect;
    LineEdit *inputField;
    QWidget *keyPanel;
    // Keys run from "1" to "9", with "0" at index 9, so the index is not the digit.
    QwertyButton *digitKeys[10];
    QwertyButton *dotKey, *plusKey, *backSpaceKey, *starKey, *hashKey, *doneKey;
    Image *backSpaceIcon;
    QTimer *multiTapTimer;
    int editMode = 8;
    int featureId = 200;
    // No key text equals this word, so the first tap cannot pass for a repeat.
    QString lastMultiTapKey = QStringLiteral("invalid");
    // Index into the current key's character list; it wraps to 0 at the end of the list.
    int multiTapCount = 0;
};
