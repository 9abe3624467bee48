// A call charged to an account code (features 39, 40, 41): the code's
// number typed in, or its name picked from the PBX's account-code list.
#pragma once

#include "FeatureWindowBase.h"

#include "Flickable.h"

#include <QAbstractItemDelegate>
#include <QWidget>

class Button;
class FieldValue;
class Image;
class MouseArea;
class QListView;
class QMouseEvent;
class ScrollBar;
class SearchEditBox;
class TextLabel;

// Draws a fixed-height row from roles 33 and 34 and keeps no state of its own, so one instance
// serves the entire list.
class accountDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit accountDelegate(QObject *parent = nullptr) : QAbstractItemDelegate(parent) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The constructor creates the widgets and the destructor deletes them one by one. The accessors
// lend those pointers; they are valid as long as the screen lives and must not be deleted by the
// caller.
class AccountCodeScreen : public FeatureWindowBase {
    Q_OBJECT
public:
    explicit AccountCodeScreen(QWidget *parent);
    ~AccountCodeScreen() override;

    void changeVisibility(bool flag) override;
    void changeFocus(bool flag) override;
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    bool processCallClicked() override;
    // Goes to the number field with an empty code and the title bar shown; changeVisibility also
    // uses it to tidy up on hiding.
    void closeAccountCodeName();

    int windowType() const { return accountCodeWindowType; }
    FieldValue *codeRow() const { return numberComp; }
    Button *ok() const { return okButton; }
    QListView *accountList() const { return flickList; }
    ScrollBar *listIndicator() const { return scrollBar; }
    TextLabel *message() const { return messageLabel; }
    SearchEditBox *search() const { return searchEditBox; }
    MouseArea *backArea() const { return pressArea; }

public slots:
    void slotOnLanguageChanged() override;
    void slotOnSigNoSearchResult();
    void slotOnSigSearchResult();
    void slotOnSigCurrentAccountIndexChanged(int index);
    void slotOnFlickListRelease(QMouseEvent *event);
    void slotOnFlickListMove(QMouseEvent *event);
    void slotOnFlickListPressed(QMouseEvent *event);
    void slotMessageOnTextChanged(QString txt);
    void slotSearchEditBoxOnTextChanged(QString txt);
    void slotOnPressAreaClicked();
    void slotNumberCompOnSigRedirectToContact();
    void slotNumberCompOnSigOpenQwerty();
    void slotNumberCompOnValueFocusChanged(bool flag);
    void slotOkButtonOnSigClicked();

private:
    void setAccountCodeWindowType(int mode);
    void acByNumberChangeVisibility(bool flag);
    void acByNameChangeVisibility(bool flag);
    void updateAccountList(int rows);
    int listRows() const;
    // Count reported by gAccountCodeDb; listRows gives the rows in the list's model instead.
    int accountCount() const;
    QString hintText() const;

    QWidget *acByNumberPane = nullptr;
    Button *okButton = nullptr;
    FieldValue *numberComp = nullptr;
    QWidget *acByNamePane = nullptr;
    Image *topBarImage = nullptr;
    Image *backImage = nullptr;
    TextLabel *titleLabel = nullptr;
    TextLabel *messageLabel = nullptr;
    SearchEditBox *searchEditBox = nullptr;
    QListView *flickList = nullptr;
    ScrollBar *scrollBar = nullptr;
    MouseArea *pressArea = nullptr;
    // Held by value although the list becomes its QObject parent, so it must be unparented before
    // the list goes.
    Flickable flickable;
    // Written by setAccountCodeWindowType alone; changeFocus reads it to choose the input.
    int accountCodeWindowType = 0;
    // Row under the last press, or -1 for empty space; the release handler picks it if the touch
    // was a tap.
    int pressedIndex = -1;
    int pressedY = 0;
    // True from a press until a move turns it into a drag; a release picks a row while it is true.
    bool pressPending = false;
};
