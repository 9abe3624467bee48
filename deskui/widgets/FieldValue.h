// Settings row with an editable value (480 x 50): caption at the left, an
// EditBox at the right, beside it a small format text or the contact or
// page-list picture, and a separator along the bottom. It opens nothing
// itself: it relays the box's keyboard request (sigOpenQwerty) and the
// pictures' requests; owners write a keyboard's text back through
// changevalueText or setAlphaNumPwd and setCurPos.
#pragma once

#include "RowParts.h"

#include <QString>
#include <QWidget>

class EditBox;
class Image;
class TextLabel;

class FieldValue : public QWidget {
    Q_OBJECT
public:
    FieldValue(int x, int y, QString caption, quint8 editMode, int maxLength, QWidget *parent, int matchLength,
               QString value, bool pageNameList, bool contactRedirection, QString formatText, QString hint,
               bool serverAddrMode);
    ~FieldValue() override;

    bool getEnable() const { return enabled; }
    int getMaxLen() const { return maxLength; }
    void setMaxLen(int length);
    quint8 getEditmode() const { return editMode; }
    void changeEditMode(quint8 mode);
    QString getValueText() const;
    void changevalueText(QString text);
    QString getActualValueText() const;
    void changeActualvalueText(QString text);
    void setAlphaNumPwd(QString text);
    int getCurPos() const;
    void setCurPos(int position);
    QString getFieldText() const;
    void changeFieldText(QString text);
    QString getFormatText() const;
    void changeFormatText(QString text);
    void changeServerAddrMode(bool on);
    bool getServerAddrMode() const;
    void changeIsContactRediraction(bool on);
    void changeIspageNameList(bool on);
    void changeEnable(bool on);
    void setValueFocus(bool on);
    void setValueActiveFocus(bool on);

    EditBox *valueBox() const { return editBox; }
    Image *contactPicture() const { return contactImg; }
    Image *pageListPicture() const { return pageListImg; }
    TextLabel *formatLabel() const { return format; }
    const RowPanel &content() const { return rowPanel; }

    // Written by the row only: keyboard focus of the value, and whether
    // that focus came from a touch.
    bool valueFocus = false;
    bool valueActiveFocus = false;

signals:
    void sigIsPageNameListChanged();
    void sigRedirectPageNameList();
    void sigIsContactRediractionChange();
    void sigKeyPressed(int key);
    void sigMatchLength();
    void sigOpenQwerty();
    void sigRedirectToContact();
    void sigValueFocusChanged(bool focus);
    void sigValueActiveFocusChanged(bool focus);

public slots:
    void slotOnKeyPressed(int key);
    void slotOnMatchLength();
    void slotOpenQwerty();
    void slotIsPageNameListChanged();
    void slotIsContactRediractionChanged();
    void slotOnImagePressed();
    void slotOnImageClicked();
    void slotOnImageRelease();
    void slotPressAndHoldPageImage();
    void slotPressAndHoldContImage();
    void slotFocusChange(quint8 index, bool isFocusIn, bool forceFocus);

private:
    void setBoxWidth(int width);
    // Shows a wanted picture beside a narrower box; an unwanted one goes
    // when neither a format text nor the other picture keeps the width.
    void showPicture(Image *picture, bool wanted, bool otherWanted);
    void focusValue(bool on);
    Image *newPicture(const QString &file, bool shown);
    void showPictures(bool pressed);

    bool pageNameList;
    bool contactRedirection;
    bool enabled = true;
    bool serverAddrMode;
    int maxLength;
    quint8 editMode;
    QString hintText;
    QString valueText;
    RowPanel rowPanel;
    EditBox *editBox = nullptr;
    Image *pageListImg = nullptr;
    Image *contactImg = nullptr;
    TextLabel *caption = nullptr;
    TextLabel *format = nullptr;
    TouchPlace touch;
};
