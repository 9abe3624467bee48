// PPPoE parameters of the wired port: user id, password (always masked)
// and service name, staged in the wired network model on Save.
#pragma once

#include <QString>
#include <QWidget>

class FieldValue;

class PPPoe : public QWidget {
    Q_OBJECT
public:
    PPPoe(QWidget *parent, bool visible, QString name, int x, int y, int width, int height);
    ~PPPoe() override;

    Q_INVOKABLE void changeVisibility(bool visible);
    Q_INVOKABLE void changeFocus(bool focus);
    Q_INVOKABLE void loadValuesFromDb(bool fromDbFlag);
    // Call before submitViewData, which does no checks. A pass also makes the current texts the
    // ones that loadValuesFromDb(false) restores.
    Q_INVOKABLE bool validateData();
    Q_INVOKABLE QString getErrorMsgText() const { return errorMsgText; }
    Q_INVOKABLE int submitViewData();
    Q_INVOKABLE void setFieldValueFromQwerty();

    // The rows are created in the constructor and deleted in the destructor.
    FieldValue *userIdComp = nullptr;
    FieldValue *passwordComp = nullptr;
    FieldValue *serviceNameComp = nullptr;
    // Text of the last refusal. A later pass does not clear it, so go by the result of
    // validateData.
    QString errorMsgText;
    // Last loaded or accepted texts, the password in its unmasked form.
    QString keptUserId;
    QString keptPassword;
    QString keptServiceName;

public slots:
    void slotUserIdCompOpenQwerty();
    void slotPasswordCompOpenQwerty();
    void slotServiceNameCompOpenQwerty();
    void userIdCompValueFocusChanged(bool focus);
    void passwordCompValueFocusChanged(bool focus);
    void serviceNameCompValueFocusChanged(bool focus);
    void slotLanguageChanged();

private:
    bool refuse(const QString &message, FieldValue *failing);
};
