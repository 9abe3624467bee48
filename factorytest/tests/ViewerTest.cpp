// The controller as the QML sees it, in the program's viewer.
#include "StationKit.h"

#include "QmlApplicationViewer.h"

#include <QFile>
#include <QQmlContext>
#include <QQuickItem>
#include <QUrl>

using namespace stationtest;

namespace {

TEST_F(Station, QmlCallsTheControllerAndItsBackspaceReachesTheFocusedInput)
{
    const std::string qml = root.root() + "/probe.qml";
    QFile f(QString::fromStdString(qml));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("import QtQuick\n"
            "Rectangle {\n"
            "    width: 480; height: 272\n"
            "    property string version: controller.getSoftwareVersion()\n"
            "    TextInput { objectName: \"input\"; focus: true; text: \"1234\"; cursorPosition: 4 }\n"
            "}\n");
    // Closing flushes the text to disk before the viewer loads it by URL.
    f.close();
    QmlApplicationViewer viewer;
    controller->setViewObject(&viewer);
    // The context property has to exist before setSource, since the version binding calls the
    // controller while the document loads.
    viewer.rootContext()->setContextProperty(QStringLiteral("controller"), controller.get());
    viewer.setSource(QUrl::fromLocalFile(QString::fromStdString(qml)));
    ASSERT_EQ(viewer.status(), QQuickView::Ready);
    viewer.showExpanded();
    viewer.requestActivate();
    // Lets the pending show and activation events be handled, so the focused TextInput can receive
    // the key.
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer.rootObject()->property("version").toString(), QStringLiteral("V01R10"));
    QObject *input = viewer.rootObject()->findChild<QObject *>(QStringLiteral("input"));
    ASSERT_NE(input, nullptr);
    // The cursor stands after the fourth character, so one backspace removes the 4 and leaves 123;
    // a key that missed the input would leave 1234.
    controller->sendBackSpaceKey();
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("123"));
}

}  // namespace
