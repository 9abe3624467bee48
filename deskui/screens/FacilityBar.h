// The call screen's lower part: up to three fixed facility buttons above a
// bar of five buttons, rebuilt from the active call's state and facility
// list; the other facilities go into the More list.
#pragma once

#include "Image.h"

#include <QWidget>

class MenuBarIcon;
class QMouseEvent;

// One fixed facility button: a 102 x 52 background with the facility's
// picture; hidden for 200 (none).
class FixedFacilityIcon : public Image {
    Q_OBJECT
public:
    FixedFacilityIcon(QWidget *parent, int facility, bool enabled, int x, int y);
    ~FixedFacilityIcon() override;

    int getFacility() const { return facility; }
    void changeFacility(int id);
    void changeEnable(bool enabled);
    Image *picture() const { return facilityImage; }

signals:
    void sigClicked();

public slots:
    void slotMousePressed();
    void slotMouseReleased(int index, QMouseEvent *event);
    void slotMouseClicked();

private:
    Image *facilityImage = nullptr;
    int facility;
};

class FacilityBar : public QWidget {
    Q_OBJECT
public:
    FacilityBar(QWidget *parent, int x, int y, int width, int height);
    ~FacilityBar() override;

    void reloadFacility();
    void defaultFixedFacility();
    void setMoreFacilityListOpened(bool open);

    int getMoreFacilityCount() const { return moreFacilityCount; }
    FixedFacilityIcon *slot(int n) const;
    MenuBarIcon *button(int n) const;
    QWidget *fixedRow() const { return fixedFacilityRow; }
    QWidget *area() const { return facilityArea; }

signals:
    void sigOpenAccountcode();

public slots:
    void sendFeature1Facility();
    void sendFeature2Facility();
    void sendFeature3Facility();
    void slotBottomFacilityIconClicked(QMouseEvent *event, int featureId, int seqNum);
    void slotListVisibleChanged(bool visible);
    void slotOptionClicked();
    void slotClosePopUpList();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void arrangeFixedFacilities();
    void arrangeBottomFacilityIcons();
    void setMoreFacilityCount(int count);
    void sendSlotFacility(int n);

    QWidget *facilityArea = nullptr;
    QWidget *fixedFacilityRow = nullptr;
    QWidget *bottomIconRow = nullptr;
    Image *bottomBarImage = nullptr;
    FixedFacilityIcon *fixedFacility[3] = {nullptr, nullptr, nullptr};
    MenuBarIcon *bottomIcon[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    int moreFacilityCount = 0;
};
