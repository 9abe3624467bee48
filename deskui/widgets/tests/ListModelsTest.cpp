// The option-list models under Qt's model tester: roles, inserts against
// resets, accessors outside the rows.
#include "CallScreenListModel.h"
#include "ComboBoxListModel.h"

#include "GuiTestKit.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>

namespace {

// What the views were told: "insert@row" or "reset", in order.
class ModelLog {
public:
    // The connections have no context object of their own and are not cut when the log is
    // destroyed, so the model must not change after its log is gone.
    explicit ModelLog(QAbstractItemModel *model)
    {
        QObject::connect(model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex &, int first, int last) {
                             // A "+" marks an insert of several rows: rows 1 to 2 read
                             // "insert@1+". The expected lists here have none, so rows must be
                             // announced one at a time.
                             log << QStringLiteral("insert@%1").arg(first) + (first == last ? "" : "+");
                         });
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { log << QStringLiteral("reset"); });
        // No case expects "changed". It is logged so that a model that starts to send dataChanged
        // fails the comparison.
        QObject::connect(model, &QAbstractItemModel::dataChanged, [this] { log << QStringLiteral("changed"); });
    }
    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }

private:
    QStringList log;
};

// Reads through data() with role 34, as a view would, so it tests what the model shows and not
// what its own getters return.
QStringList Texts(QAbstractItemModel *m)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data(34).toString();
    return out;
}

TEST(ComboBoxListModelTest, RolesAndNames)
{
    GuiApp();
    ComboBoxListModel m;
    // The tester listens from here on and checks the model's signals and indexes at every change.
    // In Fatal mode an inconsistency ends the whole test program, not just this test.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The second argument picks the overload: a number is stored as the port type with an empty
    // picture, a string as the picture with port type -1.
    m.addModelData("Tune 3", 3);
    m.addModelData("Away", ":/qml_TK430/images/Presence_Icon2.png");
    const QModelIndex plain = m.index(0, 0), pictured = m.index(1, 0);
    // Role 36 lies just past the model's own roles. It and EditRole must give an invalid QVariant,
    // which differs from the empty string that role 33 gives for a row without a picture.
    const struct {
        int role;
        QVariant plain, pictured;
    } roles[] = {
        {Qt::DisplayRole, "Tune 3", "Away"},
        {34, "Tune 3", "Away"},
        {33, "", ":/qml_TK430/images/Presence_Icon2.png"},
        {35, 3, -1},
        {36, QVariant(), QVariant()},
        {Qt::EditRole, QVariant(), QVariant()},
    };
    for (const auto &r : roles) {
        EXPECT_EQ(m.data(plain, r.role), r.plain) << r.role;
        EXPECT_EQ(m.data(pictured, r.role), r.pictured) << r.role;
    }
    EXPECT_EQ(m.data(QModelIndex(), 34), QVariant());
    EXPECT_EQ(m.data(m.index(2, 0), 34), QVariant());
    const QHash<int, QByteArray> names = m.roleNames();
    EXPECT_EQ(names.value(33), "selectedIcon");
    EXPECT_EQ(names.value(34), "popUpOption");
    EXPECT_EQ(names.value(35), "PortType");
    // The standard role names have to remain beside the model's own, so roleNames() must extend
    // the default set and not replace it.
    EXPECT_EQ(names.value(Qt::DisplayRole), "display");
    EXPECT_EQ(m.rowCount(plain), 2) << "the count whatever the parent";
}

TEST(ComboBoxListModelTest, InsertsAgainstResets)
{
    GuiApp();
    // An added row is told as an insert, so views keep their selection and scroll place. Replacing
    // a row is told as a reset, which makes them start over. A row number past the end is brought
    // back to the count: 7 with two rows inserts at 2.
    const struct {
        const char *what;
        QStringList rows;
        std::function<void(ComboBoxListModel &)> change;
        QStringList told;
        QStringList after;
    } cases[] = {
        {"append", {"A"}, [](ComboBoxListModel &m) { m.addModelData("B", 1); }, {"insert@1"}, {"A", "B"}},
        {"append with a picture", {}, [](ComboBoxListModel &m) { m.addModelData("B", QString("p.png")); },
         {"insert@0"}, {"B"}},
        {"replace row 0", {"A", "B", "C"}, [](ComboBoxListModel &m) { m.addModelDataAtIndex("X", -1, 0); },
         {"reset"}, {"X", "B", "C"}},
        {"row 0 of an empty model appends", {}, [](ComboBoxListModel &m) { m.addModelDataAtIndex("X", 4, 0); },
         {"insert@0"}, {"X"}},
        {"row 7 of two appends at 2", {"A", "B"}, [](ComboBoxListModel &m) { m.addModelDataAtIndex("X", 1, 7); },
         {"insert@2"}, {"A", "B", "X"}},
        {"replace with a picture", {"A", "B"},
         [](ComboBoxListModel &m) { m.addModelDataAtIndex("X", QString("p.png"), 1, 9); }, {"reset"}, {"A", "X"}},
        {"negative row refused", {"A"}, [](ComboBoxListModel &m) { m.addModelDataAtIndex("X", 1, -1); }, {},
         {"A"}},
        {"clear", {"A", "B"}, [](ComboBoxListModel &m) { m.clearModel(); }, {"reset"}, {}},
        {"clear an empty model still resets", {}, [](ComboBoxListModel &m) { m.clearModel(); }, {"reset"}, {}},
        {"refresh", {"A"}, [](ComboBoxListModel &m) { m.refresh(); }, {"reset"}, {"A"}},
    };
    for (const auto &c : cases) {
        ComboBoxListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The starting rows go in before the log is connected, so their inserts do not appear in
        // what the case is compared with.
        for (const QString &r : c.rows)
            m.addModelData(r, 0);
        ModelLog log(&m);
        c.change(m);
        EXPECT_EQ(log.take(), c.told) << c.what;
        EXPECT_EQ(Texts(&m), c.after) << c.what;
    }
}

TEST(ComboBoxListModelTest, AccessorsOutsideTheRows)
{
    ComboBoxListModel m;
    m.addModelData("Tune 1", 7);
    // In the picture form the row comes before the port type, so this is row 1 with type 8. The
    // form without a picture takes them the other way round.
    m.addModelDataAtIndex("Tune 2", QString(), 1, 8);
    // With two rows, these are one before the first, one past the last and one well beyond.
    for (int row : {-1, 2, 5}) {
        EXPECT_EQ(m.getData(row), "") << row;
        EXPECT_EQ(m.getPortType(row), -1) << row;
        EXPECT_EQ(m.getFacilityId(row), -1) << row;
    }
    EXPECT_EQ(m.getData(1), "Tune 2");
    EXPECT_EQ(m.getPortType(1), 8);
    // For a row added with a plain number, the facility id is that same number.
    EXPECT_EQ(m.getFacilityId(0), 7);
    EXPECT_EQ(m.data(m.index(0, 0), 33), "");
}

TEST(CallScreenListModelTest, RolesAndAccessors)
{
    GuiApp();
    CallScreenListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(m.rowCount(), 0);
    // On a row that does not exist, the getters answer 255 for the id, 18 for the state and an
    // empty text.
    EXPECT_EQ(m.getCallId(0), 255);
    EXPECT_EQ(m.getCallState(0), 18);
    EXPECT_EQ(m.getText(0), "");
    // The arguments are call id, text, call state and row. Row 0 of an empty model equals the
    // count, so this appends.
    m.addModelDataAtIndex(5, "Anna Berg", 8, 0);
    const QModelIndex i = m.index(0, 0);
    const struct {
        int role;
        QVariant value;
    } roles[] = {{0, "Anna Berg"}, {34, "Anna Berg"}, {33, 5}, {35, 8}, {32, QVariant()}, {36, QVariant()}};
    for (const auto &r : roles)
        EXPECT_EQ(m.data(i, r.role), r.value) << r.role;
    EXPECT_EQ(m.roleNames().value(33), "callID");
    EXPECT_EQ(m.roleNames().value(34), "popUpOption");
    EXPECT_EQ(m.roleNames().value(35), "callState");
    EXPECT_EQ(m.data(m.index(1, 0), 34), QVariant());
    for (int row : {-1, 1, 9}) {
        EXPECT_EQ(m.getCallId(row), 255) << row;
        EXPECT_EQ(m.getCallState(row), 18) << row;
        EXPECT_EQ(m.getText(row), "") << row;
    }
}

TEST(CallScreenListModelTest, InsertsAgainstResets)
{
    GuiApp();
    // The two ways of adding treat a bad index differently. insertModelData() moves it into range,
    // -1 to 0 and 5 to 2, and shifts the rows behind it. addModelDataAtIndex() refuses a negative
    // one, replaces an existing row and appends for anything from the count up.
    const struct {
        const char *what;
        std::function<void(CallScreenListModel &)> change;
        QStringList told;
        QStringList after;
    } cases[] = {
        {"insert at -1 goes first", [](CallScreenListModel &m) { m.insertModelData(255, "New number", 23, -1); },
         {"insert@0"}, {"New number", "A", "B"}},
        {"insert at 0", [](CallScreenListModel &m) { m.insertModelData(255, "New number", 23, 0); }, {"insert@0"},
         {"New number", "A", "B"}},
        {"insert at 5 goes last", [](CallScreenListModel &m) { m.insertModelData(3, "C", 8, 5); }, {"insert@2"},
         {"A", "B", "C"}},
        {"index 1 replaces", [](CallScreenListModel &m) { m.addModelDataAtIndex(3, "C", 8, 1); }, {"reset"},
         {"A", "C"}},
        {"index 2 appends", [](CallScreenListModel &m) { m.addModelDataAtIndex(3, "C", 8, 2); }, {"insert@2"},
         {"A", "B", "C"}},
        {"index 7 appends", [](CallScreenListModel &m) { m.addModelDataAtIndex(3, "C", 8, 7); }, {"insert@2"},
         {"A", "B", "C"}},
        {"negative index refused", [](CallScreenListModel &m) { m.addModelDataAtIndex(3, "C", 8, -2); }, {},
         {"A", "B"}},
        {"clear", [](CallScreenListModel &m) { m.clearModel(); }, {"reset"}, {}},
    };
    for (const auto &c : cases) {
        CallScreenListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // A and B are added before the log is connected, so each case starts with two rows and an
        // empty log.
        m.addModelDataAtIndex(1, "A", 8, 0);
        m.addModelDataAtIndex(2, "B", 8, 1);
        ModelLog log(&m);
        c.change(m);
        EXPECT_EQ(log.take(), c.told) << c.what;
        EXPECT_EQ(Texts(&m), c.after) << c.what;
    }
    CallScreenListModel empty;
    ModelLog log(&empty);
    empty.clearModel();
    EXPECT_EQ(log.take(), QStringList{"reset"}) << "clearing an empty model still resets";
    EXPECT_EQ(empty.rowCount(), 0);
    empty.insertModelData(255, "New number", 23, 0);
    // 255 is also the answer for a missing row, so this line alone proves little. The state 23
    // shows that the row is there, since a missing one would give 18.
    EXPECT_EQ(empty.getCallId(0), 255);
    EXPECT_EQ(empty.getCallState(0), 23);
}

}  // namespace
