// One application object for the helper tests (offscreen platform).
#pragma once

class QApplication;

QApplication *HelperApp();
