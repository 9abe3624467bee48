// Dial-in conference (22): schedule, cancel or join a conference of the
// PBX by its number and password.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

// Declares a window whose option page and form page are direct members, while the rows, fields and
// button on them are allocated separately and deleted in the destructor. The chosen action and the
// open page are two separate public states that the methods keep in step, so setting one from
// outside does not update the other or the display.
class Button;
class FieldValue;
class RowElementType9;

class DialInConference : public FeatureWindowBase {
    Q_OBJECT
public:
    DialInConference(QWidget *parent, bool visible);
    ~DialInConference() override;

    void changeVisibility(bool state) override;
    void changeFocus(bool focus) override;
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    bool submitViewData() override;
    bool processCallClicked() override;

    // Gives the highest number allowed for serverType, or -1 if the type is unknown.
    int maxConferenceNumber() const;

    // -1 no action, 0 schedule, 1 cancel, 2 join.
    int statusValue = -1;
    // -1 for the option page, 0 for the form.
    int subWindow = -1;
    int serverType = 0;
    QWidget *optionPage() { return &conferenceDialInRect; }
    QWidget *contentPage() { return &conferenceDialInContentRect; }
    // Any index other than 0 or 1 gives the join row; there is no range check.
    RowElementType9 *optionRow(int i) const { return i == 0 ? schdlConfComp : i == 1 ? cnclConfComp : joinConfComp; }
    Button *confirmButton() const { return saveButton; }
    FieldValue *numberField() const { return numberComp; }
    FieldValue *passwordField() const { return passComp; }

public slots:
    void slotSchdlConfClicked();
    void slotCnclConfClicked();
    void slotJoinConfClicked();
    void slotSaveButtonClicked();
    void slotNumberValueFocusChanged(bool focus);
    void slotNumberCompOpenQwerty();
    void slotPassCompValueFocusChanged(bool focus);
    void slotPassCompOpenQwerty();
    void slotOnLanguageChanged() override;

private:
    bool validateViewData();
    void setStatusValue(int value);
    void conferenceDialInContentRectVisibility(bool state);
    void conferenceDialInContentRectFocus(bool focus);
    void openAction(int action, const QString &title);
    void readServerType();
    quint8 number() const;

    // Declared as values, so both pages are destroyed before the QWidget base deletes its
    // remaining children and are not deleted twice.
    QWidget conferenceDialInRect;
    QWidget conferenceDialInContentRect;
    RowElementType9 *schdlConfComp = nullptr;
    RowElementType9 *cnclConfComp = nullptr;
    RowElementType9 *joinConfComp = nullptr;
    Button *saveButton = nullptr;
    FieldValue *numberComp = nullptr;
    FieldValue *passComp = nullptr;
};
