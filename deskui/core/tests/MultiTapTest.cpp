/*
 * Checks which character repeated presses of a key give, and how rows of keys and icons are built.
 * The typing tests call the character functions with a rising press index. The row tests pass
 * simple fake widgets to the builders, then read back position, parent and stored values. They
 * call HelperApp() first, because a QWidget cannot be created without a QApplication.
 */
#include "MultiTap.h"

#include "HelperApp.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// Characters typed by `presses` presses of one key in a row.
std::string Presses(unsigned char key, int presses, bool serverAddr, bool noSpace = false)
{
    std::string out;
    // The press index starts at 0, so the first press gives the first character of the key's list.
    for (int p = 0; p < presses; ++p) {
        const QString c = serverAddr ? alphaNumCharacterForServerAddr(key, static_cast<unsigned char>(p))
                                     : alphaNumCharacter(key, static_cast<unsigned char>(p), noSpace);
        out += c.toStdString();
    }
    return out;
}

struct SequenceCase {
    unsigned char key;
    bool serverAddr;
    bool noSpace;
    int presses;
    const char *typed;
};

TEST(MultiTap, PressSequences)
{
    // Most rows press once more than the key has characters, to show the wrap. Key 2 has seven, so
    // the eighth press gives A again, or 2 in server address mode, where the digit comes first.
    // With noSpace, key 0 alternates between 0 and +. Keys 12 and 255 have no characters and give
    // empty text.
    const SequenceCase cases[] = {
        {2, false, false, 8, "ABCabc2A"},
        {2, true, false, 8, "2ABCabc2"},
        {0, false, true, 5, "0+0+0"},
        {0, false, false, 4, "0 +0"},
        {0, true, false, 4, "0 +0"},
        {1, false, false, 30, "1,?!@'\"-()/:_;&%=<>$[]{}\\~^`|1"},
        {1, true, false, 30, "1,?!@'\"-()/:_;&%=<>$[]{}\\~^`|1"},
        {7, false, false, 10, "PQRSpqrs7P"},
        {9, true, false, 10, "9WXYZwxyz9"},
        {8, false, false, 7, "TUVtuv8"},
        {10, false, false, 3, "*.*"},
        {10, true, false, 3, ".*."},
        {11, false, false, 3, "###"},
        {11, true, false, 2, "##"},
        {12, false, false, 3, ""},
        {255, true, false, 3, ""},
    };
    for (const SequenceCase &c : cases)
        EXPECT_EQ(Presses(c.key, c.presses, c.serverAddr, c.noSpace), c.typed)
            << "key " << int(c.key) << (c.serverAddr ? " server" : "") << (c.noSpace ? " nospace" : "");
}

TEST(MultiTap, EntryCounts)
{
    // Indexed by key, 0 to 12. The final 255 is the result for a key without characters, as for
    // key 200 below.
    const unsigned char counts[] = {3, 29, 7, 7, 7, 7, 7, 9, 7, 9, 2, 1, 255};
    for (unsigned char key = 0; key <= 12; ++key)
        EXPECT_EQ(alphaNumEntry(key, false), counts[key]) << int(key);
    EXPECT_EQ(alphaNumEntry(0, true), 2);
    EXPECT_EQ(alphaNumEntry(2, true), 7);
    EXPECT_EQ(alphaNumEntry(200, true), 255);
}

TEST(MultiTap, LargePressIndexWraps)
{
    // 255 is the largest index an unsigned char can hold; it must wrap by the key's own character
    // count.
    EXPECT_EQ(alphaNumCharacter(7, 255, false), "S");  // 255 % 9 = 3
    EXPECT_EQ(alphaNumCharacter(1, 255, false), "}");  // 255 % 29 = 23
    EXPECT_EQ(alphaNumCharacterForServerAddr(9, 255), "Y");  // 255 % 9 = 3
    EXPECT_EQ(alphaNumCharacter(0, 255, true), "+");  // 255 % 2 = 1
}

// Stand-ins with the constructor shapes the builders use.
class FakeLabel
{
public:
    void changeText(const QString &t) { text = t; }
    QString text;
};

class FakeKey : public QWidget
{
public:
    FakeKey(QWidget *parent, QString text, bool enabled, int x, int y, int height, int width)
        : QWidget(parent)
    {
        label_.text = text;
        setEnabled(enabled);
        // The constructor takes height before width, while setGeometry wants width first, so the
        // two are swapped here.
        setGeometry(x, y, width, height);
    }
    FakeLabel *label() { return &label_; }

private:
    FakeLabel label_;
};

class FakeIcon : public QWidget
{
public:
    FakeIcon(QWidget *parent, int feature, int index)
        : QWidget(parent), feature(feature), index(index)
    {
    }
    int feature;
    int index;
};

TEST(MultiTap, KeyRowPlacementAndLabels)
{
    HelperApp();
    QWidget parent;
    FakeKey *keys[3] = {};
    createKeyRow(&parent, keys, 3, 4, 43, 4, 113, 35);
    // Each key starts one width plus one gap after the last: 4, then 4 + 113 + 4 = 121, then 238.
    const int xs[] = {4, 121, 238};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(keys[i], nullptr);
        EXPECT_EQ(keys[i]->parentWidget(), &parent);
        EXPECT_EQ(keys[i]->geometry(), QRect(xs[i], 43, 113, 35)) << i;
        EXPECT_TRUE(keys[i]->isEnabled());
        EXPECT_TRUE(keys[i]->label()->text.isEmpty());
    }
    QString texts[] = {QStringLiteral("q"), QStringLiteral("w"), QStringLiteral("e")};
    changeKeyText(keys, 3, texts);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(keys[i]->label()->text, texts[i]);

    // A count of zero or below must create nothing: the slot stays null and the parent keeps its
    // three keys.
    FakeKey *none[1] = {nullptr};
    createKeyRow(&parent, none, 0, 0, 0, 0, 10, 10);
    createKeyRow(&parent, none, -2, 0, 0, 0, 10, 10);
    EXPECT_EQ(none[0], nullptr);
    EXPECT_EQ(parent.children().size(), 3);
}

TEST(MultiTap, IconRowFromStartIndex)
{
    HelperApp();
    QWidget parent;
    FakeIcon *icons[10] = {};
    // Filling starts at slot 5, but placement starts at the left edge: slot 5 sits at x 6, and
    // each further icon is 92 + 2 = 94 to the right.
    createIconRow(&parent, icons, 5, 5, 6, 86, 42, 92, 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(icons[i], nullptr) << i;
    const int xs[] = {6, 100, 194, 288, 382};
    for (int i = 5; i < 10; ++i) {
        ASSERT_NE(icons[i], nullptr);
        EXPECT_EQ(icons[i]->pos(), QPoint(xs[i - 5], 86)) << i;
        // The icon is given its slot number in the array, not its place in the row.
        EXPECT_EQ(icons[i]->index, i);
        EXPECT_EQ(icons[i]->feature, 42);
        EXPECT_EQ(icons[i]->parentWidget(), &parent);
    }
}

}  // namespace
