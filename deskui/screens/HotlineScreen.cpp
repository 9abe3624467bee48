/*
 * Edits the hotline settings in four rows (type, number, access code, timer) and hands them to
 * gHotlineDb when submitViewData is called. Showing the window reloads the rows from the model,
 * except on the way back from the contacts, when just the number may change. The type decides
 * which rows are enabled and which are checked on saving. Both drop-downs borrow one shared
 * ComboBoxList, so openedComboList records which of them the next pick belongs to. The focus
 * position kept through fwin decides which row takes the keypad's value. Save itself validates and
 * emits sigSaveClicked; it writes nothing.
 */
#include "HotlineScreen.h"

#include "BaseConfig.h"
#include "Button.h"
#include "ComboBoxList.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "Hotline.h"
#include "MainWindow.h"
#include "Phone.h"
#include "TextLabel.h"
#include "TextLookup.h"
#include "UiConstants.h"

#include <QDebug>

namespace {

const int kFeature = 16;
// Focus positions passed to fwin::SetFocusPos, not values of openedComboList: the open type list
// is position 1 here but list 0 there.
const int kTypeListOpen = 1;
const int kNumberRow = 3;
const int kTimerRow = 4;

// The values double as rows of hotlineTypeModel and as the type sent to the model, so they must
// stay in step with the order in fillTypes. A type of -1 means none is chosen.
enum HotlineType_e { kExtension = 0, kTrunkAccessCode = 1, kExternalNumber = 2 };

void T(const QString &method)
{
    fwin::Trace(QStringLiteral(" HotlineScreen::") + method);
}

// Gives null when the global list is unset or of another class, so each caller checks the result
// before using it.
ComboBoxList *SharedList()
{
    return qobject_cast<ComboBoxList *>(gComboBoxList);
}

}  // namespace

HotlineScreen::HotlineScreen(QWidget *parent) : FeatureWindowBase(parent)
{
    qDebug().noquote() << " HotlineScreen >> Constructor";
    setVisible(false);
    fwin::FitToParent(this);
    saveButton = new Button(this, width() - 90, 0, 90, 46, tr("Save"), QStringLiteral("#FFFFFF"));
    contentRect = new QWidget(this);
    contentRect->setGeometry(0, 46, width(), height() - 46);
    hotlineTypeComp = new FieldComboIndicator(0, 0, QStringLiteral("Hotline"), tr("Hotline on"), tr("Default"), true,
                                              true, contentRect, -1, false);
    numberComp = new FieldValue(0, 50, tr("Number"), 7, 16, contentRect, 0, QString(), false, true, QString(),
                                QString(), false);
    tacComp = new FieldComboIndicator(0, 100, QString(), tr("Trunk Access Code"), QString(), true, false, contentRect,
                                      -1, false);
    timerComp = new FieldValue(0, 150, tr("Hotline Timer"), 5, 3, contentRect, 0, QString(), false, false,
                               tr("(sec)"), QString(), false);
    // Both models are filled before the signals are connected, so a click already finds its list
    // ready.
    fillTypes();
    // The codes as the phone record holds them now: a later re-read
    // rebuilds them.
    slotOnSigTacCodeChanged();

    if (Phone *phone = gPhoneDb)
        connect(phone, &Phone::sigTacCodeChanged, this, &HotlineScreen::slotOnSigTacCodeChanged);
    connect(timerComp, &FieldValue::sigOpenQwerty, this, &HotlineScreen::slotTimerCompOnSigOpenQwerty);
    connect(timerComp, &FieldValue::sigValueFocusChanged, this, &HotlineScreen::slotTimerCompOnFocusChanged);
    connect(tacComp, &FieldComboIndicator::sigClicked, this, &HotlineScreen::slotTacCompTypeOnSigClicked);
    connect(numberComp, &FieldValue::sigOpenQwerty, this, &HotlineScreen::slotNumberCompOnSigOpenQwerty);
    connect(numberComp, &FieldValue::sigRedirectToContact, this, &HotlineScreen::slotNumberCompOnSigRedirectToContact);
    connect(numberComp, &FieldValue::sigValueFocusChanged, this, &HotlineScreen::slotNumberCompOnFocusChanged);
    connect(hotlineTypeComp, &FieldComboIndicator::sigClicked, this, &HotlineScreen::slotHotlineTypeOnSigClicked);
    connect(saveButton, &Button::sigRectClicked, this, &HotlineScreen::slotSaveButtonOnSigClicked);
}

HotlineScreen::~HotlineScreen()
{
    qDebug().noquote() << " HotlineScreen >> Destructor";
    // Cut the signals first, so that nothing emitted while the rows are being deleted runs a slot
    // on this half-destroyed screen.
    if (gPhoneDb != nullptr)
        disconnect(gPhoneDb, nullptr, this, nullptr);
    for (QObject *sender : {static_cast<QObject *>(timerComp), static_cast<QObject *>(tacComp),
                            static_cast<QObject *>(numberComp), static_cast<QObject *>(hotlineTypeComp),
                            static_cast<QObject *>(saveButton)})
        disconnect(sender, nullptr, this, nullptr);
    delete saveButton;
    // The rows go before contentRect because they were built with it as parent. A QWidget deletes
    // its children, so the other order would leave these pointers dangling and delete the rows
    // twice.
    delete hotlineTypeComp;
    delete numberComp;
    delete tacComp;
    delete timerComp;
    delete contentRect;
}

void HotlineScreen::fillTypes()
{
    // Cleared first because a language change runs this again. The order of the three entries is
    // the numeric order of HotlineType_e.
    hotlineTypeModel.clearModel();
    hotlineTypeModel.addModelData(tr("Extension"), QString());
    hotlineTypeModel.addModelData(tr("Trunk Access Code"), QString());
    hotlineTypeModel.addModelData(tr("External Number"), QString());
    hotlineTypeModel.refresh();
}

// --- Rules ---

void HotlineScreen::setHltSelectedIndex(int type)
{
    // Applies a type to the rows. An extension takes up to 6 digits and no access code, a trunk
    // access code takes no number, and an external number leaves both rows enabled.
    hltSelectedIndex = type;
    const bool codes = tacModel.rowCount() > 0;
    numberComp->setMaxLen(type == kExtension ? 6 : 16);
    numberComp->changeEnable(type != kTrunkAccessCode);
    // With no codes configured the row stays disabled whatever the type, and submitViewData then
    // sends id 0.
    tacComp->setEnable(type != kExtension && codes);
    // Without a type only the caption and the row states change; the number and the chosen code
    // are left alone.
    if (type == -1) {
        hotlineTypeComp->changeValueText(tr("Default"));
        return;
    }
    hotlineTypeComp->changeValueText(hotlineTypeModel.getData(type));
    // A real type drops the number and returns to the first code. Code that restores stored values
    // must therefore set them after this call, as loadValuesFromDb does.
    numberComp->changevalueText(QString());
    setTacSelectedIndex(0);
}

void HotlineScreen::setTacSelectedIndex(int position)
{
    // The position is stored even when the list is empty, while the row keeps its text, such as
    // "Not Configured".
    tacSelectedIndex = position;
    if (tacModel.rowCount() == 0)
        return;
    tacComp->changeValueText(position == -1 ? tr("Default") : tacModel.getData(position));
}

// Turns an id into a row by searching the port types, since blank codes are skipped and rows don't
// match ids. An id no longer in the list falls back to row 0.
int HotlineScreen::tacPositionOf(int id) const
{
    for (int row = 0; row < tacModel.rowCount(); ++row)
        if (tacModel.getPortType(row) == id)
            return row;
    return 0;
}

void HotlineScreen::slotOnSigTacCodeChanged()
{
    T(QStringLiteral("slotOnSigTacCodeChanged "));
    // The chosen code, found again by its id after the rebuild.
    const bool chosen = tacSelectedIndex >= 0 && tacSelectedIndex < tacModel.rowCount();
    // The id must be read before clearModel, because the old row means nothing once the list is
    // rebuilt. With codes for ids 2 and 5, row 1 is id 5; if id 1 then gains a code, id 5 moves to
    // row 2 and the selection follows it.
    const int chosenId = chosen ? tacModel.getPortType(tacSelectedIndex) : -1;
    tacModel.clearModel();
    for (int id = 1; id <= 6; ++id) {
        const Phone *phone = gPhoneDb;
        const QString code = phone != nullptr ? phone->getTacAccessCode(quint8(id)) : QString();
        if (code.isEmpty()) {
            WarningMsg(QStringLiteral("blank tac received on TACId :%1").arg(id));
            continue;
        }
        // The id is kept as the row's port type, which is how tacPositionOf and submitViewData get
        // back from a row to an id.
        tacModel.addModelData(code, id);
        qDebug().noquote() << " tac :" << code << " on TACId :" << id;
    }
    tacModel.refresh();
    if (tacModel.rowCount() == 0) {
        tacComp->changeValueText(tr("Not Configured"));
        return;
    }
    if (chosen)
        tacSelectedIndex = tacPositionOf(chosenId);
    tacComp->changeValueText(tacSelectedIndex == -1 ? tr("Default") : tacModel.getData(qMax(0, tacSelectedIndex)));
}

void HotlineScreen::loadValuesFromDb()
{
    const Hotline *model = gHotlineDb;
    if (model == nullptr)
        return;
    const int type = model->hotlineType();
    // Must come first, as it clears the number and resets the code that the next lines fill in.
    setHltSelectedIndex(type);
    numberComp->changevalueText(model->destNumber());
    if (type != kExtension) {
        // Id 0 in the model means no particular code and shows as "Default" (-1); submitViewData
        // sends 0 for that state in turn.
        const int id = model->tacId();
        setTacSelectedIndex(id == 0 ? -1 : tacPositionOf(id));
    }
    timerComp->changevalueText(QString::number(model->hotlineTimer()));
    adjustHotlineTimer();
}

// Pads one or two characters with zeros to three, so "5" becomes "005" and "30" becomes "030". An
// empty text stays empty, so that validateViewData can still refuse it.
void HotlineScreen::adjustHotlineTimer()
{
    const QString text = timerComp->getValueText();
    if (text.size() == 1 || text.size() == 2)
        timerComp->changevalueText(QString(3 - text.size(), QLatin1Char('0')) + text);
}

// --- Showing and focus ---

void HotlineScreen::changeVisibility(bool flag)
{
    T(QStringLiteral("changeVisibility >> flag :%1").arg(fwin::Bool(flag)));
    // The set-up below runs only when ShowWindow returns true.
    if (!fwin::ShowWindow(this, flag))
        return;
    fwin::SetTitle(tr("Hotline"));
    // The title must stop short of the Save button: a 90 wide button leaves 390 of the 480.
    fwin::SetTitleWidth(480 - saveButton->width());
    // Coming back from a contact pick this screen started. The early return keeps the type, code
    // and timer the user had already edited, which a reload from the model would overwrite.
    if (fidOfRedirectedContact == kFeature) {
        fidOfRedirectedContact = 200;
        typeFilterInContact = 2;
        // An empty text means no contact was handed over, so the number typed before stays.
        if (!passContactToFeature.isEmpty())
            numberComp->changevalueText(passContactToFeature);
        passContactToFeature.clear();
        fwin::SetFocusPos(kNumberRow);
        return;
    }
    openedComboList = -1;
    // Neutral values go in before the load, because loadValuesFromDb returns at once when there is
    // no model.
    setHltSelectedIndex(-1);
    setTacSelectedIndex(0);
    fwin::SetFocusPos(0);
    loadValuesFromDb();
    // The list is shared, so one still showing is closed when this window is entered afresh.
    if (ComboBoxList *list = SharedList())
        list->visibleChanged(false);
}

void HotlineScreen::changeFocus(bool flag)
{
    T(QStringLiteral("changeFocus >> flag :%1").arg(fwin::Bool(flag)));
    if (!flag)
        return;
    // While the numeric keypad is up it keeps the focus, and the rows are not touched.
    if (fwin::NumericKeypadUp()) {
        fwin::FocusKeypad();
        return;
    }
    const int pos = fwin::FocusPos();
    // The type list is recognised by its focus position. The code list leaves the position at 0,
    // so it is recognised by openedComboList instead and closed when the focus comes back.
    if (pos == kTypeListOpen)
        setFocus(Qt::OtherFocusReason);
    else if (openedComboList == 1)
        procBackClicked();
    else if (pos == kNumberRow)
        numberComp->setValueFocus(true);
    else if (pos == kTimerRow)
        timerComp->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

// --- Lists ---

void HotlineScreen::openList(int which, const QString &title, ComboBoxListModel *model, int selected)
{
    // Set before the list is shown, since setSelectedIndex uses it to tell which row a pick is
    // for.
    openedComboList = which;
    ComboBoxList *list = SharedList();
    if (list == nullptr)
        return;
    list->m_titleLabel->changeText(title);
    list->SetModel(model);
    list->setSelectedOptionIndex(selected);
    list->m_ownerName = QStringLiteral("Hotline");
    list->m_isDoubleClickMode = false;
    // Neither text row may keep the focus under the open list.
    timerComp->setValueFocus(false);
    numberComp->setValueFocus(false);
    list->visibleChanged(true);
}

void HotlineScreen::slotHotlineTypeOnSigClicked()
{
    T(QStringLiteral("slotHotlineTypeOnSigClicked "));
    openList(0, tr("Hotline on"), &hotlineTypeModel, hltSelectedIndex);
    setFocus(Qt::OtherFocusReason);
    // Set last, so that it overrides any position recorded while openList moved the focus;
    // changeFocus relies on it.
    fwin::SetFocusPos(kTypeListOpen);
}

void HotlineScreen::slotTacCompTypeOnSigClicked()
{
    T(QStringLiteral("slotTacCompTypeOnSigClicked "));
    openList(1, tr("Trunk Access Code"), &tacModel, tacSelectedIndex);
    contentRect->setFocus(Qt::OtherFocusReason);
    fwin::SetFocusPos(0);
}

// Applies a pick to the row whose list is open. A pick of -1, or one made with no list open,
// changes nothing. Picking a type also clears the number and resets the code, through
// setHltSelectedIndex.
void HotlineScreen::setSelectedIndex(int index)
{
    T(QStringLiteral("setSelectedIndex %1").arg(index));
    if (index == -1)
        return;
    if (openedComboList == 0)
        setHltSelectedIndex(index);
    else if (openedComboList == 1)
        setTacSelectedIndex(index);
}

// Returns 1 when Back was used up by closing a list and 2 when no list was open, which lets the
// caller tell the two apart.
int HotlineScreen::procBackClicked()
{
    T(QStringLiteral("procBackClicked "));
    if (openedComboList == -1)
        return 2;
    fwin::SetFocusPos(0);
    if (ComboBoxList *list = SharedList())
        list->visibleChanged(false);
    setFocus(Qt::OtherFocusReason);
    openedComboList = -1;
    return 1;
}

// --- Keypad and contacts ---

void HotlineScreen::slotNumberCompOnSigOpenQwerty()
{
    T(QStringLiteral("slotNumberCompOnSigOpenQwerty "));
    fwin::KeypadSetup k = fwin::KeypadFor(numberComp, kFeature, 7);
    k.star = k.hash = k.plus = 1;
    fwin::OpenKeypad(k);
}

void HotlineScreen::slotTimerCompOnSigOpenQwerty()
{
    T(QStringLiteral("slotTimerCompOnSigOpenQwerty "));
    fwin::KeypadSetup k = fwin::KeypadFor(timerComp, kFeature, 5);
    k.star = k.hash = k.plus = -1;
    fwin::OpenKeypad(k);
}

void HotlineScreen::setFieldValueFromQwerty()
{
    T(QStringLiteral("setFieldValueFromQwerty "));
    // The row is found by the focus position that the two focus slots below record. At any other
    // position the keypad's value is not taken.
    FieldValue *row = fwin::FocusPos() == kNumberRow ? numberComp : fwin::FocusPos() == kTimerRow ? timerComp : nullptr;
    if (row == nullptr)
        return;
    fwin::TakeKeypadValue(row);
}

void HotlineScreen::slotNumberCompOnFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kNumberRow);
}

void HotlineScreen::slotTimerCompOnFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kTimerRow);
    else
        adjustHotlineTimer();
}

void HotlineScreen::initializeRedirection()
{
    // Emptied first, so that returning without a pick is seen as an empty text and leaves the
    // number alone.
    passContactToFeature.clear();
    typeFilterInContact = hotlineToContactType(quint8(hltSelectedIndex));
    // changeVisibility compares this with kFeature to recognise the way back.
    fidOfRedirectedContact = quint8(fwin::OpenedFeature());
}

void HotlineScreen::slotNumberCompOnSigRedirectToContact()
{
    T(QStringLiteral("slotNumberCompOnSigRedirectToContact "));
    // Done before the signal, so that a slot run directly by it already finds the filter and the
    // feature id set.
    initializeRedirection();
    emit sigRedirectToContact();
}

// --- Saving ---

void HotlineScreen::slotSaveButtonOnSigClicked()
{
    T(QStringLiteral("slotSaveButtonOnSigClicked "));
    adjustHotlineTimer();
    procSaveOkClicked();
}

void HotlineScreen::procSaveOkClicked()
{
    // With a list open, Save only closes that list; a second press is needed to save.
    if (openedComboList != -1) {
        procBackClicked();
        openedComboList = -1;
    } else {
        // Returns before the focus is cleared, so the row that failed the check keeps the focus
        // validateViewData gave it.
        if (!validateViewData())
            return;
        emit sigSaveClicked();
    }
    fwin::SetFocusPos(0);
    numberComp->setValueFocus(false);
    timerComp->setValueFocus(false);
    setFocus(Qt::OtherFocusReason);
}

// Checks what the chosen type needs. The && chains stop at the first failure, so the user gets one
// alert at a time.
bool HotlineScreen::validateViewData()
{
    // Asks only that the phone has some code, not that one is picked; "Default" passes.
    const auto codes = [this] {
        if (tacModel.rowCount() > 0)
            return true;
        fwin::Alert(tr("Invalid Trunk Access Code"));
        return false;
    };
    const auto number = [this] {
        if (!numberComp->getValueText().isEmpty())
            return true;
        fwin::Alert(tr("Invalid Number"));
        numberComp->setValueFocus(true);
        return false;
    };
    const auto timer = [this] {
        const QString text = timerComp->getValueText();
        if (text.isEmpty())
            fwin::Alert(tr("Invalid Hotline Timer"));
        else if (text.toInt() >= 256)
            fwin::Alert(tr("Invalid Timer"));
        else
            return true;
        timerComp->setValueFocus(true);
        return false;
    };
    switch (hltSelectedIndex) {
    case kExtension: return number() && timer();
    case kTrunkAccessCode: return codes() && timer();
    // Covers the external number and also -1, no type chosen, with the full set of checks.
    default: return codes() && number() && timer();
    }
}

// Writes the rows to the model without checking them again, so the validation must have run
// before. Returns false when there is no model or the model refuses.
bool HotlineScreen::submitViewData()
{
    const bool hasRow = tacSelectedIndex >= 0 && tacSelectedIndex < tacModel.rowCount();
    // A disabled row or the "Default" choice gives id 0. Otherwise the id comes from the row's
    // port type: row 1 of a list holding ids 2 and 5 sends 5.
    const int id = tacComp->getEnable() && hasRow ? tacModel.getPortType(tacSelectedIndex) : 0;
    Hotline *model = gHotlineDb;
    const bool sent = model != nullptr && model->submitViewData(quint8(hltSelectedIndex), quint8(id),
                                                                numberComp->getValueText(),
                                                                quint8(timerComp->getValueText().toInt()));
    T(QStringLiteral("submitViewData >> return :%1").arg(fwin::Bool(sent)));
    return sent;
}

void HotlineScreen::slotOnLanguageChanged()
{
    T(QStringLiteral("slotOnLanguageChanged "));
    saveButton->changeButtonText(tr("Save"));
    hotlineTypeComp->changeFieldText(tr("Hotline on"));
    numberComp->changeFieldText(tr("Number"));
    tacComp->changeFieldText(tr("Trunk Access Code"));
    timerComp->changeFieldText(tr("Hotline Timer"));
    timerComp->changeFormatText(tr("(sec)"));
    fillTypes();
    // Run again although no code changed, because it also writes the translated "Default" or "Not
    // Configured" into the row.
    slotOnSigTacCodeChanged();
}
