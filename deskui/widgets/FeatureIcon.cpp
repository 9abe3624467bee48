/*
 * Draws one feature tile and turns mouse events on it into signals that carry the feature id, the
 * event and the sequence number. The setters for id, badge and set flag store the value and call
 * rebuild, which redoes layers, caption and opacity from the stored state. A left press keeps a
 * copy of the event and starts an 800 ms timer; when that runs out, the copy goes out with
 * sigIconPressAndHold. The tap picture follows the tile's own sigPressedChanged, but is left as it
 * is while the feature is processing.
 */
#include "FeatureIcon.h"

#include "TextLookup.h"

namespace {

// The 48 px picture on top, the caption below it at 13 px in up to two
// lines of 85 px; a word too long for a line is broken where it reaches the
// edge. Both lines, descenders included, end inside the 82 px tile.
const int kPictureTop = 1;
const int kCaptionTop = 50;
const int kCaptionWidth = 85;
const int kCaptionPixels = 13;

}  // namespace

FeatureIcon::FeatureIcon(QWidget *parent, int featureId, int seqNum)
    : QWidget(parent), FeatureLayers(featureId, seqNum, true, false)
{
    setAttribute(Qt::WA_NoSystemBackground);
    resize(92, 82);
    buildContent(this, {46, kPictureTop}, IMAGE_TOP_CENTER, {74, 0}, {72, 0});
    // The 85 px line is centred on x 46, half of the 92 px tile, which leaves about 3 px free at
    // either side.
    caption = NewLabel(this, 46, kCaptionTop, kCaptionPixels, QString(), QStringLiteral("white"), TEXT_TOP_CENTER,
                       kCaptionWidth, 2, Qt::ElideRight, Qt::AlignHCenter | Qt::AlignVCenter);
    placeCaption();
    // Built after the content and the caption, because later siblings are stacked on top of
    // earlier ones.
    buildOverlays(this, size(), QStringLiteral("Processing_Indiaction_Menu.png"));
    changeEnable(enable);
    holdTimer.setObjectName(QStringLiteral("holdTimer"));
    holdTimer.setInterval(800);
    holdTimer.setSingleShot(true);
    connect(&holdTimer, &QTimer::timeout, this, &FeatureIcon::slotPressAndHold, Qt::UniqueConnection);
    connect(this, &FeatureIcon::sigPressedChanged, this, &FeatureIcon::pressedChanged, Qt::UniqueConnection);
    setVisible(true);
}

// The layers and the caption are deleted here by hand. A deleted child leaves its parent's list,
// so QWidget does not delete it a second time.
FeatureIcon::~FeatureIcon()
{
    disconnect(&holdTimer, &QTimer::timeout, this, &FeatureIcon::slotPressAndHold);
    disconnect(this, &FeatureIcon::sigPressedChanged, this, &FeatureIcon::pressedChanged);
    deleteLayers();
    delete caption;
}

void FeatureIcon::rebuild()
{
    refreshContent();
    placeCaption();
    changeEnable(enable);
}

void FeatureIcon::placeCaption()
{
    // The lookup takes one byte, so only the low eight bits of the id count: 300 would give the
    // text of 44.
    caption->changeText(getMenuFeatureText(quint8(featureId & 0xff)));
}

void FeatureIcon::setFeatureId(int id)
{
    featureId = id;
    rebuild();
}

void FeatureIcon::setBagdeText(int count)
{
    // Keeps the badge to two digits: 99 stays 99, while 100 and 250 both become 99.
    bagdeText = count >= 100 ? 99 : count;
    rebuild();
}

void FeatureIcon::setBagdeTextFlag(bool set)
{
    bagdeSetFlag = set;
    rebuild();
}

void FeatureIcon::updateParameters(int id, bool setFlag, int badge, bool visible, bool enabled)
{
    storeParameters(id, setFlag, badge, enabled);
    setVisible(visible);
    rebuild();
}

void FeatureIcon::changeEnable(bool enabled)
{
    enable = enabled;
    dim(enable ? 1.0f : 0.2f);
}

void FeatureIcon::dim(float opacity)
{
    dimContent(opacity);
    caption->setOpacity(opacity);
}

void FeatureIcon::isHoverChanged(bool hover)
{
    showHover(hover);
}

void FeatureIcon::pressedChanged(bool pressed)
{
    if (isProcessing)
        return;
    // An empty slot shows no tap picture, though its touches are still reported.
    showTap(pressed && featureId != 200);
}

void FeatureIcon::processingChanged(int processingId)
{
    if (takeProcessing(processingId) == false)
        return;
    dim(isProcessing ? 0.2f : 1.0f);
    // When processing ends this hides the tap picture; when it starts, pressedChanged returns at
    // its first test and changes nothing.
    pressedChanged(isProcessing);
    if (testAttribute(Qt::WA_WState_Visible)) {
        hide();
        show();
    }
}

void FeatureIcon::languageChanged()
{
    placeCaption();
}

void FeatureIcon::slotPressAndHold()
{
    holdTimer.stop();
    // The copy leaves the icon before the emission: a receiver may delete it.
    const SavedTouch held = std::move(savedMouseEvent);
    emit sigIconPressAndHold(featureId, held.get(), seqNum);
}

void FeatureIcon::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        EmitGuard guard(this, event);
        savedMouseEvent = CopyTouch(event);
        isPressed = true;
        holdTimer.start(800);
        emit sigPressedChanged(true);
        // A receiver may have deleted the tile during the emission; then neither a member nor the
        // base handler may be used any more.
        if (guard.alive() == false)
            return;
        emit sigPressEvent(featureId, event, seqNum);
        if (guard.alive() == false)
            return;
    }
    QWidget::mousePressEvent(event);
}

void FeatureIcon::mouseMoveEvent(QMouseEvent *event)
{
    // Keeps the copy up to date, so that a hold reports the last position of the pointer and not
    // the place where it went down.
    if (isPressed)
        savedMouseEvent = CopyTouch(event);
    QWidget::mouseMoveEvent(event);
}

void FeatureIcon::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        EmitGuard guard(this, event);
        isPressed = false;
        // A click needs an enabled tile and a release inside it. The order is click, pressed
        // false, release; after a release outside only the last two are sent.
        if (contentsRect().contains(event->position().toPoint()) && enable) {
            emit sigClickEvent(featureId, event, seqNum);
            if (guard.alive() == false)
                return;
        }
        holdTimer.stop();
        emit sigPressedChanged(false);
        if (guard.alive() == false)
            return;
        emit sigReleaseEvent(featureId, event, seqNum);
        if (guard.alive() == false)
            return;
        savedMouseEvent.reset();
    }
    QWidget::mouseReleaseEvent(event);
}
