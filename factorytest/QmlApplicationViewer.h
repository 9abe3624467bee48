// The test station's only window: a QQuickView sized to its root item.
#pragma once

#include <QQuickView>

class QmlApplicationViewer : public QQuickView {
    Q_OBJECT
public:
    enum ScreenOrientation { ScreenOrientationLockPortrait, ScreenOrientationLockLandscape, ScreenOrientationAuto };

    explicit QmlApplicationViewer(QWindow *parent = nullptr);

    // The screen's orientation is fixed on a desk phone: ignored.
    void setOrientation(ScreenOrientation orientation);
    void showExpanded();
};
