// The window of the features that take one number: Room Monitoring (28),
// Call Supervision (30) and Meet Me Paging (35) by extension, Paging (34)
// by zone (typed, or tapped in the list of the PBX's zones) and the
// general orbit of Call Retrieve (25). The host's open feature says which.
#pragma once

#include "FeatureWindowBase.h"

#include "Flickable.h"

#include <QAbstractItemDelegate>
#include <QWidget>

class Button;
class FieldValue;
class QListView;
class QMouseEvent;
class ScrollBar;

class CallFeatureDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit CallFeatureDelegate(QObject *parent = nullptr) : QAbstractItemDelegate(parent) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class CallFeature : public FeatureWindowBase {
    Q_OBJECT
public:
    CallFeature(QWidget *parent, int width, int height, int x, int y);
    ~CallFeature() override;

    void changeVisibility(bool flag) override;
    void changeFocus(bool flag) override;
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    bool processCallClicked() override;

    FieldValue *numberField() const { return field; }
    Button *actionButton() const { return button; }
    QListView *zoneList() const { return list; }
    ScrollBar *zoneIndicator() const { return indicator; }
    bool zoneListOpen() const { return listOpen == 1; }

public slots:
    void slotCallButtonClicked();
    void slotValueFocusChanged(bool flag);
    void slotOpenQwerty();
    void slotRedirectToContact();
    void slotRedirectPagNameList();
    void slotMatchLength();
    void slotMouseCliked(QMouseEvent *event);
    void slotMousePress(QMouseEvent *event);
    void slotMouseMove(QMouseEvent *event);
    void slotUpdateResponse();

private:
    bool validateViewData();
    void changePageZoneNameVisibility(bool flag);
    void setFieldValueFromPageNameList(QString number);
    void applyTitle(int feature);
    void showNumberPane();
    int zoneRows() const;

    Button *button = nullptr;
    QWidget *numberPane = nullptr;
    QWidget *listPane = nullptr;
    FieldValue *field = nullptr;
    QListView *list = nullptr;
    Flickable flick;
    ScrollBar *indicator = nullptr;
    CallFeatureDelegate *delegate = nullptr;
    int listOpen = 0;
    int pressPosition = 0;
    bool tapArmed = true;
};
