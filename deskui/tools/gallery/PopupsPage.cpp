// Gallery pages of the pop-ups over the sample settings screen: toast and
// alert at once, the Yes/No question, the one-button notice, the busy box
// and the volume pop-up.
#include "GalleryPages.h"
#include "SampleScreen.h"

#include "AlertNotification.h"
#include "ConfirmationDialog.h"
#include "ProcessingDialog.h"
#include "SliderNotification.h"
#include "ToastNotification.h"
#include "UiConstants.h"

#include <QWidget>

namespace {

// The sample screen is built before the pop-ups here and on the other pages of this file, since
// later children are stacked above earlier ones.
void BuildToast(QWidget *page)
{
    BuildSampleScreen(page);
    // Both boxes are centred: 116 + 248 = 364 leaves 116 px on the right as well. The toast is
    // given y 272, the page's lower edge, and the alert y 2, close to the top.
    auto *toast = new ToastNotification(page, 116, 272, 248, 20, 1, QStringLiteral("#1D2E3D"),
                                        QStringLiteral("#6A7986"), 3, QStringLiteral("default"));
    auto *alert = new AlertNotification(page, 116, 2, 248, 20, QStringLiteral("#bf2626"), 4, QStringLiteral("default"));
    toast->addNotification(uiMsgCantServe);
    alert->alertMessage(QStringLiteral("Wrong Password"));
}

void BuildConfirm(QWidget *page)
{
    BuildSampleScreen(page);
    // The first flag separates the two uses of this dialog: true asks with Yes and No, false in
    // BuildNotice leaves a single button.
    auto *d = new ConfirmationDialog(page, true, true, QStringLiteral("default"), QStringLiteral("Yes"),
                                     QStringLiteral("No"));
    d->changeMessage(QStringLiteral("This will unregister the phone and disconnect any call. Do you want to continue?"));
}

void BuildNotice(QWidget *page)
{
    BuildSampleScreen(page);
    auto *d = new ConfirmationDialog(page, false, true, QStringLiteral("default"), QStringLiteral("Yes"),
                                     QStringLiteral("No"));
    d->changeMessage(QStringLiteral("Server Connectivity Failed"));
    // The button that remains in the notice is the No button, so its text is the one to replace;
    // the "Yes" passed above is not seen.
    d->changeNoButtonText(QStringLiteral("OK"));
}

void BuildProcessing(QWidget *page)
{
    BuildSampleScreen(page);
    auto *d = new ProcessingDialog(page, 0, QStringLiteral("Processing..."), false, false);
    // The busy box is brought up by this call, whereas the dialogs above are built without one.
    d->visibilityChanged(true, 200);
}

void BuildVolume(QWidget *page)
{
    BuildSampleScreen(page);
    auto *v = new SliderNotification(page, 1, 8, 0, imagePathPrefix + QStringLiteral("slider_icon0.png"), 270, 54,
                                     false);
    // Centres the pop-up and leaves 4 px below it: on a 480 x 272 page it goes to x 105, y 214.
    // The 270 and 54 repeat the size given to the constructor and have to follow it.
    v->move(page->width() / 2 - 270 / 2, page->height() - 54 - 4);
    // Written directly to the field before the pop-up is made visible, so it comes up at 5 within
    // its range of 1 to 8.
    v->currentValue = 5;
    v->makeVisible();
}

// Each call returns true, so the chain never stops early and all five pages are registered.
const bool registered = RegisterGalleryPage("toast", QSize(480, 272), BuildToast) &&
                        RegisterGalleryPage("confirm", QSize(480, 272), BuildConfirm) &&
                        RegisterGalleryPage("notice", QSize(480, 272), BuildNotice) &&
                        RegisterGalleryPage("processing", QSize(480, 272), BuildProcessing) &&
                        RegisterGalleryPage("volume", QSize(480, 272), BuildVolume);

}  // namespace
