#include "PopupSetup.h"

#include "AppController.h"
#include "ToastNotification.h"

#include <QWidget>

ToastNotification *CreateStartUpToast(QWidget *window, AppController *controller)
{
    ToastNotification *toast =
        new ToastNotification(window, window->width() / 2 - 124, window->height(), 248, 20, 1,
                              QStringLiteral("#1D2E3D"), QStringLiteral("#6A7986"), 3, QStringLiteral("default"));
    toast->clearFocus();
    if (controller != nullptr)
        QObject::connect(controller, &AppController::sigToastNotificationReceive, toast,
                         &ToastNotification::slotToastNotificationReceive, Qt::UniqueConnection);
    return toast;
}
