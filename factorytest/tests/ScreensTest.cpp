// The test station's screens with the real controller on the simulated
// board: main.qml from its resource URL, flows ending in the report.
#include "StationKit.h"

#include "QmlApplicationViewer.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

using namespace stationtest;

namespace {

QStringList problems;

void FailOnWarnings(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        problems << msg;
}

class Screens : public Station {
protected:
    void SetUp() override
    {
        Station::SetUp();
        problems.clear();
        qInstallMessageHandler(FailOnWarnings);
        viewer = std::make_unique<QmlApplicationViewer>();
        controller->setViewObject(viewer.get());
        viewer->rootContext()->setContextProperty(QStringLiteral("controller"), controller.get());
        viewer->setSource(QUrl(QStringLiteral("qrc:///qml/TK420_Production/main.qml")));
        viewer->showExpanded();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        viewer.reset();
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        Station::TearDown();
    }
    // An item of the scene by its object name (repeated items are not the
    // QObject children of their parents).
    static QQuickItem *Find(QQuickItem *in, const QString &name)
    {
        if (in->objectName() == name)
            return in;
        for (QQuickItem *child : in->childItems())
            if (QQuickItem *found = Find(child, name))
                return found;
        return nullptr;
    }
    QObject *item(const char *name) { return Find(viewer->contentItem(), QLatin1String(name)); }
    QString text(const char *name) { return item(name)->property("text").toString(); }
    void tap(const char *name)
    {
        auto *i = qobject_cast<QQuickItem *>(item(name));
        ASSERT_NE(i, nullptr) << name;
        QPointF c = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
        QTest::mouseClick(viewer.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    }
    void shot(const char *name)
    {
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        viewer->grabWindow().save(QStringLiteral(SCREENSHOT_DIR "/factorytest_") + QLatin1String(name) +
                                  QStringLiteral(".png"));
    }
    QObject *footerButton(int n)
    {
        return item(n == 1 ? "footerButton1" : "footerButton2");
    }

    std::unique_ptr<QmlApplicationViewer> viewer;
};

TEST_F(Screens, MainMenuStartsWithEverythingNotTested)
{
    ASSERT_EQ(viewer->status(), QQuickView::Ready);
    for (int id = 1; id <= 8; id++) {
        QObject *b = item(("menuButton" + std::to_string(id)).c_str());
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(b->property("statusText").toString(), QStringLiteral("Not Tested")) << id;
    }
    EXPECT_EQ(footerButton(1)->property("text").toString(), QStringLiteral("Generate Report"));
    EXPECT_FALSE(footerButton(1)->property("enabled").toBool());
    shot("menu_fresh");
}

TEST_F(Screens, LedTestPassRecordsEveryLedAndTheReport)
{
    tap("menuButton1");
    EXPECT_EQ(text("instruction1"), QStringLiteral("Tap \"Start\" button to start the test"));
    tap("footerButton1");
    QTimer *glow = controller->glowTimer();
    ASSERT_NE(glow, nullptr);
    for (int i = 0; i < 47; i++)
        Fire(glow);
    EXPECT_EQ(text("instruction1"), QStringLiteral("LED Test is completed."));
    tap("footerButton1");
    EXPECT_EQ(controller->reportItem(0), 3);
    for (int led = 0; led < 17; led++)
        EXPECT_EQ(controller->ledStatus(led), 3) << led;
    EXPECT_TRUE(footerButton(1)->property("enabled").toBool()) << "a result enables the report";
    shot("menu_led_pass");
}

TEST_F(Screens, LedFailWithOnlyRingerListsTheRinger)
{
    tap("menuButton1");
    tap("footerButton1");
    for (int i = 0; i < 47; i++)
        Fire(controller->glowTimer());
    tap("footerButton2");
    tap("footerButton1");
    EXPECT_EQ(text("failMessage"), QStringLiteral("Button is not selected. Please select any button."));
    tap("led_Ringer");
    shot("led_fail_select");
    tap("footerButton1");
    EXPECT_EQ(controller->reportItem(0), 2);
    EXPECT_EQ(controller->getLEDReportData(), QStringLiteral(" - Ringer \n"));
}

}  // namespace
