// The test report, byte for byte against golden files.
#include "StationKit.h"

#include <QDir>
#include <QFile>

using namespace stationtest;

namespace {

class Report : public Station {
protected:
    // Sends a report with a fixed tester and fixed designs, so that only the serial number, date
    // and time can vary between calls.
    bool send(const QString &serial, const QString &date = QStringLiteral("31122017"),
              const QString &time = QStringLiteral("0930"))
    {
        return controller->sendReportData(QStringLiteral("Ann Lee"), QStringLiteral("4711"), date, time, serial,
                                          QStringLiteral("CPU-2"), QStringLiteral("KB-3"));
    }
    // Loads an expected report and fills in the kernel date and MAC address from the controller.
    // These two depend on the run, so the golden files hold marks in their place.
    std::string golden(const char *name)
    {
        QFile f(QStringLiteral(FACTORY_GOLDEN_DIR "/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        QByteArray text = f.readAll();
        text.replace("@KERNEL_DATE@", controller->getKernalDate().toLatin1());
        text.replace("@MAC@", controller->getMACAddress().toLatin1());
        return text.toStdString();
    }
};

// One controller serves the four reports and its statuses carry over, so each step sets the
// previous failure back to 0 before making its own.
TEST_F(Report, GoldenFiles)
{
    ASSERT_TRUE(send(QStringLiteral("SN1")));
    EXPECT_EQ(report("SN1"), golden("fresh.txt"));

    // Fails LED 2 and LED 16, DSS3 and Ringer in the report, and passes the others.
    for (quint8 led = 0; led < 17; led++)
        controller->setLEDReportData(led, led == 2 || led == 16 ? 2 : 3);
    controller->setReportData(0, 2);
    ASSERT_TRUE(send(QStringLiteral("SN1")));
    EXPECT_EQ(report("SN1"), golden("led_fail.txt")) << "the same serial number replaces the report";

    controller->setReportData(0, 0);
    // Only key 30 fails, so the key list names Minus alone.
    for (quint8 key = 0; key < 33; key++)
        controller->setKeyReportData(key, key == 30 ? 2 : 3);
    // Items 1 and 2 both fail, but only item 2 lists the keys; item 1 prints a plain "Fail".
    controller->setReportData(1, 2);
    controller->setReportData(2, 2);
    ASSERT_TRUE(send(QStringLiteral("SN1")));
    EXPECT_EQ(report("SN1"), golden("key_fail.txt"));

    controller->setReportData(1, 0);
    controller->setReportData(2, 0);
    controller->setUsbErrorMsg(QStringLiteral("USB not detected"));
    controller->setReportData(22, 2);
    ASSERT_TRUE(send(QStringLiteral("SN1")));
    EXPECT_EQ(report("SN1"), golden("usb_fail.txt"));
}

TEST_F(Report, OtherRowsAndLists)
{
    controller->setOtherReportData(0, 3);
    controller->setOtherReportData(1, 2);
    const QString rows = controller->getOtherReportData();
    EXPECT_TRUE(rows.startsWith(QStringLiteral("1.25 VDC: Pass\r\n1.5 VDC: Fail\r\n2.5 VDC: Not Tested\r\n")));
    EXPECT_TRUE(rows.endsWith(QStringLiteral("POE: Not Tested\r\n")));
    // Each of the 33 key names carries one comma, so the commas count the failed keys.
    EXPECT_EQ(controller->getKeyReportData().count(QLatin1Char(',')), 33) << "every key fails until pressed";
    EXPECT_TRUE(controller->getKeyReportData().startsWith(QStringLiteral(" - FF1, FF2, FF3, FF4, FF5, FF6, Digit-1, ")));
    EXPECT_TRUE(controller->getKeyReportData().endsWith(QStringLiteral("Minus, Speaker, Plus, \n")));
    // LEDs too count as failed from the start. The last name, Ringer, ends in a blank without a
    // comma.
    EXPECT_EQ(controller->getLEDReportData(),
              QStringLiteral(" - DSS1, DSS2, DSS3, DSS4, DSS5, DSS6, DSS7, DSS8, DSS9, DSS10, DSS11, DSS12, FF1, FF2, "
                             "FF3, Speaker, Ringer \n"));
}

TEST_F(Report, SerialNumberNamesAPlainFileOnly)
{
    // Names that would leave the folder, name a folder or be empty; each must be refused.
    for (const char *serial : { "../x", "a/b", ".", "..", "", "/abs" }) {
        EXPECT_FALSE(send(QString::fromLatin1(serial))) << serial;
    }
    // Built from parts, because a C string as in the loop above would end at the NUL.
    EXPECT_FALSE(send(QStringLiteral("nul") + QChar(0) + QStringLiteral("x")));
    QDir dir(QString::fromStdString(root.path("/kolven/config/ProductionTestReport")));
    // The list is empty both for an empty folder and for one that was never made.
    EXPECT_TRUE(dir.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // "../x" would have landed here, one level above the report folder.
    EXPECT_FALSE(root.exists("/kolven/config/x"));
    EXPECT_FALSE(root.exists("/kolven/x"));
}

TEST_F(Report, MissingConfigFolderFails)
{
    // rmdir removes only empty folders, so the placeholder file has to go first. The report
    // folder's parent is then missing, and writeReport makes just one level.
    std::remove(root.path("/kolven/config/.keep").c_str());
    ASSERT_EQ(rmdir(root.path("/kolven/config").c_str()), 0);
    EXPECT_FALSE(send(QStringLiteral("SN2")));
}

}  // namespace
