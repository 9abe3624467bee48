/*
 * Builds the bar from two pictures, a bold label and a touch area, and turns a click on that area
 * into the bar's own signal, so that owners connect to the bar and not to its parts. Changes to
 * the text, its width or the touch geometry go straight to the child concerned.
 */
#include "TitleBar.h"

#include "MouseArea.h"
#include "WidgetParts.h"

#include <QDebug>

TitleBar::TitleBar(QWidget *parent, QString title, int x, int y, int width, int height, int titleWidth)
    : QWidget(parent)
{
    qDebug() << " TitleBar >> Constructor";
    setGeometry(x, y, width, height);
    barImage = NewPicture(this, 0, 0, QStringLiteral("Top_Bar.png"), IMAGE_TOP_LEFT);
    barImage->setEnableState(false);
    backImage = NewPicture(this, 0, 1, QStringLiteral("Back_Button_Normal.png"), IMAGE_TOP_LEFT);
    titleLabel = NewLabel(this, 32, 22, 14, title, QStringLiteral("#C0C0C0"), TEXT_LEFT_CENTER, titleWidth, 2);
    titleLabel->SetBold(true);
    backArea = new MouseArea(0, 0, 160, height, this, true);
    backArea->setFocus(Qt::OtherFocusReason);
    connect(backArea, &MouseArea::sigMouseClickedEvent, this, &TitleBar::slotBackClicked);
    show();
}

TitleBar::~TitleBar()
{
    qDebug() << " TitleBar >> Destructor";
    disconnect(backArea, &MouseArea::sigMouseClickedEvent, this, &TitleBar::slotBackClicked);
    // Deleting a child here is in order: a QObject takes itself off its parent's list, so
    // QWidget's own cleanup does not meet it again.
    delete backArea;
    delete barImage;
    delete backImage;
    delete titleLabel;
}

void TitleBar::slotBackClicked()
{
    emit sigBackClicked();
}

void TitleBar::updateText(QString title)
{
    titleLabel->changeText(title);
}

void TitleBar::updateTextWidth(int width)
{
    titleLabel->updateMaxWidth(width);
}

void TitleBar::setBackAreaGeometry(int x, int y, int width, int height)
{
    backArea->setGeometry(x, y, width, height);
}
