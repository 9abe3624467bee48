// Puts the feature-menu model and the screens into the program: the
// controller's "AppMenu" factory and the main window's screen factories,
// set before either is built.
#pragma once

void InstallScreens();
// The feature-window host's factories of the 28 feature windows.
void InstallFeatureWindows();
