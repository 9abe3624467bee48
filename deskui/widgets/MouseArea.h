// Invisible rectangle that turns touches into signals with the event.
#pragma once

#include <QTimer>
#include <QWidget>

class QMouseEvent;

class MouseArea : public QWidget {
    Q_OBJECT
public:
    explicit MouseArea(QWidget *parent);
    MouseArea(int x, int y, int width, int height, QWidget *parent, bool visible);
    ~MouseArea() override;

signals:
    void sigMousePressEvent(QMouseEvent *evtMouse);
    void sigMouseReleaseEvent(QMouseEvent *evtMouse);
    void sigMouseClickedEvent(QMouseEvent *evtMouse);
    // Carries the last stored event, so its position is where the pointer was last seen, not where
    // it went down. The object stays owned by this widget: receivers must not delete it or keep it
    // beyond the next press or move.
    void sigMousePressAndHoldEvent(QMouseEvent *evtMouse);
    void sigMouseMoveEvent(QMouseEvent *evtMouse);

public slots:
    void slotPressAndHoldTimeOut();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void initTimer();
    static void replace(QMouseEvent **slot, QMouseEvent *event);

    // Owned copies, replaced by later events and freed in the destructor.
    QMouseEvent *savedPress = nullptr;
    QMouseEvent *savedLatest = nullptr;
    QTimer holdTimer{this};
};
