// The compiled-in picture set under imagePathPrefix.
#pragma once

// Registers the pictures with the resource system; safe to call often.
void WidgetPicturesInit();
