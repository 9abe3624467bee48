// Pages of the widget gallery beside its default window. Each page lives
// in its own source file and registers itself at start-up:
//   const bool registered = RegisterGalleryPage("keys", {480, 320}, BuildKeysPage);
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

struct GalleryPage {
    QString name;
    QSize size;
    void (*build)(QWidget *page);
};

bool RegisterGalleryPage(const QString &name, QSize size, void (*build)(QWidget *page));
// The page of that name, or null.
const GalleryPage *FindGalleryPage(const QString &name);
QStringList GalleryPageNames();

// Small grey caption under a sample, for the screenshots.
void GalleryNote(QWidget *page, int x, int y, const QString &text);
// Fills the page with the screen ground.
void GalleryGround(QWidget *page);
