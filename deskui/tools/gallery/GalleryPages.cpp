/*
 * Keeps the table of gallery pages and draws the ground and captions they share. Page files add
 * themselves during static initialization, and main later looks one up by name and calls its build
 * function.
 */
#include "GalleryPages.h"

#include "Rectangle.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QWidget>

#include <map>

namespace {

std::map<QString, GalleryPage> &Pages()
{
    // A function-local static is created on first use, so a page file may register before this
    // file's own globals are set up.
    static std::map<QString, GalleryPage> pages;
    return pages;
}

}  // namespace

bool RegisterGalleryPage(const QString &name, QSize size, void (*build)(QWidget *page))
{
    // Registering a name again replaces the earlier page.
    Pages()[name] = GalleryPage{name, size, build};
    return true;
}

const GalleryPage *FindGalleryPage(const QString &name)
{
    // The pointer refers into the map and stays valid while the entry exists; nothing here removes
    // one.
    const auto it = Pages().find(name);
    return it == Pages().end() ? nullptr : &it->second;
}

QStringList GalleryPageNames()
{
    QStringList names;
    // The map is ordered by key, so the names come out sorted, whatever order the files registered
    // in.
    for (const auto &p : Pages())
        names << p.first;
    return names;
}

void GalleryNote(QWidget *page, int x, int y, const QString &text)
{
    new TextLabel(x, y, 10, text, page, QStringLiteral("#A0A0A0"), uiFontFamily, TEXT_TOP_LEFT, 0, false, 0, 0,
                  true, 1, false, Qt::ElideRight, Qt::AlignJustify);
}

void GalleryGround(QWidget *page)
{
    new Rectangle(0, 0, page->width(), page->height(), QStringLiteral("#1D2E3D"), page, 0, 0,
                  QStringLiteral("#1D2E3D"), 1.0f);
}
