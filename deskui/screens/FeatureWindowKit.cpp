/*
 * Free functions through which the feature windows reach the shared screen objects held in global
 * pointers: the menu host, title bar, toast, numeric keypad and drop-down. Those pointers are
 * tested before use, so without the object an action is skipped and a query returns a neutral
 * value such as 200, 0 or an empty string. Pointers passed in as arguments are used untested and
 * must be valid. An edit runs KeypadFor, OpenKeypad and later TakeKeypadValue; a request passes
 * RequestGate before MarkProcessing records it.
 */
#include "FeatureWindowKit.h"

#include "AlertNotification.h"
#include "AppMenu.h"
#include "BaseConfig.h"
#include "ComboBoxList.h"
#include "FieldValue.h"
#include "GeneralCnfg.h"
#include "KeyboardHost.h"
#include "MainWindow.h"
#include "MenuScreen.h"
#include "QwertyPureNumeric.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "ToastNotification.h"
#include "UiConstants.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QListView>

namespace fwin {

namespace {

// Null without a host, and also when gMenuScreen points to something that is not a MenuScreen, so
// callers test the result.
MenuScreen *Host()
{
    return qobject_cast<MenuScreen *>(gMenuScreen);
}

}  // namespace

QString Picture(const char *name)
{
    return imagePathPrefix + QLatin1String(name);
}

int OpenedFeature()
{
    return gMenuScreen != nullptr ? gMenuScreen->openedFeature : 200;
}

int FocusPos()
{
    return gMenuScreen != nullptr ? gMenuScreen->focusedFieldIndex : 0;
}

void SetFocusPos(int row)
{
    if (gMenuScreen != nullptr)
        gMenuScreen->focusedFieldIndex = row;
}

// The caller builds the text before the flag is tested, so a line costs its formatting even while
// the trace is off.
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
    if (ToastNotification *toast = qobject_cast<ToastNotification *>(gToastNotification))
        toast->addNotification(text);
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

bool ShowWindow(QWidget *window, bool visible)
{
    // A repeated call returns false, so work that a window hangs on a true result runs once per
    // showing.
    if (visible == window->isVisible())
        return false;
    window->setVisible(visible);
    if (!visible)
        SetTitleWidth(480);
    return visible;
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

bool KeypadTakesFocus()
{
    if (!NumericKeypadUp() || gPureNumQwertyComp == nullptr)
        return false;
    FocusKeypad();
    return true;
}

QString KeypadText()
{
    return gPureNumQwertyComp != nullptr ? gPureNumQwertyComp->getFieldValueText() : QString();
}

int KeypadCursor()
{
    return gPureNumQwertyComp != nullptr ? gPureNumQwertyComp->getCurPos() : 0;
}

KeypadSetup KeypadFor(const FieldValue *row, int featureId, int editMode)
{
    KeypadSetup k;
    k.title = row->getFieldText();
    k.length = row->getMaxLen();
    k.value = row->getValueText();
    k.featureId = featureId;
    k.editMode = editMode;
    k.cursor = row->getCurPos();
    return k;
}

void TakeKeypadValue(FieldValue *row)
{
    if (gPureNumQwertyComp == nullptr)
        return;
    // Without a keypad KeypadText() gives an empty string, which would wipe the row; the early
    // return above keeps the old value.
    row->changevalueText(KeypadText());
    row->setCurPos(KeypadCursor());
}

void FitToParent(QWidget *window)
{
    QWidget *parent = window->parentWidget();
    if (parent != nullptr)
        window->setGeometry(0, 0, parent->width(), parent->height());
    else
        window->setGeometry(0, 0, 480, 272);
}

void SetUpRowList(QListView *list)
{
    list->viewport()->setAutoFillBackground(false);
    list->setStyleSheet(QStringLiteral("background: transparent"));
    list->setFrameStyle(0);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFocusPolicy(Qt::NoFocus);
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
    keypad->dotFieldEnable(setup.dot);
    // For -1 the setter is skipped and the key keeps its state from the previous opening; star and
    // hash default to 0, so a setup that doesn't mention them turns both off.
    if (setup.star >= 0)
        keypad->starFieldEnable(setup.star == 1);
    if (setup.hash >= 0)
        keypad->hashFieldEnable(setup.hash == 1);
    if (setup.plus >= 0)
        keypad->plusFieldEnable(setup.plus == 1);
    keypad->setFeatureId(setup.featureId);
    keypad->setEditMode(setup.editMode);
    // Type 2 is the value NumericKeypadUp() tests. Without a main window the switch goes through
    // the KeyboardHost hook, if one is set.
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(2);
    else if (KeyboardHost().changeCurrentQwertyType)
        KeyboardHost().changeCurrentQwertyType(2);
    keypad->setCurPos(setup.cursor);
    keypad->setFocus(Qt::OtherFocusReason);
}

void OpenDropDown(const QString &title, QAbstractListModel *model, int selected, const QString &owner)
{
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    if (list == nullptr)
        return;
    if (list->m_titleLabel != nullptr)
        list->m_titleLabel->changeText(title);
    // The model goes in before the selected index, which counts that model's rows, and the list is
    // shown last, once it is complete.
    list->SetModel(model);
    list->setSelectedOptionIndex(selected);
    list->m_ownerName = owner;
    list->m_isDoubleClickMode = false;
    list->visibleChanged(true);
}

void CloseDropDown()
{
    if (ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList))
        list->visibleChanged(false);
}

int ProcessingFeature()
{
    return Host() != nullptr ? Host()->getProcessingFeature() : 200;
}

void MarkProcessing(int featureId)
{
    if (Host() == nullptr)
        return;
    // From here RequestGate refuses further requests until the host's processing feature is back
    // at 200.
    Host()->changeProcessingFeature(featureId);
    Host()->ChangeBlockingFeature(featureId);
}

void CloseWindow(bool forced)
{
    if (Host() != nullptr)
        Host()->closeWindow(forced);
}

bool CosEnabled(int featureId)
{
    // The id is cut to 8 bits, so it must lie within 0 to 255. Without the menu table the answer
    // is false, and RequestGate then refuses.
    return gAppMenuDb != nullptr && gAppMenuDb->getCosEnableFlag(quint8(featureId));
}

bool KeypadLocked()
{
    const GeneralCnfg *general = gGeneralCnfgDb;
    return general != nullptr && general->keypadLockEnableflag();
}

// The first failing test decides: class of service, keypad lock, then a pending request. Passing
// doesn't mark anything; the caller does that with MarkProcessing.
bool RequestGate(int cosFeatureId)
{
    if (cosFeatureId != 0 && !CosEnabled(cosFeatureId)) {
        Toast(uiMsgNotAllowed);
        CloseWindow(true);
        return false;
    }
    if (KeypadLocked()) {
        Toast(uiMsgKeypadLocked);
        return false;
    }
    if (ProcessingFeature() != 200) {
        Toast(uiMsgRequestPending);
        return false;
    }
    return true;
}

QObject *ListModelOf(QObject *db)
{
    BaseConfig *config = qobject_cast<BaseConfig *>(db);
    return config != nullptr ? config->getListModel() : nullptr;
}

QObject *ModelObject(BaseConfig *model)
{
    // The conversion needs the full BaseConfig type, which the header merely forward-declares, so
    // callers get the QObject without including BaseConfig.h.
    return model;
}

void CallScreenTakes(int featureId)
{
    if (gCallScreen != nullptr)
        gCallScreen->makeCallFeature(featureId);
}

}  // namespace fwin
