// The test report: one text file per serial number.
#include "AppController.h"

#include "phonesys/Path.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// SysPath maps this path before use; the folder is made on demand, its parent is not.
const char kReportDir[] = "/kolven/config/ProductionTestReport";
const char kProduct[] = "DORVAN TK420";

// The index is the item key used in reportItems_: 0 is the LED test, 2 the keypad and 22 USB, the
// three that writeReport treats specially. Inserting a label shifts the keys after it. A leading
// tab marks a part of the test above it.
const char *const kItemLabels[] = {
    "LED TEST: ",
    "Key Test: ",
    "\tKeypad, Navigaion, DSS and Feature Keys: ",
    "\tHook Switch: ",
    "Backlight Test: ",
    "Lcd Test: ",
    "\tWhite Color: ",
    "\tRed Color: ",
    "\tGreen Color: ",
    "\tBlue Color: ",
    "\tCyan Color: ",
    "\tYellow Color: ",
    "\tMagenta Color: ",
    "\tBlack Color: ",
    "Audio Test: ",
    "\tHandstree - Speaker and MIC test: ",
    "\tHandset - Speaker and MIC test: ",
    "\tAudio Jack - Speaker and MIC test: ",
    "\tHeadset - Speaker and MIC test: ",
    "Ethernet Test: ",
    "\tPC Port Test: ",
    "\tLAN Port Test: ",
    "USB Test: ",
};

// Same order as otherStatus_, one label for each row.
const char *const kOtherLabels[] = {
    "1.25 VDC: ", "1.5 VDC: ", "2.5 VDC: ", "3.3 VDC: ", "5 VDC: ", "19.8 VDC: ",
    "FREQ. 16.384 MHZ: ", "FREQ. 25 MHZ: ", "Adapter: ", "POE: ",
};

// Indexed like ledStatus_. Each name brings its own separator, so the list is built by plain
// appending.
const char *const kLedNames[] = {
    "DSS1, ", "DSS2, ", "DSS3, ", "DSS4, ", "DSS5, ", "DSS6, ", "DSS7, ", "DSS8, ", "DSS9, ",
    "DSS10, ", "DSS11, ", "DSS12, ", "FF1, ", "FF2, ", "FF3, ", "Speaker, ", "Ringer ",
};

// Failed-key names in report order, with the key status each reads.
const struct {
    const char *name;
    // Index into keyStatus_. The table order differs from it: FF1 is printed first but reads
    // status 24.
    int key;
} kKeyNames[] = {
    { "FF1, ", 24 },      { "FF2, ", 25 },      { "FF3, ", 26 },      { "FF4, ", 27 },      { "FF5, ", 28 },
    { "FF6, ", 29 },      { "Digit-1, ", 0 },   { "Digit-2, ", 1 },   { "Digit-3, ", 2 },   { "Digit-4, ", 3 },
    { "Digit-5, ", 4 },   { "Digit-6, ", 5 },   { "Digit-7, ", 6 },   { "Digit-8, ", 7 },   { "Digit-9, ", 8 },
    { "Digit-*, ", 9 },   { "Digit-0, ", 10 },  { "Digit-#, ", 11 },  { "DSS1, ", 12 },     { "DSS2, ", 13 },
    { "DSS3, ", 14 },     { "DSS4, ", 15 },     { "DSS5, ", 16 },     { "DSS6, ", 17 },     { "DSS7, ", 18 },
    { "DSS8, ", 19 },     { "DSS9, ", 20 },     { "DSS10, ", 21 },    { "DSS11, ", 22 },    { "DSS12, ", 23 },
    { "Minus, ", 30 },    { "Speaker, ", 31 },  { "Plus, ", 32 },
};

// These stop the build when a table and its status array differ in length; the loops below index
// both with one counter. They do not notice swapped entries.
static_assert(sizeof kItemLabels / sizeof *kItemLabels == AppController::kItemCount, "item labels");
static_assert(sizeof kOtherLabels / sizeof *kOtherLabels == AppController::kOtherCount, "row labels");
static_assert(sizeof kLedNames / sizeof *kLedNames == AppController::kLedCount, "LED names");
static_assert(sizeof kKeyNames / sizeof *kKeyNames == AppController::kKeyCount, "key names");

const char kCrLf[] = "\r\n";

// A serial number names the report file: a plain name only.
bool IsPlainName(const QString &name)
{
    // A slash, "." or ".." would lead out of the report folder or name a folder, and a NUL would
    // cut the name short in the system call.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

}  // namespace

QString AppController::getOtherReportData()
{
    QString text;
    for (int i = 0; i < kOtherCount; i++) {
        text += QLatin1String(kOtherLabels[i]);
        // Only 2 and 0 are told apart; any other status prints as Pass.
        if (otherStatus_[i] == 2)
            text += QLatin1String("Fail");
        else if (otherStatus_[i] == 0)
            text += QLatin1String("Not Tested");
        else
            text += QLatin1String("Pass");
        text += QLatin1String(kCrLf);
    }
    return text;
}

QString AppController::getLEDReportData()
{
    // Lists the LEDs with status 2. With 2 and 16 failed the text is " - DSS3, Ringer " and a
    // newline; with none failed it is just the dash. The newline is part of the result, so the
    // caller adds no line end.
    QString text = QStringLiteral(" - ");
    for (int i = 0; i < kLedCount; i++)
        if (ledStatus_[i] == 2)
            text += QLatin1String(kLedNames[i]);
    return text + QLatin1Char('\n');
}

QString AppController::getKeyReportData()
{
    QString text = QStringLiteral(" - ");
    // Walks the table, not keyStatus_, so names come in report order: a failed key 24 is printed
    // before a failed key 0.
    for (const auto &k : kKeyNames)
        if (keyStatus_[k.key] == 2)
            text += QLatin1String(k.name);
    return text + QLatin1Char('\n');
}

bool AppController::sendReportData(QString name, QString id, QString date, QString time, QString serial,
                                   QString cpuDesign, QString keyboardDesign)
{
    testInfo_.employeeName = name;
    testInfo_.employeeId = id;
    // The inserts work on the by-value copies and expect bare digits: "31122017" becomes
    // "31-122017", then "31-12-2017", and "0930" becomes "09:30". The second position, 5, already
    // counts the first dash.
    testInfo_.dateTime = date.insert(2, QLatin1Char('-')).insert(5, QLatin1Char('-')) + QLatin1Char(' ') +
                         time.insert(2, QLatin1Char(':'));
    testInfo_.serialNumber = serial;
    testInfo_.cpuHwDesign = cpuDesign;
    testInfo_.keyboardHwDesign = keyboardDesign;
    return writeReport();
}

bool AppController::writeReport()
{
    qDebug() << "Generating Report FILE";
    // Comes before any work on the disk, so a refused serial number leaves neither folder nor file
    // behind.
    if (!IsPlainName(testInfo_.serialNumber)) {
        qDebug() << "Serial number is not a plain file name, no report written:" << testInfo_.serialNumber;
        return false;
    }
    const QString dir = QString::fromStdString(SysPath(kReportDir));
    if (!QDir(dir).exists()) {
        qDebug() << "Creating directory";
        // mkdir makes one level only: without the parent folder it fails, and the second exists()
        // check turns that into a false return.
        QDir().mkdir(dir);
        if (!QDir(dir).exists())
            return false;
    }
    auto file = std::make_unique<QFile>(dir + QLatin1Char('/') + testInfo_.serialNumber);
    // Truncate makes a new report replace the one with the same serial number. The old text is
    // gone from here on, even if the write below fails.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text | QIODevice::Unbuffered)) {
        fprintf(stderr, "Critical: Failed to open debug file: \n");
        return false;
    }
    QByteArray out;
    // Gathers the report in memory so that it goes out in one write. Text is stored as Latin-1;
    // characters outside that set do not survive.
    auto line = [&out](const QString &text, const char *end = kCrLf) {
        out += text.toLatin1();
        out += end;
    };
    const QString kernelDate = kernelDate_.toString(QStringLiteral("MMM d, yyyy"));
    // The line ends differ from line to line, here "\r\n\n". The tests compare the report byte for
    // byte, so keep each as it is.
    line(QStringLiteral("DORVAN TK420 TEST "), "\r\n\n");
    line(QStringLiteral("Test Performed by:"));
    line(QString(18, QLatin1Char('-')));
    line(QStringLiteral("Employee Name: ") + testInfo_.employeeName);
    line(QStringLiteral("Employee ID: ") + testInfo_.employeeId);
    line(QStringLiteral("Test Performed on: ") + testInfo_.dateTime, "\r\n\r\n");
    line(QStringLiteral("System Information:"));
    line(QString(19, QLatin1Char('-')));
    line(QStringLiteral("Product Name: ") + QLatin1String(kProduct));
    line(QStringLiteral("Software Version: ") + softwareVersion_);
    line(QStringLiteral("Kernal Date: ") + kernelDate);
    qDebug() << "Kernal Date: " << kernelDate;
    line(QStringLiteral("MAC Address: ") + macAddress_, "\r\n\n");
    qDebug() << "MAC Address: " << macAddress_;
    line(QStringLiteral("Specifications: "));
    line(QString(15, QLatin1Char('-')));
    line(QStringLiteral("Serial Number: ") + testInfo_.serialNumber);
    line(QStringLiteral("CPU-Hardware Design: ") + testInfo_.cpuHwDesign);
    line(QStringLiteral("Keyboard-Hardware Design: ") + testInfo_.keyboardHwDesign, "\r\n\r\n");
    line(QStringLiteral("Voltage and Frequency Mesurement:"));
    line(QString(33, QLatin1Char('-')));
    // The rows already end in a line break; the one added here leaves a blank line after them.
    line(getOtherReportData());
    line(QStringLiteral("Test Parameters:"));
    line(QString(15, QLatin1Char('-')));
    for (const auto &item : reportItems_) {
        // The setter accepts keys beyond the table, such as 30, so this check must come before the
        // label lookup. Such an item is left out and the report goes on.
        if (item.first >= kItemCount) {
            qDebug() << "ERROR:Appcontroller: something wrong in key value";
            continue;
        }
        // The label has no line end; the cases 0 to 3 below supply the rest of the row.
        out += kItemLabels[item.first];
        switch (item.second) {
        case 0: line(QStringLiteral("Not Tested")); break;
        case 1: line(QStringLiteral("Partialy Tested")); break;
        case 3: line(QStringLiteral("Pass")); break;
        case 2:
            out += "Fail";
            // The LED and key lists end their own line, so kCrLf is added only for items without
            // details. LEDs 2 and 16 failed give "LED TEST: Fail - DSS3, Ringer ".
            if (item.first == 0)
                out += getLEDReportData().toLatin1();
            else if (item.first == 2)
                out += getKeyReportData().toLatin1();
            else if (item.first == 22)
                out += " - " + usbErrorMsg_.toLatin1();
            else
                out += kCrLf;
            break;
        default: qDebug() << "ERROR:Appcontroller: something wrong in status value"; break;
        }
    }
    // A short write counts as failure, and flush is tried only after a full one.
    const bool ok = file->write(out) == out.size() && file->flush();
    file->close();
    // Keeps the closed file object in place of the previous report's. The early returns above
    // leave the old one there.
    reportFile_ = std::move(file);
    return ok;
}
