/*
 * Turns the kernel's version line into three numbers. GetKernelBuildDate reads at most 63 bytes in
 * a single call, cuts them at the first newline and passes the text to ParseKernelBuildDate, which
 * can also be called on its own.
 */
#include "KernelDate.h"

#include "devio/DevIo.h"

#include <fcntl.h>
#include <strings.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

const char kVersionFile[] = "/proc/sys/kernel/version";
const size_t kLineMax = 63;

// Decimal value of the leading digits after leading blanks.
int Leading(const std::string &field, size_t width)
{
    // atoi stops at the first non-digit and gives 0 when no digit leads.
    return atoi(field.substr(0, width).c_str());
}

}  // namespace

int ParseKernelBuildDate(const std::string &line, int &day, int &month, int &year)
{
    std::istringstream in(line);
    std::vector<std::string> fields;
    std::string f;
    while (in >> f)
        fields.push_back(f);
    // The year is field 6, so seven fields are needed. Checked before the first assignment, which
    // keeps the caller's values on failure.
    if (fields.size() < 7)
        return 0;
    static const char *const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const std::string mon = fields[2].substr(0, 3);
    month = 12;
    for (int m = 0; m < 12; m++)
        if (strcasecmp(mon.c_str(), months[m]) == 0) {
            month = m + 1;
            break;
        }
    day = Leading(fields[3], 2);
    year = Leading(fields[6], 4);
    return 1;
}

int GetKernelBuildDate(int &day, int &month, int &year)
{
    int fd = DevOpen(kVersionFile, O_RDONLY);
    if (fd < 0)
        return 0;
    char buf[kLineMax + 1];
    ssize_t n = DevRead(fd, buf, kLineMax);
    DevClose(fd);
    if (n <= 0)
        return 0;
    std::string line(buf, (size_t)n);
    // Without a newline, find gives npos and the whole text stays.
    line = line.substr(0, line.find('\n'));
    return ParseKernelBuildDate(line, day, month, year);
}
