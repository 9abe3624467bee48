/*
 * Shows and edits call forwarding on two pages: a list of five forwarding kinds, split by tabs
 * when scheduled forwarding is enabled, and a detail page with a voicemail switch, a number and a
 * trunk access code line. changeVisibility opens the list page afresh, or goes straight back to
 * the detail page after a pick in Contacts. currentTab and callFwdType hold the selection, and a
 * tab change refreshes the list through updateCallForwadData. The title buttons are shared by both
 * pages, so page changes and dual-ring changes end in adjustTitleBarWidth. Replies from the
 * forwarding models and the phone arrive through slots.
 */
#include "CallForward.h"

#include "AppMenu.h"
#include "Button.h"
#include "CallForwardParts.h"
#include "ComboBoxListModel.h"
#include "FeatureWindowKit.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "IconButton.h"
#include "IconButtonPlainBg.h"
#include "Image.h"
#include "MainWindow.h"
#include "MouseArea.h"
#include "Rectangle.h"
#include "RowElement14.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QMouseEvent>

using namespace callfwd;

namespace {

// Feature whose set or permission flag decides in changeVisibility whether the tabs are shown.
const int kScheduled = 13;
const int kRowHeight = 45;
const int kTacLineHeight = 44;

}  // namespace

CallForward::CallForward(QWidget *parent) : FeatureWindowBase(parent)
{
    qDebug().noquote() << " CallForward >> Constructor";
    // A child hidden explicitly stays hidden when Qt shows its parent, so the window appears only
    // through changeVisibility.
    hide();
    fwin::FitToParent(this);
    const int w = width();
    const int h = height();

    typePage = new QWidget(this);
    typePage->setGeometry(0, 46, w, h - 46);
    tabColumn.setParent(typePage);
    tabColumn.setGeometry(0, 0, 68, typePage->height());
    const QString tabFill = QStringLiteral("#304354");
    // The four tabs start on top of one another at y 0; setServerType spreads them down the
    // column.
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
    // The list starts at 68 + 2 = 70 and is 410 wide, which ends it at 480.
    typeList.setGeometry(tabSeparator->x() + tabSeparator->width(), 0, 410, typePage->height());
    // Pointers to the fields let one loop fill them. The order is the kind number used by
    // kindTitle and typeRow, so the three must be changed together; kind 3, for example, lands at
    // y 135.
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
    // Created last on the line, so it lies above the gear, the pressed picture and the label and
    // receives the mouse for the whole width.
    mouseArea = new MouseArea(0, 0, w, kTacLineHeight, tacLine, true);

    titleButtons.setParent(this);
    dualRingButton = new IconButton(&titleButtons, fwin::Picture("cf_dual_ring_not_set.png"), QString(), QString(), 0,
                                    0, 60, 46, QString(), false, true);
    dualRingButton->hide();
    saveButton = new Button(&titleButtons, 0, 0, 90, 46, tr("Save"), QStringLiteral("#FFFFFF"));
    saveButton->hide();
    // Room for both buttons, 60 + 90 px. While the detail page is closed the strip is moved so
    // that just the first 60 px lie inside the window.
    titleButtons.setGeometry(w - saveButton->width() - dualRingButton->width(), 0, 150, 46);
    dualRingButton->move(0, 0);
    saveButton->move(dualRingButton->width(), 0);
    dualRingButton->hide();
    titleButtons.move(w - dualRingButton->width(), 0);
    // The detail page also covers the title strip, so the buttons have to stay above it to be seen
    // and pressed.
    titleButtons.raise();

    tacListModel = new ComboBoxListModel;
    for (int i = 0; i < 3; ++i)
        tacListModel->addModelData(tr("Not Configured"), 0);

    // The models are optional; a missing one simply gets no connection, and the destructor makes
    // the same check.
    if (CallFwd *model = gCallFwdDb)
        connect(model, &CallFwd::sigCallFwdRespReceived, this, &CallForward::slotOnSigCallFwdRespReceived);
    if (CallFwdNotRegister *model = gCallFwdNotRegisterDb)
        connect(model, &CallFwdNotRegister::sigCallFwdNotRegRespReceived, this,
                &CallForward::slotOnSigCallFwdNotRegRespReceived);
    if (CallFwdScheduled *model = gCallFwdScheduledDb)
        connect(model, &CallFwdScheduled::sigCallFwdScheduledRespReceived, this,
                &CallForward::slotOnSigCallFwdScheduledRespReceived);
    if (Phone *phone = gPhoneDb)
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
    // The models are not owned here. Qt would drop the connections by itself, but only in the
    // QObject destructor, when the members used by the slots are already gone.
    for (QObject *model : std::initializer_list<QObject *>{gCallFwdDb, gCallFwdNotRegisterDb, gCallFwdScheduledDb, gPhoneDb})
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
    // detailFields is a member, not a heap object. If it were still a child, deleting detailPage
    // would delete it too, and its own destruction later would be a second one.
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
    // Detached for the same reason before typePage goes; their heap children have been deleted
    // above.
    tabColumn.setParent(nullptr);
    typeList.setParent(nullptr);
    delete typePage;
    titleButtons.setParent(nullptr);
}

// Tab numbers are those passed by the click slots. An index outside 0 to 3 gives null, which
// setCurrentTab and tabClicked do not test for in the tab they mark.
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

// Translated on each call, so slotOnLanguageChanged gets the new language just by asking again. An
// unknown kind gives an empty title.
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
    // Copes with a missing model because the constructor asks for this text before it creates one;
    // -1 then becomes 255 as a quint8.
    const quint8 id = quint8(tacListModel != nullptr ? tacListModel->getPortType(index) : -1);
    return tr("Forwarded External Number will use Trunk Access Code ") + TacCode(id) + tr(". Tap here to change.");
}

// --- Tabs and pages ---

void CallForward::setServerType(int type)
{
    T(QStringLiteral("setServerType >> %1").arg(type));
    // Called on each change of visibility, so the pictures and positions are redone only if the
    // type differs.
    if (type == serverType)
        return;
    serverType = type;
    if (DayNight(type)) {
        whb->changeSourceImages(fwin::Picture("cf_day_inactive.png"), fwin::Picture("cf_day_active.png"));
        nhb->changeSourceImages(fwin::Picture("cf_night_inactive.png"), fwin::Picture("cf_night_active.png"));
        // Three tabs of 74 px with gaps of 2 px start at 0, 76 and 152 and end at 226. The third
        // button is hidden but keeps its index, so the last tab is still number 3.
        ab->resizeGeometry(0, 0, 68, 74);
        whb->resizeGeometry(0, 76, 68, 74);
        bhb->hide();
        nhb->resizeGeometry(0, 152, 68, 74);
    } else {
        whb->changeSourceImages(fwin::Picture("cf_wh_inactive.png"), fwin::Picture("cf_wh_active.png"));
        nhb->changeSourceImages(fwin::Picture("cf_nh_inactive.png"), fwin::Picture("cf_nh_active.png"));
        // Four tabs of 55 px with the same gaps start at 0, 57, 114 and 171, which also ends at
        // 226.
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
    // Choosing the current tab again does not refresh the list; changeVisibility makes up for that
    // with a call of its own.
    if (tabIndex == currentTab)
        return;
    currentTab = tabIndex;
    for (int i = 0; i < 4; ++i)
        tab(i)->setTabSelected(i == tabIndex);
    updateCallForwadData();
}

void CallForward::tabClicked(int tabIndex)
{
    // Marked here first because setCurrentTab returns early for the tab already in use and would
    // leave the tapped button's state untouched.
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
    const Phone *phone = gPhoneDb;
    setServerType(phone ? phone->serverType() : 0);
    if (!visible) {
        // Has to come before hide(): a child of a hidden window counts as invisible, so the call
        // would return early and leave the detail page set to show at the next opening.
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
        // Either flag is enough to show the tabs. Without them the list moves to x 0 and takes the
        // full 480 px.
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
        // Needed although setCurrentTab(0) was called, since that does nothing if tab 0 was
        // already current and the rows could then show old data.
        updateCallForwadData();
        adjustTitleBarWidth();
        return;
    }
    // The pending mark is still set during this call, which keeps callFwdChangeVisibility from
    // reloading the stored values over what the user had entered. It may be cleared only
    // afterwards.
    callFwdChangeVisibility(true);
    fidOfRedirectedContact = 200;
    typeFilterInContact = 2;
    if (!passContactToFeature.isEmpty())
        inputField->changevalueText(passContactToFeature);
    passContactToFeature.clear();
    if (callFwdType != kNoKind)
        fwin::SetTitle(kindTitle(callFwdType));
    // A number from Contacts excludes forwarding to voicemail, so the switch goes off and the
    // number field gets the focus.
    fieldSwitch->changeSwitchOnState(false);
    inputField->setValueFocus(true);
}

void CallForward::callFwdChangeVisibility(bool show)
{
    T(QStringLiteral("callFwdChangeVisibility >> %1").arg(fwin::Bool(show)));
    // isVisible() also depends on the window itself, so opening has to follow show() and closing
    // has to precede hide().
    if (show == detailPage->isVisible())
        return;
    detailPage->setVisible(show);
    saveButton->setVisible(show);
    if (show) {
        if (fidOfRedirectedContact != kFeature)
            loadValuesFromDb();
        // With a 480 px window the strip moves to 330, showing both places; on closing it goes to
        // 420, where only the dual-ring button fits.
        titleButtons.move(width() - titleButtons.width(), 0);
        // The trunk access code line makes sense only if there are codes to choose from.
        tacLine->setVisible(tacListModel->rowCount() > 0);
    } else {
        titleButtons.move(width() - dualRingButton->width(), 0);
        inputField->setValueFocus(false);
    }
    adjustTitleBarWidth();
}

// Gives the title what the buttons leave. In a 480 px window that is 330 with Save and dual ring,
// 390 with Save alone, 420 with dual ring alone on the list page, and 480 with neither.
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
    // Stored before adjustTitleBarWidth, which reads it. The button's own isVisible() would not
    // do, as it is false while the window is hidden.
    isDualRingVisible = visible;
    dualRingButton->setVisible(visible);
    adjustTitleBarWidth();
}

// Switch on and position 0 belong together: changeFocus then gives the focus to the window and not
// to the emptied number field.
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
    // On the detail page the number field gets the focus if its row is current or the voicemail
    // switch is off, because a number is then what is needed.
    if (!detailPage->isVisible())
        setFocus(Qt::OtherFocusReason);
    else if (fwin::FocusPos() == kNumberRow || !fieldSwitch->getSwitchOnState())
        inputField->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

// Goes back one layer at a time: first the trunk access code list, then the detail page, and from
// the list of kinds the key is left to the caller.
int CallForward::procBackClicked()
{
    T(QStringLiteral("procBackClicked"));
    if (isTacListOpen) {
        isTacListOpen = false;
        // With the switch off the user was entering a number, so the field gets the focus back.
        if (!fieldSwitch->getSwitchOnState())
            inputField->setValueFocus(true);
        return fwin::HANDLE_LOCALLY;
    }
    if (!detailPage->isVisible())
        return fwin::NOT_HANDLE_LOCALLY;
    callFwdChangeVisibility(false);
    typePage->show();
    adjustTitleBarWidth();
    // The detail page may have changed the settings, so the rows are refreshed on return.
    updateCallForwadData();
    return fwin::HANDLE_LOCALLY;
}

// Fetches again the texts that were translated when the widgets were built, since they do not
// follow a language change by themselves. The tabs show pictures and need nothing.
void CallForward::slotOnLanguageChanged()
{
    tacLabel->changeText(tacText(selectedIndex));
    for (int kind = 0; kind < 5; ++kind)
        typeRow(kind)->mainLabel()->changeText(kindTitle(kind));
    fieldSwitch->changeFieldText(tr("Forward on Voicemail"));
    inputField->changeFieldText(tr("Number"));
    saveButton->changeButtonText(tr("Save"));
}
