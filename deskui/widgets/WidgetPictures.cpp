/*
 * Registers the compiled-in pictures once, through a static set on first call.
 */
#include "WidgetPictures.h"

#include <QtGlobal>

void WidgetPicturesInit()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(widgetpictures);
        return true;
    }();
    (void)done;
}
