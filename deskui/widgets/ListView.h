// List view of the screens: never takes focus and reports every touch with
// the model index under the finger, plus a press held for 800 ms.
#pragma once

#include <QListView>
#include <QPoint>
#include <QTimer>

class ListView : public QListView {
    Q_OBJECT
public:
    explicit ListView(QWidget *parent);
    ~ListView() override;

signals:
    void sigListClicked(QModelIndex index);
    void sigListPressed(QModelIndex index);
    void sigListDoubleClicked(QModelIndex index);
    void sigListReleased(QModelIndex index);
    void sigPressAndHold();

public slots:
    void pressAndHoldEvent();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPoint pressPos;
    QPoint releasePos;
    bool holdArmed = false;
    QTimer holdTimer{this};
};
