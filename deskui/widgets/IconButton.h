// Picture button of title bars and tool rows: a centred picture, an
// optional caption, a colour or bar-picture background and a pressed
// picture. Clicks like the text button.
#pragma once

#include <QGraphicsOpacityEffect>
#include <QString>
#include <QTimer>
#include <QWidget>

class Image;
class QMouseEvent;
class TextLabel;

class IconButton : public QWidget {
    Q_OBJECT
public:
    // The position is the top left corner in the parent; bar counts only when backgroundColour is
    // empty or "transparent".
    IconButton(QWidget *parent, QString picture, QString pressedPicture, QString text, int x, int y, int width,
               int height, QString backgroundColour, bool visible, bool bar);
    ~IconButton() override;

    void changeSourceImage(QString picture);
    void changeButtonText(QString text);
    void setOpacity(float value);
    void changeEnable(bool enabled);

    float getOpacity() const { return opacity; }
    Image *iconPicture() const { return icon; }
    Image *barPicture() const { return barImage; }
    TextLabel *captionLabel() const { return caption; }

signals:
    void sigPressed();
    // Also emitted for each move outside the button during a press, so one press can give several.
    void sigRelease();
    // Emitted by holdTimer when a press has lasted 800 ms.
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
    QString sourceImage;
    // When empty, the normal picture stays during a press.
    QString pressedSourceImage;
    // Follows the enabled state, 1.0 or 0.3; setOpacity changes the look but not this value.
    float opacity = 1.0f;
    QGraphicsOpacityEffect *opacityEffect;
    // Armed by a left press, stopped when the pointer leaves the button.
    QTimer holdTimer{this};
    bool visibleFlag;
    Image *icon = nullptr;
    TextLabel *caption = nullptr;
    Image *barImage = nullptr;
    int fontSize = 16;
    QString textColor;
};
