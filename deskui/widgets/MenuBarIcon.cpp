/*
 * Shows a feature's icon in the menu bar and turns touches on it into signals with the feature id
 * and sequence number. Setters store a value and call rebuild to refresh the layers. A press shows
 * the tap picture by way of sigPressedChanged and starts the hold timer; a release undoes both.
 * Receivers may delete the icon, so the mouse handlers ask EmitGuard after their emissions.
 */
#include "MenuBarIcon.h"

#include "UiConstants.h"

#include <QDebug>

namespace {

const QString tapPictureName = QStringLiteral("MenuFeatureIcon_Tap.png");

}  // namespace

MenuBarIcon::MenuBarIcon(QWidget *parent, int featureId, int seqNum, bool pressed, bool enabled)
    : QWidget(parent), FeatureLayers(featureId, seqNum, enabled, pressed)
{
    qDebug() << "MenuBarIcon Constructor Start";
    setGeometry(0, 0, 96, 50);
    holdTimer.setObjectName(QStringLiteral("holdTimer"));
    holdTimer.setSingleShot(true);
    holdTimer.setInterval(800);
    buildContent(this, {width() / 2, height() / 2}, IMAGE_CENTER, {78, 3}, {72, 4});
    dimContent(enable ? 1.0f : 0.2f);
    buildOverlays(this, size(), QStringLiteral("Processing_Indiaction_Menubar.png"));
    connect(&holdTimer, &QTimer::timeout, this, &MenuBarIcon::slotPressAndHold, Qt::UniqueConnection);
    connect(this, &MenuBarIcon::sigPressedChanged, this, &MenuBarIcon::pressedChanged, Qt::UniqueConnection);
}

MenuBarIcon::~MenuBarIcon()
{
    // Disconnected first, so that neither slot can run on layers already deleted.
    disconnect(&holdTimer, &QTimer::timeout, this, &MenuBarIcon::slotPressAndHold);
    disconnect(this, &MenuBarIcon::sigPressedChanged, this, &MenuBarIcon::pressedChanged);
    deleteLayers();
}

void MenuBarIcon::rebuild()
{
    refreshContent();
    dimContent(enable ? 1.0f : 0.3f);
}

void MenuBarIcon::setFeatureId(int id)
{
    if (id == featureId)
        return;
    featureId = id;
    rebuild();
}

void MenuBarIcon::setBagdeText(int count)
{
    if (count == bagdeText)
        return;
    // The badge shows 99 at most: a count of 250 is stored as 99.
    bagdeText = count >= 100 ? 99 : count;
    rebuild();
}

void MenuBarIcon::setBagdeSetFlag(bool set)
{
    if (set == bagdeSetFlag)
        return;
    bagdeSetFlag = set;
    rebuild();
}

void MenuBarIcon::updateParameters(int id, bool setFlag, int badge, bool visible, bool enabled)
{
    // All values are stored before a single rebuild, where the separate setters would need one
    // each.
    storeParameters(id, setFlag, badge, enabled);
    setVisible(visible);
    rebuild();
}

void MenuBarIcon::changeEnable(bool enabled)
{
    enable = enabled;
    dimContent(enable ? 1.0f : 0.2f);
}

void MenuBarIcon::resizeMenuBarIcon(int w, int h)
{
    resize(w, h);
    featureImage->resetGeometry(w / 2, h / 2);
    if (w == 0 || h == 0)
        return;
    tapImage->updateImageSource(QString(), false);
    tapImage->updateImageSource(imagePathPrefix + tapPictureName, false);
    tapImage->scale(w, h);
    if (tapImage->isVisible())
        tapImage->hide();
}

void MenuBarIcon::isHoverChanged(bool hover)
{
    showHover(hover);
}

void MenuBarIcon::pressedChanged(bool pressed)
{
    // Stored before the processing test, so the touch state stays current even while the tap
    // picture is left alone.
    isPressed = pressed;
    if (isProcessing)
        return;
    showTap(pressed && featureId != 200);
}

void MenuBarIcon::processingChanged(int processingId)
{
    if (takeProcessing(processingId) == false)
        return;
    dimContent(isProcessing ? 0.2f : 1.0f);
    // While processing, this only sets isPressed, as pressedChanged returns early. When processing
    // ends, it clears isPressed and hides the tap picture.
    pressedChanged(isProcessing);
}

void MenuBarIcon::slotPressAndHold()
{
    // A finger that slid off the icon has cleared isPressed, so no hold is reported.
    if (isPressed == false)
        return;
    isPressed = false;
    // The copy leaves the icon before the emission: a receiver may delete it.
    const SavedTouch held = std::move(savedMouseEvent);
    // The event lives only until this slot returns, so receivers must not keep the pointer.
    emit sigpressAndHold(held.get(), featureId, seqNum);
}

void MenuBarIcon::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        EmitGuard guard(this, event);
        savedMouseEvent = CopyTouch(event);
        isPressed = true;
        holdTimer.start(800);
        emit sigPressedChanged(true);
        // Once the icon is deleted, neither its members nor the base handler may be touched.
        if (guard.alive() == false)
            return;
        emit sigPressed(event, featureId, seqNum);
        if (guard.alive() == false)
            return;
    }
    QWidget::mousePressEvent(event);
}

void MenuBarIcon::mouseMoveEvent(QMouseEvent *event)
{
    if (contentsRect().contains(event->position().toPoint())) {
        // Sliding back onto the icon arms the hold again, and the fresh copy makes it report the
        // latest position.
        isPressed = true;
        savedMouseEvent = CopyTouch(event);
    } else {
        isPressed = false;
    }
    QWidget::mouseMoveEvent(event);
}

void MenuBarIcon::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        EmitGuard guard(this, event);
        isPressed = false;
        emit sigPressedChanged(false);
        if (guard.alive() == false)
            return;
        emit sigRelease(event, featureId, seqNum);
        if (guard.alive() == false)
            return;
        // On a 96 x 50 icon a release at (100, 20) gives sigRelease but no click.
        if (enable && contentsRect().contains(event->position().toPoint())) {
            emit sigClicked(event, featureId, seqNum);
            if (guard.alive() == false)
                return;
            savedMouseEvent.reset();
        }
        // If a receiver ran its own event loop, the timer could fire before this stop; isPressed
        // is already false by then, so slotPressAndHold does nothing.
        holdTimer.stop();
    }
    QWidget::mouseReleaseEvent(event);
}
