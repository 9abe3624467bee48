// Two-line menu row (480 x 50): a header and a smaller hint under it, a
// press picture while pressed, a separator along the bottom. A tap or an
// 800 ms hold clicks; a disabled row is dimmed to 0.3 (not its separator)
// and takes no touch.
#pragma once

#include "RowParts.h"

#include <QTimer>
#include <QWidget>

class Image;
class QMouseEvent;
class TextLabel;

class RowElementType7 : public QWidget {
    Q_OBJECT
public:
    RowElementType7(QWidget *parent, QString header, QString hint, bool enabled);
    ~RowElementType7() override;

    void changeEnable(bool on);
    void changeHeaderText(QString text);
    void changeHintText(QString text);

    bool getEnable() const { return enabled; }
    TextLabel *headerLabel() const { return header; }
    TextLabel *hintLabel() const { return hint; }
    QWidget *headerLine() const { return headerContainer; }
    QWidget *hintLine() const { return hintContainer; }
    Image *pressPicture() const { return pressImg; }
    const RowPanel &content() const { return rowPanel; }

signals:
    void sigPressed();
    void sigRelease();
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

    TextLabel *header = nullptr;
    TextLabel *hint = nullptr;
    bool enabled;
    RowPanel rowPanel;
    QWidget *headerContainer = nullptr;
    QWidget *hintContainer = nullptr;
    Image *pressImg = nullptr;
    QTimer holdTimer;
    bool pressed = false;
    TouchPlace touch;
};
