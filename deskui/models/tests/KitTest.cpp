// The model kit: versioned GUI files, daemon images, staged copies, text
// fields, the one-request rule and the list-model base; the registrars.
#include "AppModel.h"
#include "CnfgKit.h"
#include "DebugCnfg.h"
#include "DeskModels.h"
#include "ListModelBase.h"
#include "ModelFixture.h"

#include "common/CnfgFiles.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>

namespace {

const char kFile[] = "kit.cnfg";
const std::string kPath = std::string(CNFG_DIR) + kFile;
const std::string kStaged = std::string(CNFG_STAGING_DIR) + kFile;

// Two single bytes, so there is no padding and the image is exactly two bytes; the versioned form
// puts one version byte before them.
struct Rec {
    quint8 a;
    quint8 b;
};

// Stands for a model's own validity check: the cases use 1 and 3 as accepted values and 7 as a
// refused one.
bool SmallA(const void *r)
{
    return static_cast<const Rec *>(r)->a < 5;
}

using KitTest = ModelTest;

TEST_F(KitTest, VersionedGuiFile)
{
    // The version asked for is 1. "Other version" fails on its first byte, "short" has one of the
    // two record bytes, and "refused" has the right size and version but a = 7 fails SmallA.
    const struct {
        const char *name;
        bool present;
        std::string bytes;
        bool read;
        Rec after;  // the record after the load
    } cases[] = {
        {"missing", false, "", false, {9, 9}},
        {"other version", true, std::string("\x02\x01\x02", 3), false, {9, 9}},
        {"short", true, std::string("\x01\x01", 2), false, {9, 9}},
        {"refused", true, std::string("\x01\x07\x02", 3), false, {9, 9}},
        {"good", true, std::string("\x01\x01\x02", 3), true, {1, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case, because a failed load writes a file that the next case would
        // otherwise find.
        phonetest::TempPhoneRoot fresh;
        if (c.present)
            fresh.writeFile(kPath, c.bytes);
        // The record's contents before the load are the defaults: 9, 9 must survive a failed load
        // and is what gets written. SmallA would refuse a = 9, so the defaults are not held to
        // that check.
        Rec rec = {9, 9};
        EXPECT_EQ(CnfgKit::LoadGuiFile(kFile, 1, &rec, sizeof(rec), SmallA), c.read);
        EXPECT_EQ(rec.a, c.after.a);
        EXPECT_EQ(rec.b, c.after.b);
        // A failed load writes the defaults back.
        EXPECT_EQ(fresh.readFile(kPath), c.read ? c.bytes : std::string("\x01\x09\x09", 3));
    }
}

TEST_F(KitTest, DebugSettingsMakeTheirFolder)
{
    // Nothing is written here beforehand; constructing the model is enough to produce the file,
    // one version byte followed by the record.
    phonetest::TempPhoneRoot bare;
    DebugCnfg model;
    EXPECT_EQ(bare.readFile(std::string(CNFG_DIR) + DEBUG_CNFG_FILE).size(), 1 + sizeof(DebugCnfg_t));
}

TEST_F(KitTest, DaemonImageIsNeverCreatedAndReadWholeOnly)
{
    Rec rec = {1, 2};
    // With no file in place the write must fail and must not create one.
    EXPECT_FALSE(CnfgKit::WriteDaemonImage(kFile, &rec, sizeof(rec)));
    EXPECT_FALSE(root.exists(kPath));

    // One byte where the record needs two: the read fails and leaves rec at 1, 2. The write that
    // follows succeeds because the file exists, whatever its size, and stores the two bytes
    // without a version byte.
    root.writeFile(kPath, "\x05");
    EXPECT_FALSE(CnfgKit::ReadDaemonImage(kFile, false, &rec, sizeof(rec)));
    EXPECT_EQ(rec.a, 1);
    EXPECT_TRUE(CnfgKit::WriteDaemonImage(kFile, &rec, sizeof(rec)));
    EXPECT_EQ(root.readFile(kPath), std::string("\x01\x02", 2));

    // The second argument of ReadDaemonImage picks the staged folder; the file in place still
    // holds 1, 2, so b = 4 can come only from the staged copy.
    root.writeFile(kStaged, std::string("\x03\x04", 2));
    EXPECT_TRUE(CnfgKit::ReadDaemonImage(kFile, true, &rec, sizeof(rec)));
    EXPECT_EQ(rec.b, 4);
}

TEST_F(KitTest, OnlyAnAcceptedStagedCopyIsAdopted)
{
    Rec rec = {1, 1};
    EXPECT_FALSE(CnfgKit::AdoptStagedImage(kFile, &rec, sizeof(rec), SmallA));  // none staged
    // A refused copy must leave both sides alone: the record keeps its 1 and no configuration file
    // appears.
    root.writeFile(kStaged, std::string("\x07\x07", 2));
    EXPECT_FALSE(CnfgKit::AdoptStagedImage(kFile, &rec, sizeof(rec), SmallA));
    EXPECT_EQ(rec.a, 1);
    EXPECT_FALSE(root.exists(kPath));
    root.writeFile(kStaged, std::string("\x03\x04", 2));
    // An accepted copy goes both into the record and into the configuration folder, byte for byte.
    EXPECT_TRUE(CnfgKit::AdoptStagedImage(kFile, &rec, sizeof(rec), SmallA));
    EXPECT_EQ(rec.a, 3);
    EXPECT_EQ(root.readFile(kPath), std::string("\x03\x04", 2));
}

TEST_F(KitTest, TextFields)
{
    // Room for four characters and the terminator, so "abcd" just fits and "abcde" is refused
    // whole instead of being cut, leaving the earlier text.
    char field[5];
    std::memset(field, 'x', sizeof(field));
    EXPECT_TRUE(CnfgKit::SetText(field, QStringLiteral("abcd")));
    EXPECT_EQ(CnfgKit::Text(field), "abcd");
    EXPECT_FALSE(CnfgKit::SetText(field, QStringLiteral("abcde")));
    EXPECT_EQ(CnfgKit::Text(field), "abcd");
    // A field without its terminator is read within its width.
    char unterminated[2][3] = {{'a', 'b', 'c'}, {'d', 'e', 'f'}};
    // The second row follows directly in memory, so a read past the width of three would show "d"
    // after "abc".
    EXPECT_EQ(CnfgKit::Text(unterminated[0]), "abc");
    // Four characters give eight stars, so the mask does not show the text's length.
    EXPECT_EQ(CnfgKit::Masked(QStringLiteral("1234")), "********");
}

// Nothing is refused while a request waits: the second goes out too, one
// answer ends the wait, a stray answer is ignored, and the daemon's start
// ends what waits.
TEST_F(KitTest, OutstandingRequestRefusesNothing)
{
    OutstandingRequest request("Test");
    int sends = 0;
    bool linkUp = false;
    // Counts the attempt even when the link refuses it, which is why three submits, one of them
    // refused, make sends 3.
    auto send = [&] { ++sends; return linkUp; };

    EXPECT_FALSE(request.answer());  // nothing outstanding: ignored
    EXPECT_FALSE(request.submit(send));  // link refused: nothing waits
    EXPECT_FALSE(request.pending());
    linkUp = true;
    EXPECT_TRUE(request.submit(send));
    EXPECT_TRUE(request.submit(send));  // a second one goes out too
    EXPECT_EQ(sends, 3);
    // Two requests are out, but the wait is one state and not a count: the first answer ends it
    // and the next finds nothing.
    EXPECT_TRUE(request.answer());
    EXPECT_FALSE(request.answer());

    // The daemon's start ends every outstanding request.
    EXPECT_TRUE(request.submit(send));
    AppModel model;
    // Drops whatever the model schedules, so nothing runs later than this call and the start
    // message alone must end the wait.
    model.setScheduler([](int, std::function<void()>) {});
    model.UpdateConfigData(IE_CNFG_ALL_FILES, 0, nullptr);
    EXPECT_FALSE(request.pending());
}

struct Item {
    QString name;
    int number;
};

TEST_F(KitTest, ListModelBase)
{
    // Columns map to roles from 33 upwards in the order of the names: 33 is "name", 34 is
    // "number". The display role gives the first column.
    RowListModel<Item> list({"name", "number"}, [](const Item &i, int column) {
        return column == 0 ? QVariant(i.name) : QVariant(i.number);
    });
    // Checks the model's signals and indexes while the list changes and aborts on a breach, so it
    // must be attached before the first append.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    list.append({QStringLiteral("one"), 1});
    list.append({QStringLiteral("two"), 2});
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(list.roleNames().value(33), "name");
    EXPECT_EQ(list.roleNames().value(34), "number");
    EXPECT_TRUE(list.roleNames().contains(Qt::DisplayRole));
    const QModelIndex second = list.index(1);
    EXPECT_EQ(list.data(second, Qt::DisplayRole), QVariant(QStringLiteral("two")));
    EXPECT_EQ(list.data(second, 34), QVariant(2));
    // Roles just outside the two columns, 35 above and 32 below, give an invalid value, as does
    // row 2 of a two-row list.
    EXPECT_FALSE(list.data(second, 35).isValid());
    EXPECT_FALSE(list.data(second, 32).isValid());
    EXPECT_FALSE(list.data(list.index(2), 33).isValid());
    list.refresh();
    list.clear();
    // refresh and clear account for both resets; the appends announced themselves as inserted rows
    // instead.
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(KitTest, EveryRegisteredModelIsACreationTableName)
{
    const QStringList names = RegisteredDeskModels();
    // An empty list would let the loop below pass without checking a name.
    EXPECT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        bool found = false;
        for (const AppModel::ModelSlot &slot : AppModel::creationOrder)
            found = found || name == QLatin1String(slot.className);
        EXPECT_TRUE(found) << name.toStdString();
    }
}

}  // namespace
