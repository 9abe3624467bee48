/*
 * Edits a primary and a secondary server, each an address and a port, in four stacked rows tracked
 * by a shared focus position, 1 to 4 from the top. Values come from and go to the model that
 * net::OnAddressModel supplies, so the form never names a model type. Loading with true fills the
 * rows and the kept copies, and loading with false restores those copies. validateData must pass
 * before submitViewData, which converts the port texts to numbers without a range check of its
 * own.
 */
#include "ServerSetting.h"

#include "FeatureWindowKit.h"
#include "NetworkKit.h"

namespace {

const int kAddrLen = 40;
const int kPortLen = 5;
const quint8 kTextMode = 2;
const quint8 kDigitMode = 5;

// 80, or a port outside the well-known range.
bool ValidPort(const QString &text)
{
    // Five digits can spell up to 99999, so the upper bound is needed: 8080 and 65535 pass, 70000
    // does not. Below 1024 only 80 passes, so 443 is refused. Empty text is refused whatever
    // number it converts to.
    const quint32 port = net::Number(text);
    return !text.isEmpty() && ((port >= 1024 && port <= 65535) || port == 80);
}

}  // namespace

// Each row's y is computed from the row above, and C++ initialises members in the order the class
// declares them, not the order listed here. The class must therefore declare the rows top to
// bottom, or a position would be read from an unbuilt row.
ServerSetting::ServerSetting(QWidget *parent, bool visible, QString name, int x, int y, int width, int height)
    : QWidget(parent),
      addrComp(0, 0, tr("Primary Server Address"), kTextMode, kAddrLen, this, 0, QString(), false, false, QString(),
               QString(), true),
      portComp(0, addrComp.y() + addrComp.height(), tr("Primary Server Port"), kDigitMode, kPortLen, this, 0,
               QString(), false, false, QString(), QString(), false),
      secServerAddrComp(0, portComp.y() + portComp.height(), tr("Secondary Server Address"), kTextMode, kAddrLen,
                        this, 0, QString(), false, false, QString(), QString(), true),
      secServerPortComp(0, secServerAddrComp.y() + secServerAddrComp.height(), tr("Secondary Server Port"),
                        kDigitMode, kPortLen, this, 0, QString(), false, false, QString(), QString(), false)
{
    setGeometry(x, y, width, height);
    setVisible(visible);
    setObjectName(name);
    connect(&addrComp, &FieldValue::sigValueFocusChanged, this, &ServerSetting::slotAddrCompOnValueFocusChanged);
    connect(&addrComp, &FieldValue::sigOpenQwerty, this, &ServerSetting::slotAddrCompOnSigOpenQwerty);
    connect(&portComp, &FieldValue::sigValueFocusChanged, this, &ServerSetting::slotPortCompOnValueFocusChanged);
    connect(&portComp, &FieldValue::sigOpenQwerty, this, &ServerSetting::slotPortCompOnSigOpenQwerty);
    connect(&secServerAddrComp, &FieldValue::sigValueFocusChanged, this,
            &ServerSetting::slotSecServerAddrCompOnValueFocusChanged);
    connect(&secServerAddrComp, &FieldValue::sigOpenQwerty, this,
            &ServerSetting::slotSecServerAddrCompOnSigOpenQwerty);
    connect(&secServerPortComp, &FieldValue::sigValueFocusChanged, this,
            &ServerSetting::slotSecServerPortCompOnValueFocusChanged);
    connect(&secServerPortComp, &FieldValue::sigOpenQwerty, this,
            &ServerSetting::slotSecServerPortCompOnSigOpenQwerty);
}

ServerSetting::~ServerSetting()
{
    // The rows are members, destroyed after this body but before the QWidget base, so they leave
    // the child list in time and are not deleted as children. Disconnecting here keeps their last
    // signals away from the slots.
    for (FieldValue *f : {&addrComp, &portComp, &secServerAddrComp, &secServerPortComp})
        disconnect(f, nullptr, this, nullptr);
}

FieldValue *ServerSetting::row(int pos)
{
    // Positions start at 1. Null for 0 or an unknown position tells onFocusChanged to focus the
    // form itself.
    switch (pos) {
    case 1: return &addrComp;
    case 2: return &portComp;
    case 3: return &secServerAddrComp;
    case 4: return &secServerPortComp;
    default: return nullptr;
    }
}

void ServerSetting::changeVisibility(bool visible)
{
    net::Trace(QStringLiteral("ServerSetting::changeVisibility %1").arg(fwin::Bool(visible)));
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (!visible)
        return;
    fwin::SetTitle(tr("Server Settings"));
    addrComp.changeServerAddrMode(true);
    secServerAddrComp.changeServerAddrMode(true);
}

void ServerSetting::onFocusChanged(bool focus)
{
    net::Trace(QStringLiteral("ServerSetting::onFocusChanged %1").arg(fwin::Bool(focus)));
    // The order matters: the keyboard is asked to take the focus only on a gain, and when it does,
    // no row is focused. A loss changes nothing here.
    if (!focus || net::FocusShownKeyboard())
        return;
    if (FieldValue *r = row(fwin::FocusPos()))
        r->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

void ServerSetting::loadValuesFromDb(bool fromDbFlag)
{
    net::Trace(QStringLiteral("ServerSetting::loadValuesFromDb %1").arg(fwin::Bool(fromDbFlag)));
    if (fromDbFlag) {
        // The lambdas are generic so that they compile for whichever model type is passed in; the
        // result type is therefore spelled out in the call.
        addrComp.changevalueText(net::OnAddressModel<QString>([](auto *model) { return model->httpServerAddr(); }));
        portComp.changevalueText(
            QString::number(net::OnAddressModel<quint32>([](auto *model) { return model->httpServerPort(); })));
        secServerAddrComp.changevalueText(
            net::OnAddressModel<QString>([](auto *model) { return model->httpSecServerAddr(); }));
        // A stored port of 0 shows as "0", not as an empty row, and ValidPort refuses it.
        secServerPortComp.changevalueText(
            QString::number(net::OnAddressModel<quint32>([](auto *model) { return model->httpSecServerPort(); })));
        // Read back from the rows after all four are filled, so a later restore shows exactly the
        // texts the rows held, ports included.
        keptServerAddr = addrComp.getValueText();
        keptServerPort = portComp.getValueText();
        keptSecServerAddr = secServerAddrComp.getValueText();
        keptSecServerPort = secServerPortComp.getValueText();
        return;
    }
    addrComp.changevalueText(keptServerAddr);
    portComp.changevalueText(keptServerPort);
    secServerAddrComp.changevalueText(keptSecServerAddr);
    secServerPortComp.changevalueText(keptSecServerPort);
}

bool ServerSetting::refuse(const QString &message, FieldValue &failing)
{
    errorMsgText = message;
    fwin::Alert(errorMsgText);
    failing.setValueFocus(true);
    return false;
}

bool ServerSetting::validateData(int connectionType)
{
    net::Trace(QStringLiteral("ServerSetting::validateData %1").arg(connectionType));
    // One address is enough, in either row. With both empty, type 0 passes and type 1 is refused
    // with the focus on the primary address. Both ports are checked for every type, even beside an
    // empty address.
    if (addrComp.getValueText().isEmpty() && secServerAddrComp.getValueText().isEmpty() && connectionType != 0)
        return refuse(tr("Invalid Server Address"), addrComp);
    if (!ValidPort(portComp.getValueText()))
        return refuse(tr("Invalid Primary Server Port"), portComp);
    if (!ValidPort(secServerPortComp.getValueText()))
        return refuse(tr("Invalid Secondary Server Port"), secServerPortComp);
    // Reached only when all checks pass. Clearing the position first means the next
    // onFocusChanged(true) does not reopen the last edited row; the handlers ignore the losses
    // that follow.
    fwin::SetFocusPos(0);
    for (FieldValue *f : {&addrComp, &portComp, &secServerAddrComp, &secServerPortComp})
        f->setValueFocus(false);
    setFocus(Qt::OtherFocusReason);
    keptServerAddr = addrComp.getValueText();
    keptServerPort = portComp.getValueText();
    keptSecServerAddr = secServerAddrComp.getValueText();
    keptSecServerPort = secServerPortComp.getValueText();
    return true;
}

bool ServerSetting::submitViewData()
{
    net::Trace(QStringLiteral("ServerSetting::submitViewData"));
    // The model call is made before the return so that || cannot skip it: with WiFiOpen() true the
    // values are still staged, though the result is then true whatever the model answered.
    const bool staged = net::OnAddressModel<bool>([this](auto *model) {
        return model->submitHttpServerSettings(addrComp.getValueText(), net::Number(portComp.getValueText()),
                                               secServerAddrComp.getValueText(),
                                               net::Number(secServerPortComp.getValueText()));
    });
    return net::WiFiOpen() || staged;
}

void ServerSetting::setFieldValueFromQwerty()
{
    net::Trace(QStringLiteral("ServerSetting::setFieldValueFromQwerty"));
    // Each position must use the reader that matches its open slot: addresses come from the text
    // keyboard, ports from the digit keypad.
    switch (fwin::FocusPos()) {
    case 1: net::TakeKeyboardValue(&addrComp); break;
    case 2: fwin::TakeKeypadValue(&portComp); break;
    case 3: net::TakeKeyboardValue(&secServerAddrComp); break;
    case 4: fwin::TakeKeypadValue(&secServerPortComp); break;
    default: break;
    }
}

void ServerSetting::slotOnLanguageChanged()
{
    // tr() gives the text for the language at the time of the call, so captions set in the
    // constructor have to be set again.
    addrComp.changeFieldText(tr("Primary Server Address"));
    portComp.changeFieldText(tr("Primary Server Port"));
    secServerAddrComp.changeFieldText(tr("Secondary Server Address"));
    secServerPortComp.changeFieldText(tr("Secondary Server Port"));
}

void ServerSetting::slotAddrCompOnValueFocusChanged(bool focus)
{
    // A loss is ignored, so the position survives while the keyboard or keypad holds the focus and
    // setFieldValueFromQwerty can still find the row.
    if (focus)
        fwin::SetFocusPos(1);
}

void ServerSetting::slotPortCompOnValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(2);
}

void ServerSetting::slotSecServerAddrCompOnValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(3);
}

void ServerSetting::slotSecServerPortCompOnValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(4);
}

void ServerSetting::slotAddrCompOnSigOpenQwerty()
{
    // The feature is asked for at each opening, not stored, so it follows the current state; PPPoe
    // passes a constant instead.
    net::OpenTextKeyboard(&addrComp, net::KeyboardFeature(), true, false);
}

void ServerSetting::slotPortCompOnSigOpenQwerty()
{
    net::OpenDigitKeypad(&portComp, net::KeyboardFeature());
}

void ServerSetting::slotSecServerAddrCompOnSigOpenQwerty()
{
    net::OpenTextKeyboard(&secServerAddrComp, net::KeyboardFeature(), true, false);
}

void ServerSetting::slotSecServerPortCompOnSigOpenQwerty()
{
    net::OpenDigitKeypad(&secServerPortComp, net::KeyboardFeature());
}
