// Department group call forward (131): a group number typed or picked from
// the searchable list of groups, its forward asked from the PBX and shown
// on four type rows; the active type cancelled with a tap, another set to
// voicemail or a number.
#pragma once

#include "FeatureWindowBase.h"

#include "Flickable.h"

#include <QAbstractItemDelegate>
#include <QListView>
#include <QWidget>

// Declares a feature window built from four panels held as direct members, with private methods
// that show, hide and focus its parts, and a delegate that paints list rows. Input comes in
// through slots: three for pressing, moving and releasing on the list, one for each of the four
// type rows, and others for the text fields, the search box and the save button. The current page
// and forward type are public fields, so code outside the class can change them between two slot
// calls.
class Button;
class FieldSwitch;
class FieldValue;
class Image;
class MouseArea;
class QMouseEvent;
class RowElement14;
class ScrollBar;
class SearchEditBox;
class TextLabel;

// Has no fields of its own, so paint() must take what it draws from its arguments or from outside
// the class. Marking a pressed row here, for instance, would need a new field or a value from the
// model.
class delegateDepGrpCallFwd : public QAbstractItemDelegate {
    Q_OBJECT
public:
    ~delegateDepGrpCallFwd() override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class DepGrpCallFwdScreen : public FeatureWindowBase {
    Q_OBJECT
public:
    explicit DepGrpCallFwdScreen(QWidget *parent);
    ~DepGrpCallFwdScreen() override;

    void changeVisibility(bool visible) override;
    void changeFocus(bool focus) override;
    int getSubwindow() const { return subwindow; }
    int procBackClicked() override;
    bool submitViewData() override;
    void setFieldValueFromQwerty() override;

    int subwindow = -1;
    bool isInternalBack = false;
    int callFwdType = 5;

    // For tests and screenshots.
    FieldValue *groupField() const { return inputField; }
    // Like the other accessors that return a pointer member, this passes no ownership and gives
    // null until that member has been assigned.
    FieldValue *destinationField() const { return numberField; }
    FieldSwitch *voicemailSwitch() const { return fieldSwitch; }
    SearchEditBox *search() const { return searchEditBox; }
    TextLabel *messageLabel() const { return message; }
    // Points into the screen itself, so the list lives exactly as long as the screen and must not
    // be deleted by the caller.
    QListView *list() { return &flickList; }
    ScrollBar *scrollIndicator() const { return scrollBar; }
    RowElement14 *typeRow(int type) const;
    Button *button() const { return saveButton; }

public slots:
    void slotStopPorocessing(quint8 response);
    void slotLocalErrorReceived();
    void slotNoSearchResult();
    void slotSearchResult();
    void slotOnPressAreaClicked();
    void slotfieldSwitchOnToggled();
    void slotNumberFieldOnValueFocusChanged(bool flag);
    void slotNumberFieldOnSigOpenQwerty();
    void slotNumberFieldOnSigRedirectToContact();
    void slotTypeAlwaysonSigClicked();
    void slotTypeBusyonSigClicked();
    void slotTypeNoreplyonSigClicked();
    void slotTypeBusyOrNoreplyonSigClicked();
    void slotOnFlickListPressed(QMouseEvent *event);
    void slotOnFlickListMove(QMouseEvent *event);
    void slotOnFlickListRelease(QMouseEvent *event);
    void slotOnLanguageChanged() override;
    void slotMessageOnTextChanged(QString text);
    void slotSearchEditBoxOpenQwerty();
    void slotSearchEditBoxTextChanged(QString text);
    void slotSearchEditBoxFocusChanged(bool flag);
    void slotinputFieldOnValueFocusChanged(bool flag);
    void slotinputFieldOnSigOpenQwerty();
    void slotinputFieldOnSigRedirectToContact();
    void slotSaveButtonOnSigClicked();

private:
    void saveButtonChangeVisibility(bool show);
    void grpFwdNumberChangeVisibility(bool show);
    void grpListChangeVisibility(bool show);
    void grpFwdRowChangeVisibility(bool show);
    void grpFwdOptChangeVisibility(bool show);
    void numberRectChangeFocus(bool focus);
    void listRectChangeFocus(bool focus);
    void optRectChangeFocus(bool focus);
    void updateScrollBar(int rows);
    void initializeRedirection();
    void updateCallForwadData();
    void loadValueFromDb();
    bool validateViewData();
    void procCallFwdType(bool isSet);
    void typeClicked(int type);
    void internalBack();
    void featureTitle();
    int shownRows() const;
    QString typeTitle(int type) const;

    Button *saveButton = nullptr;
    // The panels are members by value, destroyed before the QWidget base deletes its remaining
    // children. A panel that is a child of this window has left the child list by then and is not
    // deleted a second time.
    QWidget listRect;
    QWidget numberRect;
    QWidget rowRect;
    QWidget optRect;
    FieldValue *inputField = nullptr;
    Image *topBarImage = nullptr;
    Image *backImage = nullptr;
    MouseArea *pressArea = nullptr;
    TextLabel *titleLabel = nullptr;
    TextLabel *message = nullptr;
    SearchEditBox *searchEditBox = nullptr;
    // Stands before flickList so that it is destroyed after it: a Qt view does not own its
    // delegate, which has to outlive its use by the view.
    delegateDepGrpCallFwd listDelegate;
    QListView flickList;
    // Stands after flickList, so the list already exists when this is constructed and still exists
    // when this is destroyed.
    Flickable flickable;
    ScrollBar *scrollBar = nullptr;
    // Rows count from 0 and an invalid QModelIndex has row -1, so the starting value cannot be
    // taken for a real row.
    int pressedIndex = -1;
    bool isListClicked = true;
    int pressedPosX = 0;
    int pressedPosY = 0;
    RowElement14 *typeAlways = nullptr;
    RowElement14 *typeBusy = nullptr;
    RowElement14 *typeNoreply = nullptr;
    RowElement14 *typeBusyOrNoreply = nullptr;
    FieldSwitch *fieldSwitch = nullptr;
    FieldValue *numberField = nullptr;
};
