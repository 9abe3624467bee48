// Captioned bar button drawn from pictures: separator, stretched bar,
// centred caption, and a pressed picture while the finger is down. Clicks
// on release inside, or once after 800 ms held.
#pragma once

#include <QGraphicsOpacityEffect>
#include <QString>
#include <QTimer>
#include <QWidget>

class Image;
class QMouseEvent;
class TextLabel;

class Button : public QWidget {
    Q_OBJECT
public:
    Button(QWidget *parent, int x, int y, int width, int height, QString text, QString textColour);
    ~Button() override;

    void changeButtonText(QString text);
    void changeEnable(bool enabled);
    void setOpacity(float opacity);

    // Parts, for owners and tests.
    TextLabel *captionLabel() const { return caption; }
    Image *separator() const { return separatorImage; }
    Image *pressedPicture() const { return pressedImage; }

signals:
    void sigPressed();
    void sigRelease();
    void sigRectClicked();

public slots:
    void slotSigPressed();
    void slotSigReleased();
    void slotsigPressAndHold();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QGraphicsOpacityEffect *opacityEffect;
    Image *separatorImage = nullptr;
    Image *pressedImage = nullptr;
    Image *barImage = nullptr;
    TextLabel *caption = nullptr;
    QTimer holdTimer{this};
    int fontSize = 14;
    QString textColor;
};
