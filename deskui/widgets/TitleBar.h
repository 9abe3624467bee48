// Bar across the top of the menu views and feature windows: bar picture,
// back arrow and bold title. A click on the left 160 px asks to go back.
#pragma once

#include <QString>
#include <QWidget>

class Image;
class MouseArea;
class TextLabel;

class TitleBar : public QWidget {
    Q_OBJECT
public:
    TitleBar(QWidget *parent, QString title, int x, int y, int width, int height, int titleWidth);
    ~TitleBar() override;

    void updateText(QString title);
    void updateTextWidth(int width);
    void setBackAreaGeometry(int x, int y, int width, int height);

    TextLabel *titleLine() const { return titleLabel; }
    MouseArea *backTouchArea() const { return backArea; }
    Image *backArrow() const { return backImage; }

signals:
    void sigBackClicked();

public slots:
    void slotBackClicked();

private:
    Image *barImage = nullptr;
    Image *backImage = nullptr;
    TextLabel *titleLabel = nullptr;
    MouseArea *backArea = nullptr;
};
