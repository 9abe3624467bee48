// Checks the settings screens run on what the user typed. Each returns true
// when the text is acceptable and changes nothing.
#pragma once

#include <QString>

bool isValidIpAddress(QString text);
// The address must have passed isValidIpAddress first.
bool isValidSubnetAddr(QString address, QString mask);
bool isValidMacAddr(QString text);
bool isPureNumber(QString text);
bool isValidName(QString text);
bool isContainOnlyHex(QString text);

namespace Utils {
// min <= strlen(text) <= max and only the bytes 0-9, '*' and '#'.
bool inLenDigitStarHash(unsigned min, unsigned max, char *text);
}
