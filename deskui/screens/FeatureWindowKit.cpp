#include "FeatureWindowKit.h"

#include "AlertNotification.h"
#include "BaseConfig.h"
#include "ByName.h"
#include "KeyboardHost.h"
#include "MainWindow.h"
#include "QwertyPureNumeric.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include <QDebug>

namespace fwin {

int OpenedFeature()
{
    return gMenuScreen != nullptr ? gMenuScreen->property("openedFeature").toInt() : 200;
}

int FocusPos()
{
    return gMenuScreen != nullptr ? gMenuScreen->property("focusedFieldIndex").toInt() : 0;
}

void SetFocusPos(int row)
{
    if (gMenuScreen != nullptr)
        gMenuScreen->setProperty("focusedFieldIndex", row);
}

void Trace(const QString &line)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << line;
}

const char *Bool(bool value)
{
    return value ? "true" : "false";
}

void Alert(const QString &text)
{
    if (AlertNotification *alert = qobject_cast<AlertNotification *>(gAlertNotification))
        alert->alertMessage(text);
}

void Toast(const QString &text)
{
    CallByName(gToastNotification, "addNotification(QString)", {text});
}

void SetTitle(const QString &title)
{
    if (gMenuTitleBar != nullptr)
        gMenuTitleBar->updateText(title);
}

void SetTitleWidth(int width)
{
    if (gMenuTitleBar != nullptr)
        gMenuTitleBar->resize(width, gMenuTitleBar->height());
}

void ShowTitleBar(bool shown)
{
    if (gMenuTitleBar != nullptr)
        gMenuTitleBar->setVisible(shown);
}

bool NumericKeypadUp()
{
    return gMainWindow != nullptr && gMainWindow->getCurrentQwertytype() == 2;
}

void FocusKeypad()
{
    if (gPureNumQwertyComp != nullptr)
        gPureNumQwertyComp->setFocus(Qt::OtherFocusReason);
}

QString KeypadText()
{
    return gPureNumQwertyComp != nullptr ? gPureNumQwertyComp->getFieldValueText() : QString();
}

int KeypadCursor()
{
    return gPureNumQwertyComp != nullptr ? gPureNumQwertyComp->getCurPos() : 0;
}

void OpenKeypad(const KeypadSetup &setup)
{
    QwertyPureNumeric *keypad = gPureNumQwertyComp;
    if (keypad == nullptr)
        return;
    keypad->setFieldTitle(setup.title);
    keypad->setFieldLength(setup.length);
    keypad->setFieldValue(setup.value);
    keypad->setPwdMode(setup.password);
    keypad->dotFieldEnable(false);
    keypad->starFieldEnable(setup.star);
    keypad->hashFieldEnable(setup.hash);
    keypad->setFeatureId(setup.featureId);
    keypad->setEditMode(setup.editMode);
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(2);
    else if (KeyboardHost().changeCurrentQwertyType)
        KeyboardHost().changeCurrentQwertyType(2);
    keypad->setCurPos(setup.cursor);
    keypad->setFocus(Qt::OtherFocusReason);
}

QObject *ModelObject(BaseConfig *model)
{
    return model;
}

void CallScreenTakes(int featureId)
{
    CallByName(gCallScreen, "makeCallFeature(int)", {featureId});
}

}  // namespace fwin
