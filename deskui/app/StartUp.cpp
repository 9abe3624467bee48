#include "StartUp.h"

#include "UiConstants.h"
#include "WidgetPictures.h"
#include "phonesys/Tool.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPixmap>

#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

const int kScreenWidth = 480;
const int kScreenHeight = 272;

void PrintCoreLimit()
{
    struct rlimit lim;
    const int r = getrlimit(RLIMIT_CORE, &lim);
    printf("RLIMIT_CORE returned% d (% d,% d)\n", r, (int)lim.rlim_cur, (int)lim.rlim_max);
}

// A picture from the resources; a plain panel of the given size and colour
// when the resource is missing.
QPixmap Picture(const QString &name, int w, int h, const char *colour)
{
    QPixmap pm(imagePathPrefix + name);
    if (pm.isNull() && w > 0) {
        pm = QPixmap(w, h);
        pm.fill(QColor(colour));
    }
    return pm;
}

}  // namespace

void PrepareCoreDumps()
{
    printf("PR_GET_DUMPABLE returned% d\n", prctl(PR_GET_DUMPABLE));
    printf("PR_SET_DUMPABLE returned% d\n", prctl(PR_SET_DUMPABLE, 1));
    printf("PR_GET_DUMPABLE returned% d\n", prctl(PR_GET_DUMPABLE));
    PrintCoreLimit();
    struct rlimit lim;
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
    QLabel *background = new QLabel(nullptr, Qt::FramelessWindowHint);
    const QPixmap bgPicture = Picture(QStringLiteral("App_Background.png"), kScreenWidth, kScreenHeight, "#000000");
    background->setPixmap(bgPicture);
    background->setGeometry(0, 0, bgPicture.width(), bgPicture.height());
    const int width = bgPicture.width();
    const int height = bgPicture.height();

    // Logo anchored at its top centre, 50 px below the top edge.
    const QPixmap logoPicture = Picture(QStringLiteral("Kolven_Logo.png"), 0, 0, nullptr);
    if (!logoPicture.isNull()) {
        QLabel *logo = new QLabel(background);
        logo->setPixmap(logoPicture);
        logo->setGeometry(width / 2 - logoPicture.width() / 2, 50, logoPicture.width(), logoPicture.height());
    }

    // Text anchored by its left edge's vertical centre, 25 px above the
    // bottom edge.
    QLabel *text = new QLabel(QStringLiteral("Starting DORVAN TK420..."), background);
    QFont font(uiFontFamily);
    font.setPixelSize(13);
    text->setFont(font);
    QPalette pal = text->palette();
    pal.setColor(QPalette::WindowText, QColor("#FFFFFF"));
    text->setPalette(pal);
    text->setAlignment(Qt::AlignJustify | Qt::AlignVCenter);
    text->adjustSize();
    text->move(22, (height - 25) - text->height() / 2);

    background->show();
    return background;
}
