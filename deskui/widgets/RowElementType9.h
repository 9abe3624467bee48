// One-line option row (480 x 50): a text, a press picture while pressed
// and a separator. A tap or an 800 ms hold clicks while the enabled flag
// is set. Moves stop at the row.
#pragma once

#include "RowParts.h"

#include <QTimer>
#include <QWidget>

class Image;
class QMouseEvent;
class TextLabel;

class RowElementType9 : public QWidget {
    Q_OBJECT
public:
    RowElementType9(QWidget *parent, QString text, bool enabled);
    ~RowElementType9() override;

    // The flag only: the widget still takes touches.
    void changeEnableFlag(bool on);

    bool getEnableFlag() const { return enabled; }
    TextLabel *textLabel() const { return label; }
    Image *pressPicture() const { return pressImg; }

signals:
    void sigClicked();

public slots:
    void slotPressed();
    void slotReleased();
    void slotClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void holdExpired();

    bool enabled;
    TextLabel *label = nullptr;
    Image *pressImg = nullptr;
    Separator *line = nullptr;
    QTimer holdTimer;
    TouchPlace touch;
};
