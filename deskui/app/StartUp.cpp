/*
 * Prepares core dumps, runs two command-line tools and puts the first picture on the screen. The
 * first steps use no widgets and can run before the application object exists, while ShowSplash
 * needs a QApplication. Failures of the limits are only printed and the tools' results are
 * dropped, so start-up goes on.
 */
#include "StartUp.h"

#include "Image.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "WidgetPictures.h"
#include "phonesys/Tool.h"

#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

void PrintCoreLimit()
{
    struct rlimit lim;
    const int r = getrlimit(RLIMIT_CORE, &lim);
    // The space flag puts a blank before a non-negative number, so 0 reads "returned 0"; an
    // unlimited value, cast to int, prints as -1.
    printf("RLIMIT_CORE returned% d (% d,% d)\n", r, (int)lim.rlim_cur, (int)lim.rlim_max);
}

}  // namespace

void PrepareCoreDumps()
{
    printf("PR_GET_DUMPABLE returned% d\n", prctl(PR_GET_DUMPABLE));
    printf("PR_SET_DUMPABLE returned% d\n", prctl(PR_SET_DUMPABLE, 1));
    printf("PR_GET_DUMPABLE returned% d\n", prctl(PR_GET_DUMPABLE));
    PrintCoreLimit();
    struct rlimit lim;
    // Raising the hard limit takes privilege; when it is refused, setrlimit changes neither limit,
    // and the second print shows the old pair.
    lim.rlim_cur = RLIM_INFINITY;
    lim.rlim_max = RLIM_INFINITY;
    printf("RLIMIT_CORE returned% d\n", setrlimit(RLIMIT_CORE, &lim));
    PrintCoreLimit();
    fflush(stdout);
}

void SetCorePattern()
{
    static const char pattern[] = "/kolven/ramdisk/core\n";
    const char *const argv[] = {"tee", "-a", "/proc/sys/kernel/core_pattern", nullptr};
    SysToolIo_t io;
    memset(&io, 0, sizeof(io));
    io.stdinData = pattern;
    // sizeof counts the terminating zero, which must not be sent to the tool.
    io.stdinLen = sizeof(pattern) - 1;
    char echo[64];
    io.outBuf = echo;  // tee's copy of the line is not wanted
    io.outSize = sizeof(echo);
    SysRunTool(argv, &io);
}

void StopBootSplash()
{
    const char *const argv[] = {"killall", "bootsplash", nullptr};
    SysRunTool(argv, nullptr);
}

QWidget *ShowSplash()
{
    WidgetPicturesInit();
    Image *background = new Image(0, 0, imagePathPrefix + QStringLiteral("App_Background.png"), nullptr,
                                  IMAGE_TOP_LEFT, 0, true, true, true, false);
    background->setWindowFlags(Qt::FramelessWindowHint);
    // The children are placed from the picture's size: 480 by 272 puts the logo at x 240 and the
    // text at y 247.
    const int width = background->width();
    const int height = background->height();
    // Logo anchored at its top centre, 50 px below the top edge.
    new Image(width / 2, 50, imagePathPrefix + QStringLiteral("Kolven_Logo.png"), background, IMAGE_TOP_CENTER, 0,
              true, true, true, false);
    // Text anchored by its left edge's vertical centre, 25 px above the
    // bottom edge.
    new TextLabel(22, height - 25, 13, QStringLiteral("Starting DORVAN TK420..."), background,
                  QStringLiteral("#FFFFFF"), uiFontFamily, TEXT_LEFT_CENTER, 0, false, 0, 0, true, 1, false,
                  Qt::ElideRight, Qt::AlignJustify);
    // Shown last, because a child added to a visible parent stays hidden until it is shown itself.
    background->show();
    return background;
}
