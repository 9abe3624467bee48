/*
 * Creates the QApplication on the first call and returns that same object afterwards.
 */
#include "HelperApp.h"

#include <QApplication>

QApplication *HelperApp()
{
    // Static, because QApplication keeps using argc and argv after construction.
    static int argc = 1;
    static char name[] = "deskhelpers_tests";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return app;
}
