// Follow Me (14) and Walk-In (32): another extension and its password,
// checked here and handed to the general settings model through the
// host's save gate. The two windows differ only in small steps.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

class GeneralCnfg;

class Button;
class FieldValue;

class StationPasswordWindow : public FeatureWindowBase {
    Q_OBJECT
public:
    ~StationPasswordWindow() override;

    void changeVisibility(bool flag) override;
    void changeFocus(bool flag) override;
    void setFieldValueFromQwerty() override;
    bool submitViewData() override;

    FieldValue *extensionRow() const { return extensionField; }
    FieldValue *passwordRow() const { return passwordField; }
    Button *okButton() const { return button; }

public slots:
    void slotOnLanguageChanged() override;
    void slotStationNumberOnSigOpenQwerty();
    void slotPasswordOnSigOpenQwerty();
    void slotStationNumberOnValueFocusChanged(bool flag);
    void slotPasswordOnValueFocusChanged(bool flag);
    void slotStationNumberOnSigRedirectToContact();

protected:
    struct Kind {
        const char *name;         // class name: trace lines and texts
        int featureId;
        const char *title;
        int extensionKeypadMode;  // edit mode the keypad gets for the extension
        bool (GeneralCnfg::*submit)(QString, QString);  // the model's submit member
        bool walkIn;
    };
    StationPasswordWindow(QWidget *parent, const Kind &kind);
    void procSaveOkClicked();

private:
    QString text(const char *source) const;
    void trace(const QString &method) const;
    bool validateData();
    void openKeypad(FieldValue *row, int editMode);

    Kind kind;
    Button *button = nullptr;
    QWidget *fieldPanel = nullptr;
    FieldValue *extensionField = nullptr;
    FieldValue *passwordField = nullptr;
};

class FollowMe : public StationPasswordWindow {
    Q_OBJECT
public:
    explicit FollowMe(QWidget *parent);
public slots:
    void slotSaveButtonOnSigClicked() { procSaveOkClicked(); }
};

class WalkInClassOfService : public StationPasswordWindow {
    Q_OBJECT
public:
    explicit WalkInClassOfService(QWidget *parent);
    int procBackClicked() override;
public slots:
    void slotOkButtonOnSigRectClicked() { procSaveOkClicked(); }
};
