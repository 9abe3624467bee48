// A settings screen for the pop-up pages of the gallery: background, title
// bar and a few captioned rows with their values.
#pragma once

class QWidget;

void BuildSampleScreen(QWidget *page);
