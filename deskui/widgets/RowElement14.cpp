/*
 * Builds a list row with two text lines, a separator, a set mark and a picture shown while
 * pressed. A touch counts as a click either on release or once it has been held for 800 ms,
 * provided that it has not scrolled. Both paths end in slotClicked, and the running hold timer
 * doubles as the sign that the touch has not been reported yet. A change to either text lays the
 * two lines out again.
 */
#include "RowElement14.h"

#include "Image.h"
#include "Separator.h"
#include "TextLabel.h"
#include "WidgetParts.h"

#include <QMouseEvent>
#include <QPointer>

namespace {

// The anchor is taken from the container's height, so the container must have its geometry first:
// a height of 24 puts the label at y = 12.
TextLabel *LineLabel(QWidget *container, int size, const QString &text, const QString &colour)
{
    return NewLabel(container, 15, container->height() / 2, size, text, colour, TEXT_LEFT_CENTER, 333);
}

// Re-anchors a line's label at the vertical centre of its container.
void Recentre(TextLabel *label, QWidget *container)
{
    label->setOffset(15, (unsigned short)(container->height() / 2));
}

}  // namespace

RowElement14::RowElement14(QWidget *parent, QString main, QString second, bool setFlag, bool enabled)
    : QWidget(parent), enabled(enabled), setFlag(setFlag), holdTimer(this)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(0, 0, 410, 50);
    setEnabled(enabled);

    mainContainer = new QWidget(this);
    // A lone main line is centred in the row, (50 - 24) / 2 = 13; with a second line it moves up
    // to 3.
    mainContainer->setGeometry(0, second.isEmpty() ? 13 : 3, 350, 24);
    mainText = LineLabel(mainContainer, 16, main, QStringLiteral("#FFFFFF"));
    mainContainer->setVisible(main.isEmpty() == false);
    secondContainer = new QWidget(this);
    secondContainer->setGeometry(0, mainContainer->height(), 350, 24);
    secondText = LineLabel(secondContainer, 12, second, QStringLiteral("#99acbf"));
    secondContainer->setVisible(second.isEmpty() == false);

    line = new Separator(0, height() - 1, width(), 1, this, Qt::Horizontal);
    setMark = NewPicture(this, width() - 15, height() / 2, QStringLiteral("Set_Indication.png"), IMAGE_RIGHT_CENTER);
    setMark->setVisible(setFlag);
    // Created last, so it is stacked above the row's other children while shown.
    pressImg = NewPicture(this, 0, 0, QStringLiteral("Row_Press.png"), IMAGE_TOP_LEFT);
    pressImg->hide();

    holdTimer.setObjectName(QStringLiteral("holdTimer"));
    holdTimer.setInterval(800);
    holdTimer.setSingleShot(true);
    connect(&holdTimer, &QTimer::timeout, this, &RowElement14::holdExpired, Qt::UniqueConnection);
    // Connected after the labels have their initial texts, so slotTextChanged runs only for later
    // changes.
    connect(secondText, &TextLabel::sigTextChanged, this, &RowElement14::slotTextChanged, Qt::UniqueConnection);
    connect(mainText, &TextLabel::sigTextChanged, this, &RowElement14::slotTextChanged, Qt::UniqueConnection);
    show();
}

RowElement14::~RowElement14()
{
    // The labels are children and outlive this destructor body, so their signals are cut off
    // before the row's own part goes away.
    holdTimer.disconnect();
    disconnect(secondText, nullptr, this, nullptr);
    disconnect(mainText, nullptr, this, nullptr);
}

void RowElement14::changeSetFlag(bool on)
{
    setFlag = on;
    setMark->setVisible(on);
}

void RowElement14::changeEnable(bool on)
{
    enabled = on;
    setEnabled(on);
}

void RowElement14::resizeGeometry(int w, int h)
{
    resize(w, h);
    line->resetGeometry(0, h - 1, w, 1);
    setMark->resetGeometry(w - 15, h / 2);
    // For a height of 50 this gives 50 / 2 - 1 = 24, the height set in the constructor.
    for (QWidget *container : {mainContainer, secondContainer})
        container->resize(350, h / 2 - 1);
    Recentre(mainText, mainContainer);
    Recentre(secondText, secondContainer);
}

void RowElement14::slotTextChanged()
{
    // In a 50 high row with a 24 high container, a lone main line goes to 25 - 12 = 13. With a
    // second line it goes to 2, and the second then fills 26 to 50.
    const int y = secondText->getText().isEmpty() ? height() / 2 - mainContainer->height() / 2 : 2;
    mainContainer->move(mainContainer->x(), y);
    Recentre(mainText, mainContainer);
    mainContainer->setVisible(mainText->getText().isEmpty() == false);
    secondContainer->move(secondContainer->x(), mainContainer->y() + mainContainer->height());
    Recentre(secondText, secondContainer);
    secondContainer->setVisible(secondText->getText().isEmpty() == false);
}

void RowElement14::slotClicked()
{
    // Stopped first: a receiver may delete the row.
    holdTimer.stop();
    // The pointer turns null if a receiver of the first signal deletes the row, and the second
    // signal is then skipped.
    QPointer<RowElement14> self(this);
    emit sigClicked();
    if (self)
        emit sigRectClicked();
}

void RowElement14::holdExpired()
{
    // A long hold counts as a click without waiting for the release. The timer is inactive from
    // then on, so the release does not click again.
    if (touch.scrolled(this) == false)
        slotClicked();
}

void RowElement14::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && contentsRect().contains(event->position().toPoint())) {
        // Has to happen at the press, as both click paths later ask touch whether the row has
        // scrolled.
        touch.press(this);
        holdTimer.start(800);
        pressImg->show();
    }
    QWidget::mousePressEvent(event);
}

void RowElement14::mouseMoveEvent(QMouseEvent *event)
{
    if (contentsRect().contains(event->position().toPoint()) == false) {
        // Leaving the row cancels the touch: the timer is not restarted on return, and a release
        // clicks only while it runs.
        holdTimer.stop();
        pressImg->hide();
    }
    QWidget::mouseMoveEvent(event);
}

void RowElement14::mouseReleaseEvent(QMouseEvent *event)
{
    pressImg->hide();
    if (event->button() == Qt::LeftButton && contentsRect().contains(event->position().toPoint())
        && holdTimer.isActive() && touch.scrolled(this) == false) {
        EmitGuard guard(this, event);
        slotClicked();
        // If a receiver deleted the row, neither the timer nor the base class may be touched any
        // more.
        if (guard.alive() == false)
            return;
    }
    holdTimer.stop();
    QWidget::mouseReleaseEvent(event);
}
