// Build date of the running kernel, from its version line
// ("#1 Tue Aug 29 11:02:45 IST 2017").
#pragma once

#include <string>

// Day, month and year of a version line: the line splits at runs of blanks;
// the month is the third field's first three letters (any case; a non-month
// gives 12), the day the fourth field's first two characters, the year the
// seventh's first four. Returns 0 and leaves the values when the line has
// fewer fields.
int ParseKernelBuildDate(const std::string &line, int &day, int &month, int &year);

// Reads the first line of /proc/sys/kernel/version through the device-call
// layer. Returns 0 and leaves the values when it cannot be read.
int GetKernelBuildDate(int &day, int &month, int &year);
