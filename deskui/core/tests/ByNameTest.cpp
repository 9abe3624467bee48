// Connections and calls by exact signature, and the unresolved list.
#include "ByName.h"
#include "KeyDelivery.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// Serves as both ends of the connections and writes down what reaches it. Since the class has
// Q_OBJECT and lives in a .cpp file, the generated ByNameTest.moc must be included at the end.
class Peer : public QObject {
    Q_OBJECT
public:
    QStringList seen;
    int answer = 7;
public slots:
    void take(quint8 v) { seen << QStringLiteral("take %1").arg(v); }
    // Returns 7 only for true, so a correct result shows that both the argument and the return
    // value got through.
    int ask(bool flag) { return flag ? answer : -1; }
signals:
    void sigValue(quint8 v);
    void sigRelay(quint8 v);

protected:
    // Records key presses and still hands every event on to QObject.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            seen << QStringLiteral("key %1 '%2'").arg(static_cast<QKeyEvent *>(e)->key()).arg(
                        static_cast<QKeyEvent *>(e)->text());
        return QObject::event(e);
    }
};

TEST(ByName, ConnectsOnceByExactSignatureAndRelays)
{
    Peer a, b;
    EXPECT_TRUE(ConnectByName(&a, "sigValue(quint8)", &b, "take(quint8)"));
    // Unique: the second connection is refused, one call per emit.
    EXPECT_FALSE(ConnectByName(&a, "sigValue(quint8)", &b, "take(quint8)"));
    // The last argument allows a signal as the target. An emit of sigRelay(4) then runs through
    // sigValue to take on the other peer, which sees it once.
    EXPECT_TRUE(ConnectByName(&a, "sigRelay(quint8)", &a, "sigValue(quint8)", true));
    emit a.sigRelay(4);
    EXPECT_EQ(b.seen, QStringList({"take 4"}));
    // A wrong parameter type or a signal named as slot does not connect.
    EXPECT_FALSE(ConnectByName(&a, "sigValue(int)", &b, "take(int)"));
    // The same kind of target without that argument is refused.
    EXPECT_FALSE(ConnectByName(&a, "sigValue(quint8)", &b, "sigRelay(quint8)"));
    EXPECT_FALSE(ConnectByName(nullptr, "sigValue(quint8)", &b, "take(quint8)"));
}

TEST(ByName, InvokesWithResultAndIsNullSafe)
{
    Peer p;
    int r = 0;
    EXPECT_TRUE(InvokeByName(&p, "ask", Q_RETURN_ARG(int, r), Q_ARG(bool, true)));
    EXPECT_EQ(r, 7);
    EXPECT_TRUE(InvokeByName(&p, "take", Q_ARG(quint8, 3)));
    // The parameter type must match: a QString finds no take(quint8), and the slot does not run,
    // as the final list shows.
    EXPECT_FALSE(InvokeByName(&p, "take", Q_ARG(QString, "x")));
    EXPECT_FALSE(InvokeByName(nullptr, "take", Q_ARG(quint8, 3)));
    EXPECT_EQ(p.seen, QStringList({"take 3"}));
}

TEST(ByName, UnresolvedListNamesEachMissingEndOnce)
{
    Peer p;
    UnresolvedList list;
    // A null object is listed by its name as missing, and the method on its side is not looked at.
    // The second call names Gone again without adding an entry.
    list.wire("Gone", nullptr, "sigX()", "Peer", &p, "take(quint8)", false);
    list.wire("Peer", &p, "sigValue(quint8)", "Gone", nullptr, "slotY()", false);
    // Both ends are wrong here, and each gets its own entry. Ends that resolve, such as ask(bool)
    // or objectName, leave no trace in the list.
    list.wire("Peer", &p, "sigNope()", "Peer", &p, "take(int)", false);
    list.checkMethod("Peer", &p, "ask(bool)");
    list.checkMethod("Peer", &p, "ask(int)");
    list.checkProperty("Peer", &p, "objectName");
    list.checkProperty("Peer", &p, "level");
    EXPECT_EQ(list.entries(), QStringList({"Gone (missing)", "Peer sigNope()", "Peer take(int)", "Peer ask(int)",
                                           "Peer level"}));
}

TEST(KeyDelivery, GoesToTheResolvedTargetOrNowhere)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name};
    // The application object keeps a reference to argc and the argv pointer, so both are locals
    // that outlive it.
    QCoreApplication app(argc, argv);
    Peer p;
    SetKeyTargetResolver([&p] { return &p; });
    EXPECT_TRUE(DeliverKey(QEvent::KeyPress, Qt::Key_5, QStringLiteral("5")));
    SetKeyTargetResolver([] { return nullptr; });
    EXPECT_FALSE(DeliverKey(QEvent::KeyPress, Qt::Key_6, QStringLiteral("6")));
    // The first resolver captured the local peer by reference; clearing it leaves no resolver
    // behind that points into this test.
    SetKeyTargetResolver(nullptr);
    // Qt::Key_5 has the value 53. The 6 is absent because its resolver gave no target.
    EXPECT_EQ(p.seen, QStringList({"key 53 '5'"}));
}

}  // namespace

#include "ByNameTest.moc"
