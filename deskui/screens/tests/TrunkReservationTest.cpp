// Trunk Reservation (60) from the menu over the real home screen: with a
// reserved trunk the home screen's call-back and sync list opens and shows
// the trunk's row; without one the user is told it is not allowed.
#include "MenuHostFixture.h"

#include "HomeScreen.h"
#include "ListView.h"

#include "common/FeatureCnfg.h"
#include "config/FeatureCnfgStore.h"

#include <QImage>

namespace menuhosttest {
namespace {

class TrunkReservation : public MenuHost {
public:
    void SetUp() override
    {
        MenuHost::SetUp();
        MainWindow::setScreenFactory("HomeScreen", [](QWidget *parent, const QVariantList &a) -> QWidget * {
            return new HomeScreen(parent, a.value(0).toBool());
        });
    }
    HomeScreen *home() const { return qobject_cast<HomeScreen *>(window->homeScreenWidget()); }
    // The daemon's trunk reservation file with one trunk (port type 3, CO)
    // reserved, or none, then its read notice.
    void reserveTrunk(bool reserved)
    {
        TrunkResCnfg_t rec;
        std::memset(&rec, 0, sizeof(rec));
        for (TrunkResEntry_t &e : rec.entry) {
            e.portType = TRUNK_RES_FREE_PORT;
            e.qrbPortType = TRUNK_RES_FREE_QRB_PORT;
        }
        if (reserved) {
            rec.entry[0].portType = 3;
            rec.entry[0].qrbPortType = 0;
            std::strcpy(rec.entry[0].portNumber, "801");
        }
        ASSERT_EQ(WriteTrunkResCnfg(&rec, 0), 1);
        ctl->updateConfigData(IE_CNFG_TRUNK_RES, SUB_IE_CNFG_READ_FILE, nullptr, 0);
    }
    // The list's place on the window as painted.
    QImage listArea() const
    {
        const QRect at(home()->callBackSyncWidget()->mapTo(window, QPoint(0, 0)),
                       home()->callBackSyncWidget()->size());
        return window->grab().toImage().copy(at);
    }
};

TEST_F(TrunkReservation, AReservedTrunkOpensTheCallBackAndSyncList)
{
    struct Row {
        const char *what;
        bool reserved;
        int from;  // screen state the menu was opened in
        const char *toast;
    } rows[] = {
        {"reserved, from the menu view", true, ScreenMenuView, ""},
        {"reserved, from the home screen", true, ScreenHome, ""},
        {"none reserved", false, ScreenMenuView, "toast Not Allowed"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        start({60});
        reserveTrunk(row.reserved);
        window->show();
        gMainWindow->setCurrentScreenState(row.from);
        ASSERT_NE(home(), nullptr);
        ASSERT_FALSE(home()->getIsSyncOptionListOpend());
        const QImage closed = listArea();
        Journal().clear();

        menuHost()->openWindow(60);

        EXPECT_EQ(toasts().join('|'), row.toast);
        EXPECT_EQ(home()->getIsSyncOptionListOpend(), row.reserved);
        EXPECT_EQ(menuHost()->openedFeature, 200) << "no feature window is opened for 60";
        if (!row.reserved) {
            EXPECT_EQ(window->getCurrentScreenState(), row.from);
            continue;
        }
        EXPECT_EQ(window->getCurrentScreenState(), ScreenHome);
        EXPECT_TRUE(home()->isVisible());
        // The list shows the reserved trunk's row, drawn over the home screen.
        ListView *view = home()->callBackSyncView();
        ASSERT_EQ(view->model()->rowCount(), 1);
        const auto &items = gAutoRedialDb->list().items();
        EXPECT_EQ(items.at(0).type, CALLBACK_ROW_TRUNK_RES);
        EXPECT_STREQ(items.at(0).name, "CO");
        EXPECT_EQ(view->indexAt(QPoint(10, 10)), view->model()->index(0, 0));
        EXPECT_TRUE(view->isVisible());
        EXPECT_FALSE(listArea() == closed) << "the list is not drawn";
        GrabToPng(window, QStringLiteral("trunk_reservation_list_%1").arg(&row - rows));
    }
}

}  // namespace
}  // namespace menuhosttest
