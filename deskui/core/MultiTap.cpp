/*
 * Turns a keypad key and its count of repeated presses into a character, wrapping round when the
 * key's characters run out. Both lookups take their count from alphaNumEntry, which measures the
 * general table.
 */
#include "MultiTap.h"

#include <cstring>

namespace {

constexpr unsigned char kNoKey = 255;

// Key 1: the digit and 28 punctuation characters.
const char kKey1[] = "1,?!@'\"-()/:_;&%=<>$[]{}\\~^`|";
static_assert(sizeof(kKey1) - 1 == 29, "key 1 has 29 characters");

const char *const kGeneral[12] = {
    "0 +", kKey1, "ABCabc2", "DEFdef3", "GHIghi4", "JKLjkl5",
    "MNOmno6", "PQRSpqrs7", "TUVtuv8", "WXYZwxyz9", "*.", "#",
};

// Each entry must be as long as its kGeneral counterpart, whose length is used to index it.
const char *const kServerAddr[12] = {
    "0 +", kKey1, "2ABCabc", "3DEFdef", "4GHIghi", "5JKLjkl",
    "6MNOmno", "7PQRSpqrs", "8TUVtuv", "9WXYZwxyz", ".*", "#",
};

QString CharAt(const char *chars, unsigned char count, unsigned char press)
{
    // Press 8 on key 2 of the general table gives 8 % 7 = 1, so 'B'. The count must not be 0.
    return QString(QLatin1Char(chars[press % count]));
}

}  // namespace

unsigned char alphaNumEntry(unsigned char key, bool noSpace)
{
    if (key >= 12)
        return kNoKey;
    if (key == 0 && noSpace)
        return 2;
    return static_cast<unsigned char>(std::strlen(kGeneral[key]));
}

QString alphaNumCharacter(unsigned char key, unsigned char press, bool noSpace)
{
    if (key >= 12)
        return QString();
    if (key == 0 && noSpace)
        return CharAt("0+", 2, press);
    return CharAt(kGeneral[key], alphaNumEntry(key, false), press);
}

QString alphaNumCharacterForServerAddr(unsigned char key, unsigned char press)
{
    if (key >= 12)
        return QString();
    return CharAt(kServerAddr[key], alphaNumEntry(key, false), press);
}
