// The pop-ups of the program: until the main window exists, the toast over
// the start-up window, showing every notification from the daemon.
#pragma once

class AppController;
class QWidget;
class ToastNotification;

// The toast box on a 480 x 272 window: 248 px wide, centred, bottom at 270;
// connected to the controller's notifications when there is a controller.
ToastNotification *CreateStartUpToast(QWidget *window, AppController *controller);
