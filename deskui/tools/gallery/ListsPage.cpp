// Gallery pages of the option lists, each open over the sample settings
// screen: the drop-down list with two and with six options (chosen mark,
// scroll indicator, a pressed row), and the pop-over list opening down
// (presence, default pictures) and up (call facilities, feature pictures).
#include "GalleryPages.h"
#include "SampleScreen.h"

#include "ComboBoxList.h"
#include "ComboBoxListDelegate.h"
#include "ComboBoxListModel.h"
#include "PopOverList.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QListView>
#include <QWidget>

namespace {

// One 480 x 272 screen of a two-screen page.
QWidget *Panel(QWidget *page, int index)
{
    // The panel at index 1 starts at x 480. The sample screen is built first, because child
    // widgets created later are stacked above earlier ones, and the list has to cover it.
    QWidget *panel = new QWidget(page);
    panel->setGeometry(480 * index, 0, 480, 272);
    BuildSampleScreen(panel);
    return panel;
}

// Builds the model and the list on the same panel and fills the list while it is switched to
// hidden. Showing it comes last, when title, options and chosen row are in place. The list is
// returned so that a page can add a further state.
ComboBoxList *OpenList(QWidget *panel, const QString &title, const QStringList &options, int chosen)
{
    auto *model = new ComboBoxListModel(panel);
    // Each option carries its own row number as its value, so chosen names the same option whether
    // it is taken as a row or as a value.
    for (int i = 0; i < options.size(); ++i)
        model->addModelData(options.at(i), i);
    auto *list = new ComboBoxList(panel, QStringLiteral("Title"), nullptr, false, false, false, false, false, false,
                                  false);
    list->visibleChanged(false);
    // Replaces the text "Title" that the constructor was given.
    list->m_titleLabel->changeText(title);
    list->SetModel(model);
    list->setSelectedOptionIndex(chosen);
    list->visibleChanged(true);
    return list;
}

void BuildComboList(QWidget *page)
{
    // Option 1 is "Static", as options count from 0.
    OpenList(Panel(page, 0), QStringLiteral("DNS Mode"), {QStringLiteral("DHCP"), QStringLiteral("Static")}, 1);
    ComboBoxList *tunes =
        OpenList(Panel(page, 1), QStringLiteral("Ring Tune"),
                 {QStringLiteral("Tune 1"), QStringLiteral("Tune 2"), QStringLiteral("Tune 3"),
                  QStringLiteral("Tune 4 with a name longer than the row can show"), QStringLiteral("Tune 5"),
                  QStringLiteral("Tune 6")},
                 4);
    // The pressed look is written straight into the delegate, since no finger is down. Row 3 is
    // the long Tune 4 and the chosen row is 4, so the two marks fall on different rows. The index
    // comes from the view's own model, because an index is valid only for the model that made it.
    tunes->delegate()->pressed = true;
    tunes->delegate()->pressedIndex = tunes->listView()->model()->index(3, 0);
}

void BuildPopOver(QWidget *page)
{
    // The models belong to the page, so they last as long as the lists that show them.
    auto *presence = new ComboBoxListModel(page);
    // The empty second value names no picture, which leaves these rows with the default ones.
    for (const char *name : {"Available", "Away", "Busy", "Do Not Disturb", "Lunch"})
        presence->addModelData(QString::fromLatin1(name), QString());
    QWidget *home = Panel(page, 0);
    auto *down = new PopOverList(home, 272, nullptr, nullptr, 2, 9, 54, 0, false, false, false);
    down->setListModel(presence);
    // The index is made by the model set just above; row 0 is "Available".
    down->setSelectedOptionIndex(presence->index(0, 0));
    down->setOptionListCount(0);

    auto *facilities = new ComboBoxListModel(page);
    const struct {
        const char *name;
        int feature;
    } rows[] = {{"Transfer", 83}, {"Conference", 61}, {"Hold", 78}};
    // The number goes into the picture's file name: Transfer with 83 gives Feature_Id_83.png.
    for (const auto &r : rows)
        facilities->addModelData(QString::fromLatin1(r.name),
                                 imagePathPrefix + QStringLiteral("Feature_Id_%1.png").arg(r.feature));
    // This list gets its model in the constructor and no chosen row, unlike the first one, which
    // is given its model by a setter.
    new PopOverList(Panel(page, 1), 250, facilities, nullptr, 130, 325, 0, 35, true, false, false);
}

// A width of 960 holds the two 480 px panels side by side.
const bool registered = RegisterGalleryPage("combolist", QSize(960, 272), BuildComboList) &&
                        RegisterGalleryPage("popover", QSize(960, 272), BuildPopOver);

}  // namespace
