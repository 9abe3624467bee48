// The directory window (feature 6): the directory or favourites list with
// search, scroll column and per-row options, the add/edit pane of a global
// contact, and the pick mode that hands a row back to the window that asked
// for a number.
#pragma once

#include "FeatureWindowBase.h"

#include "ComboBoxListModel.h"

#include <QAbstractItemDelegate>
#include <QList>
#include <QMetaObject>
#include <QPoint>
#include <QTimer>
#include <QWidget>

class Button;
class ContactScrollBar;
class FieldValue;
class Flickable;
class IconButton;
class Image;
class MouseArea;
class QAbstractItemModel;
class QListView;
class QMouseEvent;
class ScrollBar;
class SearchEditBox;
class TextLabel;

// Paints one 480 x 50 directory row: name, presence picture, number and
// note above a separator line.
class ContactDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit ContactDelegate(QObject *parent = nullptr);
    ~ContactDelegate() override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Returns a fixed size for any row, so long names are cut to fit and do not make a row taller.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class Contacts : public FeatureWindowBase {
    Q_OBJECT
public:
    explicit Contacts(QWidget *parent);
    ~Contacts() override;

    void changeVisibility(bool visible) override;
    void changeFocus(bool focus) override;
    int procBackClicked() override;
    void changeAddEditWindowItemVisibility(bool show);
    void setIsFavouriteWindow(bool favourites);
    // The constructor does not call this; until it runs, the window hears nothing from the
    // Contact, Phone, StatusBar and menu objects.
    void connectSignalSlots();
    void disConnectSignalSlots();

    int callClicked(int keyEvent);
    int addClicked();
    int editClicked();
    int deleteClicked();
    void emitSigDeleteClicked();
    int setOptionButtonSelectIndex(int index);
    void setFieldValueFromQwerty() override;
    void setContactListIndex(int row);
    void contactCountChanged();
    void changeOptionListVisibility(bool open);

    // Parts, for the tests.
    QListView *list() const { return listView; }
    Flickable *scroller() const { return flickable; }
    SearchEditBox *search() const { return searchBox; }
    TextLabel *title() const { return titleLabel; }
    IconButton *add() const { return addButton; }
    IconButton *favourites() const { return favButton; }
    Image *scrollColumn() const { return scrollBgImage; }
    Image *scrollUp() const { return scrollUpImage; }
    Image *scrollDown() const { return scrollDownImage; }
    ContactScrollBar *columnBar() const { return contactScrollBar; }
    ScrollBar *favouritesBar() const { return scrollBar; }
    TextLabel *noContacts() const { return noContactsLabel; }
    TextLabel *noFavourites() const { return noFavContactsLabel; }
    QWidget *pane() const { return addEditWindow; }
    Button *save() const { return saveButton; }
    FieldValue *nameField() const { return nameFieldValue; }
    FieldValue *numberField() const { return numberFieldValue; }
    // A reference to the window's own member, so it must not be kept longer than the window.
    const ComboBoxListModel &options() const { return optionListModel; }
    bool favouriteView() const { return isFavouriteWindow; }
    bool optionListOpen() const { return isOptionListOpen; }
    bool globalDirEnabled() const { return isGlobalDirEnabled; }
    int topRow() const { return topRowIndex; }
    bool addMode() const { return isAddMode; }

signals:
    void sigAddClicked();
    void sigEditClicked();
    void sigDeleteClicked();
    void sigOpenConfirmationDialog();
    // Emitted when Back ends a pick, with passContactToFeature already emptied.
    void sigBackToParentFeature();
    void sigFavouriteClicked();

public slots:
    void slotOnLanguageChanged() override;
    void slotMenuCosChanged();
    void slotCurrGlobalDirFlagChanged();
    void slotBlockEventChange();
    // The argument is the number of entries to lay the list out for, not a difference.
    // changeVisibility and setIsFavouriteWindow call this directly as well.
    void slotCountChanged(int rows);
    void slotMousePress(QMouseEvent *event);
    void slotFlickMove(QMouseEvent *event);
    void slotMouseReleased(QMouseEvent *event);
    // Runs when pressAndHoldTimer completes its 800 ms without being stopped.
    void slotMousePressAndHold();
    void slotFlickStop();
    // Shared by the scroll column and its up and down arrows, which the constructor creates with
    // the numbers 1, 2 and 3.
    void slotScrollImagePress(int index);
    void slotScrollImageRelease(int index);
    // Comes every 500 ms for as long as scrollRepeatTimer runs; hiding the window stops the timer.
    void slotTimerTimeout();
    void slotTextChanged(QString text);
    void slotSigOpenQwerty();
    void slotSigKeyPress();
    void slotNameFieldOpenQwerty();
    void slotNumberFieldOpenQwerty();
    void slotNameFieldValueFocusChanged(bool focus);
    void slotNumberFieldValueFocusChanged(bool focus);
    void slotSaveButtonClicked();
    void slotAddButtonClicked();
    void slotFavButtonClicked();
    void slotSigBackClicked();
    void slotSearchResult();
    void slotNoSearchResult();
    void slotCurrentContactIndexChanged(int row);
    void slotUpdateResponseCode(quint16 code);
    void slotMaximumBuddy();

private:
    // The selected row as the actions read it.
    struct Row {
        // False means that no row is selected, and the fields below then hold just their defaults.
        bool valid = false;
        QString name;
        QString number;
        int type = 0;
        int contactIndex = 0;
        bool inDirPart1 = false;
        // Starts at 255, so a Row that was never filled differs from one with status 0.
        int presenceStatus = 255;
        QString tupleNote;
    };
    Row selectedRow() const;
    QAbstractItemModel *directoryModel() const;
    QAbstractItemModel *favouritesModel() const;
    // Needs no guard at the call: a missing list or model counts as 0 rows.
    int rows() const;
    int contactCount() const;
    int favouriteCount() const;
    bool picking() const;
    void handBack(const Row &row);
    void slotMouseClicked();
    void updateAddButton();
    void updateListIndicators();
    void scrollListDown();
    void scrollListUp();
    bool isSelectedPresenceEnabled() const;
    int validateContactData();
    void prepareOptionList();
    void favouriteStep(const Row &row);
    void showViewTitle();
    void openAlphaKeyboard(const QString &title, int length, const QString &value, int cursor);

    // A stored result, recomputed when the working status or the phone's flag changes. Code that
    // changes it must also call updateAddButton().
    bool isGlobalDirEnabled = false;
    // Tells which model the list shows. Change it through setIsFavouriteWindow, which also
    // switches the model, informs Contact and updates the title and buttons; setting it alone
    // would leave them out of step.
    bool isFavouriteWindow = false;
    bool isOptionListOpen = false;
    bool isScrollDown = false;
    int selectedOptionIndex = -1;
    int editRowIndex = -1;
    // Goes back to 0 at each showing, together with the list's scroll position.
    int topRowIndex = 0;
    QPoint pressPoint;
    bool isPressed = false;
    // Read when the pane opens, so it must be right before
    // changeAddEditWindowItemVisibility(true).
    bool isAddMode = true;
    // The contact the Edit option opened the pane for.
    Row editContact;

    // The widgets below are made in the constructor and deleted by Qt through their parents, so
    // the destructor does not delete them.
    Image *topBar = nullptr;
    IconButton *backButton = nullptr;
    TextLabel *titleLabel = nullptr;
    SearchEditBox *searchBox = nullptr;
    IconButton *addButton = nullptr;
    IconButton *favButton = nullptr;
    QTimer *scrollRepeatTimer = nullptr;
    QTimer *pressAndHoldTimer = nullptr;
    ComboBoxListModel optionListModel;
    QListView *listView = nullptr;
    ContactDelegate *delegate = nullptr;
    Flickable *flickable = nullptr;
    // Used in the favourites view, while contactScrollBar serves the directory view. Both follow
    // the list's one vertical scroll bar.
    ScrollBar *scrollBar = nullptr;
    Image *scrollBgImage = nullptr;
    Image *scrollUpImage = nullptr;
    Image *scrollDownImage = nullptr;
    ContactScrollBar *contactScrollBar = nullptr;
    TextLabel *noContactsLabel = nullptr;
    TextLabel *noFavContactsLabel = nullptr;
    // Covers the whole window when open. Its own hidden state is the record of whether an add or
    // edit is in progress; there is no separate flag.
    QWidget *addEditWindow = nullptr;
    Button *saveButton = nullptr;
    QWidget *fieldContainer = nullptr;
    FieldValue *nameFieldValue = nullptr;
    FieldValue *numberFieldValue = nullptr;
    MouseArea *backMouseArea = nullptr;
    // Holds just the connections to objects outside this window, so they can be cut and made again
    // without touching those of the child widgets.
    QList<QMetaObject::Connection> modelConnections;
};
