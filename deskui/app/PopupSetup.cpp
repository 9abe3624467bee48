/*
 * Registers creation functions for six pop-ups under their names and ties the toast to the
 * controller in a separate, later step. Each function unpacks a list of untyped arguments by
 * position, so the order in the list has to match the constructor's parameters. ConnectToast reads
 * the global toast pointer, so it has an effect only once that toast has been built.
 */
#include "PopupSetup.h"

#include "AlertNotification.h"
#include "AppController.h"
#include "ComboBoxList.h"
#include "ConfirmationDialog.h"
#include "MainWindow.h"
#include "ProcessingDialog.h"
#include "SliderNotification.h"
#include "ToastNotification.h"

#include <QAbstractListModel>
#include <QVariantList>

void InstallPopups()
{
    // Each gets the constructor arguments the window passes after the parent.
    MainWindow::setScreenFactory("ProcessingDialog", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        // QVariantList::value gives an invalid QVariant past the end of the list, and toInt,
        // toBool and toString turn that into 0, false and an empty string. A short list therefore
        // yields defaults, not an out-of-range access.
        return new ProcessingDialog(parent, a.value(0).toInt(), a.value(1).toString(), a.value(2).toBool(),
                                    a.value(3).toBool());
    });
    MainWindow::setScreenFactory("ToastNotification", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        return new ToastNotification(parent, a.value(0).toInt(), a.value(1).toInt(), a.value(2).toInt(),
                                     a.value(3).toInt(), a.value(4).toInt(), a.value(5).toString(),
                                     a.value(6).toString(), a.value(7).toInt(), a.value(8).toString());
    });
    MainWindow::setScreenFactory("AlertNotification", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        return new AlertNotification(parent, a.value(0).toInt(), a.value(1).toInt(), a.value(2).toInt(),
                                     a.value(3).toInt(), a.value(4).toString(), a.value(5).toInt(),
                                     a.value(6).toString());
    });
    MainWindow::setScreenFactory("ConfirmationDialog", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        return new ConfirmationDialog(parent, a.value(0).toBool(), a.value(1).toBool(), a.value(2).toString(),
                                      a.value(3).toString(), a.value(4).toString());
    });
    MainWindow::setScreenFactory("ComboBoxList", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        // The list model travels as a QObject pointer inside the variant; the cast back gives null
        // when the argument is missing or is not a QAbstractListModel.
        return new ComboBoxList(parent, a.value(0).toString(),
                                qobject_cast<QAbstractListModel *>(a.value(1).value<QObject *>()), a.value(2).toBool(),
                                a.value(3).toBool(), a.value(4).toBool(), a.value(5).toBool(), a.value(6).toBool(),
                                a.value(7).toBool(), a.value(8).toBool());
    });
    MainWindow::setScreenFactory("SliderNotification", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        return new SliderNotification(parent, a.value(0).toInt(), a.value(1).toInt(), a.value(2).toInt(),
                                      a.value(3).toString(), a.value(4).toInt(), a.value(5).toInt(),
                                      a.value(6).toBool());
    });
}

void ConnectToast(AppController *controller)
{
    // The cast gives null for a null pointer or another widget type, and then nothing is
    // connected. The unique connection keeps a second call with the same pair from delivering each
    // notification twice.
    ToastNotification *toast = qobject_cast<ToastNotification *>(gToastNotification);
    if (controller != nullptr && toast != nullptr)
        QObject::connect(controller, &AppController::sigToastNotificationReceive, toast,
                         &ToastNotification::slotToastNotificationReceive, Qt::UniqueConnection);
}
