// Short texts for the numbers the daemon, the PBX and the models carry.
// Names are translated in the QObject context; fall-backs are not.
#pragma once

#include <QString>

// Wi-Fi signal strength: category 0 to 4 and its text.
unsigned char getCategoryValue(signed char percentage);
QString getCategoryText(signed char percentage);

// Hotline destination type to contact type 0, 1 or 2.
unsigned char hotlineToContactType(unsigned char type);

// Month 1 to 12 and week day 1 (Monday) to 7; "---" otherwise.
QString getMonthText(unsigned char month);
QString getWeekDayText(unsigned char weekDay);

// Port type names of the communication-server edition and of the PBX.
QString getQRBTrunkPortStrings(unsigned char portType);
QString getTrunkPortStrings(unsigned char portType);

// Feature name for menus and keys; empty for unnamed numbers.
QString getMenuFeatureText(unsigned char feature);

// Wi-Fi security kind and connection state line (with the network name).
QString getSecurityText(unsigned char security);
QString getConnectionStatusText(unsigned char state);
