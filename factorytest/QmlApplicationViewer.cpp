/*
 * Closes the window when the QML engine emits quit, and lets the root item's size decide the
 * window's size.
 */
#include "QmlApplicationViewer.h"

#include <QQmlEngine>

QmlApplicationViewer::QmlApplicationViewer(QWindow *parent) : QQuickView(parent)
{
    connect(engine(), &QQmlEngine::quit, this, &QWindow::close);
    setResizeMode(QQuickView::SizeViewToRootObject);
}

void QmlApplicationViewer::setOrientation(ScreenOrientation orientation)
{
    (void)orientation;
}

void QmlApplicationViewer::showExpanded()
{
    show();
}
