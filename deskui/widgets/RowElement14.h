// Selectable two-line list row: a main line, an optional second line under
// it, a set mark at the right end, a press picture while pressed and a
// separator along the bottom. A tap or an 800 ms hold clicks once
// (sigClicked, then sigRectClicked). One line is centred; two stack.
#pragma once

#include "RowParts.h"

#include <QTimer>
#include <QWidget>

class Image;
class QMouseEvent;
class TextLabel;

class RowElement14 : public QWidget {
    Q_OBJECT
public:
    RowElement14(QWidget *parent, QString mainText, QString secondText, bool setFlag, bool enabled);
    ~RowElement14() override;

    void changeSetFlag(bool on);
    void changeEnable(bool on);
    void resizeGeometry(int width, int height);

    bool getSetFlag() const { return setFlag; }
    TextLabel *mainLabel() const { return mainText; }
    TextLabel *secondLabel() const { return secondText; }
    QWidget *mainLine() const { return mainContainer; }
    QWidget *secondLine() const { return secondContainer; }
    Image *setIndicator() const { return setMark; }
    Image *pressPicture() const { return pressImg; }
    Separator *separator() const { return line; }

signals:
    void sigClicked();
    void sigRectClicked();

public slots:
    void slotClicked();
    void slotTextChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void holdExpired();

    TextLabel *mainText = nullptr;
    TextLabel *secondText = nullptr;
    bool enabled;
    bool setFlag;
    QWidget *mainContainer = nullptr;
    QWidget *secondContainer = nullptr;
    Image *pressImg = nullptr;
    Image *setMark = nullptr;
    Separator *line = nullptr;
    QTimer holdTimer;
    TouchPlace touch;
};
