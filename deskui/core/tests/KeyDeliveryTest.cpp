// Key events reach the resolved target.
#include "KeyDelivery.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// Records key presses as text, so that target, key code and typed text can be compared together.
class Peer : public QObject {
    Q_OBJECT
public:
    QStringList seen;

protected:
    bool event(QEvent *e) override
    {
        // The type is checked first because only key events may be cast to QKeyEvent.
        if (e->type() == QEvent::KeyPress)
            seen << QStringLiteral("key %1 '%2'").arg(static_cast<QKeyEvent *>(e)->key()).arg(
                        static_cast<QKeyEvent *>(e)->text());
        return QObject::event(e);
    }
};

TEST(KeyDelivery, GoesToTheResolvedTargetOrNowhere)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name};
    QCoreApplication app(argc, argv);
    Peer p;
    SetKeyTargetResolver([&p] { return &p; });
    EXPECT_TRUE(DeliverKey(QEvent::KeyPress, Qt::Key_5, QStringLiteral("5")));
    SetKeyTargetResolver([] { return nullptr; });
    EXPECT_FALSE(DeliverKey(QEvent::KeyPress, Qt::Key_6, QStringLiteral("6")));
    // Clears the resolver so that none set here outlasts the test.
    SetKeyTargetResolver(nullptr);
    // Qt::Key_5 is 53, and key 6 must not appear.
    EXPECT_EQ(p.seen, QStringList({"key 53 '5'"}));
}

}  // namespace

#include "KeyDeliveryTest.moc"
