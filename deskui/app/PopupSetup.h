// The pop-ups of the program: the main window's shared processing dialog,
// toast, alert, confirmation dialogs, drop-down list and volume pop-up,
// made through its creation seam; the toast shows every notification from
// the daemon.
#pragma once

class AppController;

// Sets the main window's factories of the six pop-ups.
void InstallPopups();
// Connects the controller's notifications to the main window's toast.
void ConnectToast(AppController *controller);
