#include "CallForward.h"

#include "AppMenu.h"
#include "BaseConfig.h"
#include "Button.h"
#include "CallFwd.h"
#include "CallFwdNotRegister.h"
#include "CallFwdScheduled.h"
#include "ComboBoxListModel.h"
#include "FeatureWindowKit.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "IconButton.h"
#include "IconButtonPlainBg.h"
#include "Image.h"
#include "MainWindow.h"
#include "MenuScreen.h"
#include "MouseArea.h"
#include "Phone.h"
#include "Rectangle.h"
#include "RowElement14.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QMouseEvent>

namespace {

const int kFeature = 12;
const int kScheduled = 13;
const int kNotRegistered = 4;
const int kNoKind = 5;
const int kNumberRow = 1;
const int kRowHeight = 45;
const int kTacLineHeight = 44;
const quint8 kDestVoicemail = 0;
const quint8 kDestNumber = 3;
const char kOwner[] = "CallForward";

void T(const QString &method)
{
    fwin::Trace(QStringLiteral(" CallForward::") + method);
}

CallFwd *Plain()
{
    return qobject_cast<CallFwd *>(gCallFwdDb);
}

CallFwdScheduled *Scheduled()
{
    return qobject_cast<CallFwdScheduled *>(gCallFwdScheduledDb);
}

CallFwdNotRegister *NotRegistered()
{
    return qobject_cast<CallFwdNotRegister *>(gCallFwdNotRegisterDb);
}

Phone *PhoneModel()
{
    return qobject_cast<Phone *>(gPhoneDb);
}

QString TacCode(int id)
{
    const Phone *phone = PhoneModel();
    return phone ? phone->getTacAccessCode(quint8(id)) : QString();
}

// The forward entry a tab shows: 0 the plain forward, 1-3 a schedule. An
// absent model reads as off and empty.
struct TabEntry {
    CallFwd *plain = nullptr;
    CallFwdScheduled *scheduled = nullptr;
    quint8 at = 0;

    explicit TabEntry(int tab)
    {
        if (tab == 0)
            plain = Plain();
        else
            scheduled = Scheduled(), at = quint8(tab - 1);
    }
    bool on() const
    {
        return plain ? plain->callFwdEnableFlag() : scheduled && scheduled->callFwdScheduledEnableFlag(at);
    }
    int kind() const { return plain ? plain->callFwdType() : scheduled ? scheduled->callFwdType(at) : 0; }
    int destType() const { return plain ? plain->destinationType() : scheduled ? scheduled->destinationType(at) : 0; }
    QString number() const
    {
        return plain ? plain->destinationNumber() : scheduled ? scheduled->destinationNumber(at) : QString();
    }
    QString numberOrName() const
    {
        return plain ? plain->destinationNumberOrName()
                     : scheduled ? scheduled->destinationNumberOrName(at) : QString();
    }
    int tacId() const { return plain ? plain->tacId() : scheduled ? scheduled->tacId(at) : 0; }
    bool dualRing() const { return plain ? plain->dualRing() : scheduled && scheduled->dualRing(at); }
};

// The not-registered entry of a case (0 always, 1-3 by working status).
struct NotRegEntry {
    CallFwdNotRegister *model = NotRegistered();
    quint8 at;

    explicit NotRegEntry(int c) : at(quint8(c)) {}
    bool on() const { return model && model->callFwdNotRegisterSetFlag(at); }
    int destType() const { return model ? model->destinationType(at) : 0; }
    QString number() const { return model ? model->destinationNumber(at) : QString(); }
    QString numberOrName() const { return model ? model->destinationNumberOrName(at) : QString(); }
    int tacId() const { return model ? model->tacId(at) : 0; }
};

bool DayNight(int serverType)
{
    return serverType == 3 || serverType == 4;
}

}  // namespace

CallForward::CallForward(QWidget *parent) : QWidget(parent)
{
    qDebug().noquote() << " CallForward >> Constructor";
    hide();
    fwin::FitToParent(this);
    const int w = width();
    const int h = height();

    typePage = new QWidget(this);
    typePage->setGeometry(0, 46, w, h - 46);
    tabColumn.setParent(typePage);
    tabColumn.setGeometry(0, 0, 68, typePage->height());
    const QString tabFill = QStringLiteral("#304354");
    ab = new IconButtonPlainBg(&tabColumn, fwin::Picture("cf_24x7_inactive.png"), fwin::Picture("cf_24x7_active.png"),
                               false, false, 0, 0, 68, 55, tabFill);
    whb = new IconButtonPlainBg(&tabColumn, fwin::Picture("cf_wh_inactive.png"), fwin::Picture("cf_wh_active.png"),
                                false, false, 0, 0, 68, 55, tabFill);
    bhb = new IconButtonPlainBg(&tabColumn, fwin::Picture("cf_bh_inactive.png"), fwin::Picture("cf_bh_active.png"),
                                false, false, 0, 0, 68, 55, tabFill);
    nhb = new IconButtonPlainBg(&tabColumn, fwin::Picture("cf_nh_inactive.png"), fwin::Picture("cf_nh_active.png"),
                                false, false, 0, 0, 68, 55, tabFill);
    tabSeparator = new Rectangle(tabColumn.width(), 0, 2, tabColumn.height(), QStringLiteral("#4d5c69"), typePage, 0,
                                 0, QStringLiteral("#FFFFFF"), 1.0f);
    typeList.setParent(typePage);
    typeList.setGeometry(tabSeparator->x() + tabSeparator->width(), 0, 410, typePage->height());
    RowElement14 **rows[] = {&typeAlways, &typeBusy, &typeNoreply, &typeBusyOrNoreply, &typeNR};
    for (int kind = 0; kind < 5; ++kind) {
        RowElement14 *row = new RowElement14(&typeList, kindTitle(kind), QString(), false, true);
        row->resizeGeometry(typeList.width(), kRowHeight);
        row->move(0, kind * kRowHeight);
        *rows[kind] = row;
    }

    detailPage = new QWidget(this);
    detailPage->setGeometry(0, 0, w, h);
    detailPage->hide();
    detailFields.setParent(detailPage);
    detailFields.setGeometry(0, 46, w, h - 46);
    fieldSwitch = new FieldSwitch(0, 0, tr("Forward on Voicemail"), false, &detailFields, true);
    inputField = new FieldValue(0, fieldSwitch->height(), tr("Number"), 7, 16, &detailFields, 0, QString(), false,
                                true, QString(), QString(), false);
    tacLine = new QWidget(detailPage);
    // As high as the gear picture (60 x 44), which ends at the right edge.
    tacLine->setGeometry(0, detailPage->height() - kTacLineHeight, w, kTacLineHeight);
    tacSettingsIcon = new Image(w - 60, 0, fwin::Picture("cf_settings.png"), tacLine, IMAGE_TOP_LEFT, 0, true, true,
                                true, false);
    tacPressImage = new Image(0, 0, fwin::Picture("Row_Press.png"), tacLine, IMAGE_TOP_LEFT, 0, true, true, true,
                              false);
    tacPressImage->scale(w, kTacLineHeight);
    tacPressImage->hide();
    // Up to 5 px before the gear.
    tacLabel = new TextLabel(15, tacLine->height() / 2, 12, tacText(-1), tacLine, QStringLiteral("#FFFFFF"),
                             QStringLiteral("DejaVuSansCondensed"), TEXT_LEFT_CENTER, 0, false, quint16(w - 80), 0,
                             true, 2, false, Qt::ElideRight, Qt::AlignJustify);
    mouseArea = new MouseArea(0, 0, w, kTacLineHeight, tacLine, true);

    titleButtons.setParent(this);
    dualRingButton = new IconButton(&titleButtons, fwin::Picture("cf_dual_ring_not_set.png"), QString(), QString(), 0,
                                    0, 60, 46, QString(), false, true);
    dualRingButton->hide();
    saveButton = new Button(&titleButtons, 0, 0, 90, 46, tr("Save"), QStringLiteral("#FFFFFF"));
    saveButton->hide();
    titleButtons.setGeometry(w - saveButton->width() - dualRingButton->width(), 0, 150, 46);
    dualRingButton->move(0, 0);
    saveButton->move(dualRingButton->width(), 0);
    dualRingButton->hide();
    titleButtons.move(w - dualRingButton->width(), 0);
    titleButtons.raise();

    tacListModel = new ComboBoxListModel;
    for (int i = 0; i < 3; ++i)
        tacListModel->addModelData(tr("Not Configured"), 0);

    if (CallFwd *model = Plain())
        connect(model, &CallFwd::sigCallFwdRespReceived, this, &CallForward::slotOnSigCallFwdRespReceived);
    if (CallFwdNotRegister *model = NotRegistered())
        connect(model, &CallFwdNotRegister::sigCallFwdNotRegRespReceived, this,
                &CallForward::slotOnSigCallFwdNotRegRespReceived);
    if (CallFwdScheduled *model = Scheduled())
        connect(model, &CallFwdScheduled::sigCallFwdScheduledRespReceived, this,
                &CallForward::slotOnSigCallFwdScheduledRespReceived);
    if (Phone *phone = PhoneModel())
        connect(phone, &Phone::sigTacCodeChanged, this, &CallForward::slotOnSigTacCodeChanged);
    connect(saveButton, &Button::sigRectClicked, this, &CallForward::slotSaveButtononSigClicked);
    connect(dualRingButton, &IconButton::sigRectClicked, this, &CallForward::slotDualRingButtononSigClicked);
    connect(mouseArea, &MouseArea::sigMouseClickedEvent, this, &CallForward::slotMouseAreaonClicked);
    connect(mouseArea, &MouseArea::sigMousePressAndHoldEvent, this, &CallForward::slotMouseAreaonPressAndHold);
    connect(mouseArea, &MouseArea::sigMousePressEvent, this, &CallForward::slotMouseAreaonPressed);
    connect(mouseArea, &MouseArea::sigMouseReleaseEvent, this, &CallForward::slotMouseAreaonReleased);
    connect(inputField, &FieldValue::sigValueFocusChanged, this, &CallForward::slotinputFieldOnValueFocusChanged);
    connect(inputField, &FieldValue::sigOpenQwerty, this, &CallForward::slotinputFieldOnSigOpenQwerty);
    connect(inputField, &FieldValue::sigRedirectToContact, this, &CallForward::slotinputFieldOnSigRedirectToContact);
    connect(fieldSwitch, &FieldSwitch::sigSwitchToogled, this, &CallForward::slotfieldSwitchOnToggled);
    connect(typeAlways, &RowElement14::sigRectClicked, this, &CallForward::slotTypeAlwaysonSigClicked);
    connect(typeBusy, &RowElement14::sigRectClicked, this, &CallForward::slotTypeBusyonSigClicked);
    connect(typeNoreply, &RowElement14::sigRectClicked, this, &CallForward::slotTypeNoreplyonSigClicked);
    connect(typeBusyOrNoreply, &RowElement14::sigRectClicked, this, &CallForward::slotTypeBusyOrNoreplyonSigClicked);
    connect(typeNR, &RowElement14::sigRectClicked, this, &CallForward::slotTypeNRonSigClicked);
    connect(ab, &Rectangle::sigRectClicked, this, &CallForward::slotABonSigClicked);
    connect(whb, &Rectangle::sigRectClicked, this, &CallForward::slotWHBonSigClicked);
    connect(bhb, &Rectangle::sigRectClicked, this, &CallForward::slotBHBonSigClicked);
    connect(nhb, &Rectangle::sigRectClicked, this, &CallForward::slotNHBonSigClicked);
}

CallForward::~CallForward()
{
    qDebug().noquote() << " CallForward >> Destructor";
    for (QObject *model : std::initializer_list<QObject *>{Plain(), NotRegistered(), Scheduled(), PhoneModel()})
        if (model != nullptr)
            disconnect(model, nullptr, this, nullptr);
    for (QObject *sender : std::initializer_list<QObject *>{saveButton, dualRingButton, mouseArea, inputField,
                                                            fieldSwitch, typeAlways, typeBusy, typeNoreply,
                                                            typeBusyOrNoreply, typeNR, ab, whb, bhb, nhb})
        disconnect(sender, nullptr, this, nullptr);
    delete tacListModel;
    delete saveButton;
    delete dualRingButton;
    delete mouseArea;
    delete tacLabel;
    delete tacPressImage;
    delete tacSettingsIcon;
    delete tacLine;
    delete inputField;
    delete fieldSwitch;
    detailFields.setParent(nullptr);
    delete detailPage;
    delete typeNR;
    delete typeBusyOrNoreply;
    delete typeNoreply;
    delete typeBusy;
    delete typeAlways;
    delete nhb;
    delete bhb;
    delete whb;
    delete ab;
    delete tabSeparator;
    tabColumn.setParent(nullptr);
    typeList.setParent(nullptr);
    delete typePage;
    titleButtons.setParent(nullptr);
}

IconButtonPlainBg *CallForward::tab(int index) const
{
    IconButtonPlainBg *const tabs[] = {ab, whb, bhb, nhb};
    return index >= 0 && index < 4 ? tabs[index] : nullptr;
}

RowElement14 *CallForward::typeRow(int kind) const
{
    RowElement14 *const rows[] = {typeAlways, typeBusy, typeNoreply, typeBusyOrNoreply, typeNR};
    return kind >= 0 && kind < 5 ? rows[kind] : nullptr;
}

QString CallForward::kindTitle(int kind) const
{
    switch (kind) {
    case 0: return tr("Always");
    case 1: return tr("When busy");
    case 2: return tr("When no-reply");
    case 3: return tr("When busy or no-reply");
    case 4: return tr("When not registered");
    default: return QString();
    }
}

QString CallForward::tacText(int index) const
{
    const quint8 id = quint8(tacListModel != nullptr ? tacListModel->getPortType(index) : -1);
    return tr("Forwarded External Number will use Trunk Access Code ") + TacCode(id) + tr(". Tap here to change.");
}

// --- Tabs and pages ---

void CallForward::setServerType(int type)
{
    T(QStringLiteral("setServerType >> %1").arg(type));
    if (type == serverType)
        return;
    serverType = type;
    if (DayNight(type)) {
        whb->changeSourceImages(fwin::Picture("cf_day_inactive.png"), fwin::Picture("cf_day_active.png"));
        nhb->changeSourceImages(fwin::Picture("cf_night_inactive.png"), fwin::Picture("cf_night_active.png"));
        ab->resizeGeometry(0, 0, 68, 74);
        whb->resizeGeometry(0, 76, 68, 74);
        bhb->hide();
        nhb->resizeGeometry(0, 152, 68, 74);
    } else {
        whb->changeSourceImages(fwin::Picture("cf_wh_inactive.png"), fwin::Picture("cf_wh_active.png"));
        nhb->changeSourceImages(fwin::Picture("cf_nh_inactive.png"), fwin::Picture("cf_nh_active.png"));
        ab->resizeGeometry(0, 0, 68, 55);
        whb->resizeGeometry(0, 57, 68, 55);
        bhb->show();
        bhb->resizeGeometry(0, 114, 68, 55);
        nhb->resizeGeometry(0, 171, 68, 55);
    }
}

void CallForward::setCurrentTab(int tabIndex)
{
    T(QStringLiteral("setCurrentTab >> %1").arg(tabIndex));
    if (tabIndex == currentTab)
        return;
    currentTab = tabIndex;
    for (int i = 0; i < 4; ++i)
        tab(i)->setTabSelected(i == tabIndex);
    updateCallForwadData();
}

void CallForward::tabClicked(int tabIndex)
{
    tab(tabIndex)->setTabSelected(true);
    setCurrentTab(tabIndex);
}

void CallForward::slotABonSigClicked()
{
    tabClicked(0);
}

void CallForward::slotWHBonSigClicked()
{
    tabClicked(1);
}

void CallForward::slotBHBonSigClicked()
{
    tabClicked(2);
}

void CallForward::slotNHBonSigClicked()
{
    tabClicked(3);
}

void CallForward::changeVisibility(bool visible)
{
    T(QStringLiteral("changeVisibility >> %1").arg(fwin::Bool(visible)));
    if (visible == isVisible())
        return;
    const Phone *phone = PhoneModel();
    setServerType(phone ? phone->serverType() : 0);
    if (!visible) {
        callFwdChangeVisibility(false);
        hide();
        fwin::SetTitleWidth(480);
        // A pick from Contacts comes back to the tab in use.
        if (fidOfRedirectedContact != kFeature)
            setCurrentTab(0);
        return;
    }
    show();
    if (fidOfRedirectedContact != kFeature) {
        fwin::SetTitle(tr("Forward"));
        callFwdChangeVisibility(false);
        setCurrentTab(0);
        const bool tabs = (gAppMenuDb != nullptr && gAppMenuDb->getsetEnableFlag(kScheduled))
                          || fwin::CosEnabled(kScheduled);
        tabColumn.setVisible(tabs);
        tabSeparator->setVisible(tabs);
        typePage->show();
        if (tabs)
            typeList.setGeometry(tabSeparator->x() + tabSeparator->width(), 0, 410, typePage->height());
        else
            typeList.setGeometry(0, 0, 480, typePage->height());
        for (int kind = 0; kind < 5; ++kind)
            typeRow(kind)->resizeGeometry(typeList.width(), kRowHeight);
        updateCallForwadData();
        adjustTitleBarWidth();
        return;
    }
    callFwdChangeVisibility(true);
    fidOfRedirectedContact = 200;
    typeFilterInContact = 2;
    if (!passContactToFeature.isEmpty())
        inputField->changevalueText(passContactToFeature);
    passContactToFeature.clear();
    if (callFwdType != kNoKind)
        fwin::SetTitle(kindTitle(callFwdType));
    fieldSwitch->changeSwitchOnState(false);
    inputField->setValueFocus(true);
}

void CallForward::callFwdChangeVisibility(bool show)
{
    T(QStringLiteral("callFwdChangeVisibility >> %1").arg(fwin::Bool(show)));
    if (show == detailPage->isVisible())
        return;
    detailPage->setVisible(show);
    saveButton->setVisible(show);
    if (show) {
        if (fidOfRedirectedContact != kFeature)
            loadValuesFromDb();
        titleButtons.move(width() - titleButtons.width(), 0);
        tacLine->setVisible(tacListModel->rowCount() > 0);
    } else {
        titleButtons.move(width() - dualRingButton->width(), 0);
        inputField->setValueFocus(false);
    }
    adjustTitleBarWidth();
}

void CallForward::adjustTitleBarWidth()
{
    int used = 0;
    if (detailPage->isVisible())
        used = isDualRingVisible ? titleButtons.width() : saveButton->width();
    else if (isDualRingVisible)
        used = dualRingButton->width();
    fwin::SetTitleWidth(width() - used);
}

void CallForward::setDualRingButtonVisible(bool visible)
{
    isDualRingVisible = visible;
    dualRingButton->setVisible(visible);
    adjustTitleBarWidth();
}

void CallForward::resetDetailFields()
{
    fieldSwitch->changeSwitchOnState(true);
    inputField->changevalueText(QString());
    inputField->setValueFocus(false);
    fwin::SetFocusPos(0);
}

void CallForward::changeFocus(bool focus)
{
    T(QStringLiteral("changeFocus >> %1").arg(fwin::Bool(focus)));
    if (!focus || fwin::KeypadTakesFocus())
        return;
    if (!detailPage->isVisible())
        setFocus(Qt::OtherFocusReason);
    else if (fwin::FocusPos() == kNumberRow || !fieldSwitch->getSwitchOnState())
        inputField->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

int CallForward::procBackClicked()
{
    T(QStringLiteral("procBackClicked"));
    if (isTacListOpen) {
        isTacListOpen = false;
        if (!fieldSwitch->getSwitchOnState())
            inputField->setValueFocus(true);
        return fwin::HANDLE_LOCALLY;
    }
    if (!detailPage->isVisible())
        return fwin::NOT_HANDLE_LOCALLY;
    callFwdChangeVisibility(false);
    typePage->show();
    adjustTitleBarWidth();
    updateCallForwadData();
    return fwin::HANDLE_LOCALLY;
}

void CallForward::slotOnLanguageChanged()
{
    tacLabel->changeText(tacText(selectedIndex));
    for (int kind = 0; kind < 5; ++kind)
        typeRow(kind)->mainLabel()->changeText(kindTitle(kind));
    fieldSwitch->changeFieldText(tr("Forward on Voicemail"));
    inputField->changeFieldText(tr("Number"));
    saveButton->changeButtonText(tr("Save"));
}

// --- The rows from the models ---

void CallForward::updateCallForwadData()
{
    T(QStringLiteral("updateCallForwadData >> tab :%1").arg(currentTab));
    for (int kind = 0; kind < 5; ++kind) {
        typeRow(kind)->changeSetFlag(false);
        typeRow(kind)->secondLabel()->changeText(QString());
    }
    if (!detailPage->isVisible())
        setDualRingButtonVisible(false);
    const auto destination = [this](const auto &entry) {
        if (entry.destType() == 0)
            return tr("to Voicemail");
        return tr("to ") + entry.numberOrName();
    };
    if (currentTab >= 0 && currentTab <= 3) {
        const TabEntry entry(currentTab);
        if (entry.on()) {
            const int kind = entry.kind();
            if (kind >= 0 && kind <= 3) {
                typeRow(kind)->changeSetFlag(true);
                typeRow(kind)->secondLabel()->changeText(destination(entry));
            }
            setDualRingFlag(entry.dualRing());
            setDualRingButtonVisible(true);
        }
        const NotRegEntry notReg(currentTab);
        if (notReg.on()) {
            typeNR->changeSetFlag(true);
            typeNR->secondLabel()->changeText(destination(notReg));
        }
    }
    if (!detailPage->isVisible() && isVisible()) {
        const bool dayNight = DayNight(serverType);
        switch (currentTab) {
        case 0: fwin::SetTitle(tr("Forward")); break;
        case 1: fwin::SetTitle(dayNight ? tr("Forward - Day Time") : tr("Forward - Working hours")); break;
        case 2: fwin::SetTitle(tr("Forward - Break hours")); break;
        case 3: fwin::SetTitle(dayNight ? tr("Forward - Night/Break Time") : tr("Forward - Non-working hours")); break;
        default: break;
        }
    }
    const auto tabOn = [](int tab) { return TabEntry(tab).on() || NotRegEntry(tab).on(); };
    ab->setIsSetFlag(tabOn(0));
    whb->setIsSetFlag(tabOn(1));
    bhb->setIsSetFlag(tabOn(2));
    nhb->setIsSetFlag(tabOn(3));
}

void CallForward::setDualRingFlag(bool flag)
{
    if (flag == dualRingFlag)
        return;
    dualRingFlag = flag;
    dualRingButton->changeSourceImage(fwin::Picture(flag ? "cf_dual_ring_set.png" : "cf_dual_ring_not_set.png"));
}

void CallForward::loadDestination(int destType, const QString &number, int tacId)
{
    if (destType != 0) {
        fieldSwitch->changeSwitchOnState(false);
        inputField->changevalueText(number);
        inputField->setValueFocus(true);
    } else {
        resetDetailFields();
    }
    loadSelectedIndex(tacId);
}

void CallForward::loadValuesFromDb()
{
    T(QStringLiteral("loadValuesFromDb >> tab :%1 type :%2").arg(currentTab).arg(callFwdType));
    if (currentTab < 0 || currentTab > 3)
        return;
    if (callFwdType == kNotRegistered) {
        const NotRegEntry entry(currentTab);
        loadDestination(entry.destType(), entry.number(), entry.tacId());
        return;
    }
    const TabEntry entry(currentTab);
    loadDestination(entry.destType(), entry.number(), entry.tacId());
    setDualRingFlag(entry.dualRing());
}

// --- Type rows ---

void CallForward::typeClicked(int kind)
{
    const bool isSet = typeRow(kind)->getSetFlag();
    callFwdType = kind;
    procCallFwdType(isSet);
}

void CallForward::slotTypeAlwaysonSigClicked()
{
    typeClicked(0);
}

void CallForward::slotTypeBusyonSigClicked()
{
    typeClicked(1);
}

void CallForward::slotTypeNoreplyonSigClicked()
{
    typeClicked(2);
}

void CallForward::slotTypeBusyOrNoreplyonSigClicked()
{
    typeClicked(3);
}

void CallForward::slotTypeNRonSigClicked()
{
    typeClicked(kNotRegistered);
    if (typeNR->getSetFlag())
        callFwdType = kNoKind;
}

void CallForward::procCallFwdType(bool isSet)
{
    T(QStringLiteral("procCallFwdType >> isSet :%1 type :%2").arg(fwin::Bool(isSet)).arg(callFwdType));
    if (isSet) {
        if (!fwin::RequestGate(0))
            return;
        bool sent = false;
        if (callFwdType == kNotRegistered) {
            CallFwdNotRegister *model = NotRegistered();
            sent = model && model->submitViewData(quint8(currentTab));
        } else if (currentTab == 0) {
            CallFwd *model = Plain();
            sent = model && model->submitViewData();
        } else if (currentTab >= 1 && currentTab <= 3) {
            CallFwdScheduled *model = Scheduled();
            sent = model && model->submitViewData(quint8(currentTab - 1));
        }
        if (sent)
            fwin::MarkProcessing(kFeature);
        else
            fwin::Toast(uiMsgCantServe);
        return;
    }
    const QString title = kindTitle(callFwdType);
    if (!title.isEmpty())
        fwin::SetTitle(title);
    setDualRingButtonVisible(callFwdType != kNotRegistered);
    typePage->hide();
    callFwdChangeVisibility(true);
}

// --- Detail page ---

void CallForward::slotfieldSwitchOnToggled()
{
    if (fieldSwitch->getSwitchOnState()) {
        inputField->setValueFocus(false);
        inputField->changeEnable(false);
        detailPage->setFocus(Qt::OtherFocusReason);
        fwin::SetFocusPos(0);
    } else {
        inputField->changeEnable(true);
        inputField->setValueFocus(true);
    }
}

void CallForward::slotinputFieldOnValueFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kNumberRow);
}

void CallForward::slotinputFieldOnSigOpenQwerty()
{
    T(QStringLiteral("slotinputFieldOnSigOpenQwerty"));
    fwin::KeypadSetup keypad = fwin::KeypadFor(inputField, kFeature, 7);
    keypad.star = 1;
    keypad.hash = 1;
    keypad.plus = 1;
    fwin::OpenKeypad(keypad);
}

void CallForward::setFieldValueFromQwerty()
{
    T(QStringLiteral("setFieldValueFromQwerty"));
    if (fwin::FocusPos() == kNumberRow)
        fwin::TakeKeypadValue(inputField);
}

void CallForward::initializeRedirection()
{
    passContactToFeature.clear();
    typeFilterInContact = 2;
    fidOfRedirectedContact = quint8(fwin::OpenedFeature());
}

void CallForward::slotinputFieldOnSigRedirectToContact()
{
    T(QStringLiteral("slotinputFieldOnSigRedirectToContact"));
    initializeRedirection();
    emit sigRedirectToContact();
}

// --- Trunk access codes ---

void CallForward::slotOnSigTacCodeChanged()
{
    T(QStringLiteral("slotOnSigTacCodeChanged"));
    // The chosen code is found again by its id after the rebuild.
    const bool chosen = selectedIndex >= 0 && selectedIndex < tacListModel->rowCount();
    const int chosenId = chosen ? tacListModel->getPortType(selectedIndex) : -1;
    tacListModel->clearModel();
    for (int id = 1; id <= 6; ++id) {
        const QString code = TacCode(id);
        if (code.isEmpty()) {
            DebugMsg(QStringLiteral("blank tac received on TACId :%1").arg(id));
            continue;
        }
        tacListModel->addModelData(code, id);
    }
    tacListModel->refresh();
    tacLine->setVisible(tacListModel->rowCount() > 0);
    if (chosen)
        loadSelectedIndex(chosenId);
}

void CallForward::slotMouseAreaonPressed(QMouseEvent *)
{
    tacPressImage->show();
}

void CallForward::slotMouseAreaonReleased(QMouseEvent *)
{
    tacPressImage->hide();
}

void CallForward::slotMouseAreaonClicked(QMouseEvent *)
{
    tacPressImage->hide();
    procCallFwdTacClickEvent();
}

void CallForward::slotMouseAreaonPressAndHold(QMouseEvent *)
{
    tacPressImage->hide();
    procCallFwdTacClickEvent();
}

void CallForward::procCallFwdTacClickEvent()
{
    isTacListOpen = true;
    fwin::OpenDropDown(tr("Trunk Access Code"), tacListModel, selectedIndex, kOwner);
    fwin::SetFocusPos(0);
}

void CallForward::setSelectedIndex(int index)
{
    T(QStringLiteral("setSelectedIndex >> %1").arg(index));
    selectedIndex = index;
    tacLabel->changeText(tacText(index));
}

void CallForward::loadSelectedIndex(int tacIndex)
{
    if (tacListModel->rowCount() == 0) {
        setSelectedIndex(-1);
        return;
    }
    int row = 0;
    for (int r = 0; r < tacListModel->rowCount(); ++r)
        if (tacListModel->getPortType(r) == tacIndex) {
            row = r;
            break;
        }
    setSelectedIndex(row);
}

// --- Save ---

bool CallForward::validateViewData()
{
    if (fieldSwitch->getSwitchOnState())
        return true;
    if (inputField->getValueText().isEmpty()) {
        fwin::Alert(tr("Invalid Number"));
        return false;
    }
    return true;
}

void CallForward::slotSaveButtononSigClicked()
{
    T(QStringLiteral("slotSaveButtononSigClicked"));
    if (!validateViewData()) {
        changeFocus(true);
        return;
    }
    fwin::SetFocusPos(0);
    procSaveButtonClicked();
}

void CallForward::procSaveButtonClicked()
{
    inputField->setValueFocus(false);
    fwin::SetFocusPos(0);
    detailPage->clearFocus();
    callFwdChangeVisibility(false);
    setFocus(Qt::OtherFocusReason);
    typePage->show();
    adjustTitleBarWidth();
    emit sigSaveClicked();
}

bool CallForward::submitViewData()
{
    QString destNumber;
    quint8 tacId = 0;
    quint8 destType = kDestVoicemail;
    if (!fieldSwitch->getSwitchOnState()) {
        destNumber = inputField->getValueText();
        // Never an id outside 1-6, whatever a rebuilt list left behind.
        const int port = tacListModel->getPortType(selectedIndex);
        tacId = (selectedIndex >= 0 && selectedIndex <= 5 && port >= 1 && port <= 6) ? quint8(port) : 1;
        destType = kDestNumber;
    }
    T(QStringLiteral("submitViewData >> tab :%1 type :%2 destType :%3 tacId :%4")
          .arg(currentTab)
          .arg(callFwdType)
          .arg(destType)
          .arg(tacId));
    bool sent = false;
    if (currentTab >= 0 && currentTab <= 3) {
        if (callFwdType == kNotRegistered) {
            CallFwdNotRegister *model = NotRegistered();
            sent = model && model->submitViewData(quint8(currentTab), tacId, destType, destNumber);
        } else if (currentTab == 0) {
            CallFwd *model = Plain();
            sent = model && model->submitViewData(quint8(callFwdType), destType, tacId, destNumber, dualRingFlag);
        } else {
            CallFwdScheduled *model = Scheduled();
            sent = model && model->submitViewData(quint8(currentTab - 1), quint8(callFwdType), destType, tacId,
                                                  destNumber, dualRingFlag);
        }
    }
    if (!sent)
        return false;
    fwin::MarkProcessing(kFeature);
    updateCallForwadData();
    return true;
}

// --- Dual ring ---

void CallForward::slotDualRingButtononSigClicked()
{
    T(QStringLiteral("slotDualRingButtononSigClicked"));
    if (detailPage->isVisible()) {
        setDualRingFlag(!dualRingFlag);
        changeFocus(true);
        return;
    }
    submitDualRingData();
}

void CallForward::submitDualRingData()
{
    if (!fwin::RequestGate(0))
        return;
    bool sent = false;
    if (currentTab == 0) {
        CallFwd *model = Plain();
        sent = model && model->submitDualRingViewData();
    } else if (currentTab >= 1 && currentTab <= 3) {
        CallFwdScheduled *model = Scheduled();
        sent = model && model->submitDualRingViewData(quint8(currentTab - 1));
    }
    if (sent)
        fwin::MarkProcessing(kFeature);
    else
        fwin::Toast(uiMsgCantServe);
}

// --- Answers ---

void CallForward::procResponseRecieved()
{
    if (fwin::OpenedFeature() == kFeature)
        updateCallForwadData();
    if (MenuScreen *host = qobject_cast<MenuScreen *>(gMenuScreen))
        host->ChangeBlockingFeature(200);
}

void CallForward::slotOnSigCallFwdRespReceived()
{
    procResponseRecieved();
}

void CallForward::slotOnSigCallFwdNotRegRespReceived()
{
    procResponseRecieved();
}

void CallForward::slotOnSigCallFwdScheduledRespReceived()
{
    procResponseRecieved();
}
