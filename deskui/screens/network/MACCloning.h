// MAC cloning of the wired port: the "Use Clone MAC" switch and the clone
// address, checked only while the switch is on.
#pragma once

#include <QString>
#include <QWidget>

class FieldSwitch;
class FieldValue;

class MACCloning : public QWidget {
    Q_OBJECT
public:
    MACCloning(QWidget *parent, bool visible, QString name, int x, int y, int width, int height);
    ~MACCloning() override;

    Q_INVOKABLE void changeVisibility(bool visible);
    Q_INVOKABLE void changeFocus(bool focus);
    Q_INVOKABLE void loadValuesFromDb(bool fromDb);
    Q_INVOKABLE bool validateData();
    Q_INVOKABLE bool submitViewData();
    Q_INVOKABLE void setFieldValueFromQwerty();
    Q_INVOKABLE QString getErrorMsgText() const { return errorMsgText; }

    QString errorMsgText;
    QString keptCloneMACAddr;
    bool keptCloneEnable = false;
    FieldSwitch *macCloningComp = nullptr;
    FieldValue *cloneMACAddrComp = nullptr;

public slots:
    void slotmacCloningCompSwitchToggled();
    void slotCloneMACAddrCompOpenQwerty();
    void slotCloneMACAddrCompValueFocusChanged(bool focus);
    void slotLanguageChanged();
};
