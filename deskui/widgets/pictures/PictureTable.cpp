/*
 * Describes the phone's pictures and the test station's as rows of data that a painter turns into
 * PNG files: name, size, kind of drawing, pictogram and two colours. The phone's table starts from
 * a fixed list, and loops then append the numbered families (status marks, presence icons, feature
 * pictograms) from small arrays whose index or id goes into the file name. Both tables are built
 * on first request and handed out by reference, so the callers share one copy.
 */
#include "PictureTable.h"

#include "UiConstants.h"

namespace {

// Theme colours of the flat set.
const QString cWhite = uiPaletteColor(7);    // #FFFFFF
// Ground of the backdrop and also the fill of the call edit box and the alarm picker box, which
// are therefore told from the screen mainly by their cRim outline.
const QString cInk = uiPaletteColor(67);     // #1D2E3D, screen ground
// Outline of the panels at rest and edge line of the two bars.
const QString cRim = uiPaletteColor(72);     // #445b71
// Fill of the pressed panels. Row_Press.png repeats this colour by hand as #8c678099, where 8c is
// the alpha, 140 of 255 or about 55 %; a new theme accent has to be entered there as well.
const QString cSlate = uiPaletteColor(53);   // #678099, theme accent
// Sets Set_Indication_Tab.png apart from Set_Indication.png: the same 12 px disc, there in cGreen.
const QString cOrange = uiPaletteColor(52);  // #d9772f
const QString cBlue = uiPaletteColor(55);    // #1ba1e2, pressed and active
// Marks the unselected state of the tab pictures. The selected one has the same pictogram and size
// in cWhite, so the colour alone tells them apart, and both rows must change together.
const QString cMuted = uiPaletteColor(69);   // #A0A0A0
const QString cGrey = uiPaletteColor(68);    // #6A7986
// Colours the empty slider track; the slider's thumb picture is painted in cWhite and cBlue.
const QString cThumb = uiColorList.at(3);    // #4d5d6a
// Base fill of bars, panels and buttons at rest, and the foreground of the two pointer arrows,
// which PIC_POINTER fills with that column.
const QString cPanel = QStringLiteral("#304354");
// Colour of the upright separators. They are PIC_LINE rows, which paint the background column and
// ignore the foreground, so the value that counts is the last one.
const QString cLine = QStringLiteral("#435a6d");
const QString cGreen = QStringLiteral("#3fae5a");
const QString cRed = QStringLiteral("#e0533d");
const QString cAmber = QStringLiteral("#e8b02e");
// Fills the groove only; the rim and the knob of a switch both take the foreground colour, which
// is cBlue for on and cMuted for off.
const QString cSwitchOnGroove = QStringLiteral("#081624");
const QString cSwitchOffGroove = QStringLiteral("#101418");

// Ties a feature id to a pictogram. The id goes into two file names, Feature_Id_<id>.png and
// Feature_Shortcut_Id_<id>.png, so an id may appear once in the list. The name must be in the icon
// name map and its character in the icon font, or the generator reports the picture and ends with
// an error.
struct FeatureGlyph {
    int id;
    const char *glyph;
};

// One pictogram per feature id that has a picture.
const FeatureGlyph featureGlyphs[] = {
    {4, "dialpad"}, {6, "contacts"}, {7, "history"}, {9, "call_received"},
    {10, "phone_in_talk"}, {11, "group"}, {12, "phone_forwarded"}, {13, "forward"},
    {14, "directions_walk"}, {15, "lock_clock"}, {16, "local_phone"}, {17, "alarm"},
    {19, "speaker_phone"}, {21, "do_not_disturb_on"}, {22, "groups"}, {25, "call_merge"},
    {28, "hearing"}, {29, "phone_callback"}, {30, "supervisor_account"}, {31, "record_voice_over"},
    {32, "meeting_room"}, {33, "password"}, {34, "campaign"}, {35, "volume_up"},
    {36, "clear_all"}, {37, "settings_input_component"}, {39, "receipt_long"}, {42, "lock"},
    {43, "visibility_off"}, {44, "paid"}, {45, "mark_email_unread"}, {46, "message"},
    {47, "voicemail"}, {48, "settings_phone"}, {51, "phone_callback"}, {53, "replay"},
    {55, "notifications_active"}, {56, "pan_tool"}, {57, "call_split"}, {58, "flash_on"},
    {59, "event_seat"}, {61, "group_work"}, {62, "person_add"}, {65, "group_add"},
    {67, "login"}, {68, "call_end"}, {69, "logout"}, {72, "local_parking"},
    {73, "local_parking"}, {74, "flash_auto"}, {75, "fiber_manual_record"}, {76, "phone_enabled"},
    {77, "phone_disabled"}, {78, "pause_circle"}, {79, "pause"}, {80, "mic_off"},
    {81, "mic"}, {82, "link"}, {83, "swap_calls"}, {84, "voicemail"},
    {85, "door_front"}, {86, "done_all"}, {90, "call_end"}, {91, "call"},
    {92, "play_circle"}, {95, "phone_missed"}, {96, "contact_phone"}, {98, "dialer_sip"},
    {99, "call_end"}, {100, "mic_external_on"}, {103, "dialpad"}, {109, "add"},
    {111, "stop_circle"}, {112, "pin"}, {131, "alt_route"}, {132, "admin_panel_settings"},
    {189, "door_sliding"}, {191, "language"}, {192, "settings"}, {193, "build"},
    {194, "phone_iphone"}, {195, "lan"}, {196, "wifi"}, {197, "bug_report"},
    {198, "troubleshoot"}, {199, "info"}, {200, "apps"}, {251, "home"},
    {253, "tune"}, {254, "menu"}, {255, "more_horiz"},
};

// Feature ids that the call screen's facility bar shows in 32 x 32 slots.
bool IsFacilityId(int id)
{
    // An id listed here changes the size of a picture but does not create one: it also needs an
    // entry in featureGlyphs, because the loop that asks walks that list.
    static const int ids[] = {45, 51, 53, 55, 61, 67, 68, 69, 78, 83, 85, 86, 92, 98, 100};
    for (int f : ids)
        if (f == id)
            return true;
    return false;
}

// Puts the phone's set together: the fixed rows, two pictures for each of eleven states, ten
// presence icons, and two pictures for each feature. The rows are painted in this order, but no
// row depends on another.
QVector<PictureSpec> BuildTable()
{
    // Columns: file name, width, height, kind, pictogram, foreground, background. PIC_GLYPH,
    // PIC_BUTTON, PIC_RING and PIC_LOGO need a pictogram name; PIC_CIRCLE may go without one.
    // PIC_GLYPH does not read the background, so it is left empty there, while an empty background
    // on a PIC_PANEL drops the fill and keeps the outline. PIC_LINE and PIC_TRACK read the
    // background alone, which is why their two colours are often the same. A bar's file name
    // matters too: the painter puts the edge line at the bottom when the name starts with Top.
    QVector<PictureSpec> t = {
        // Screen grounds and bars
        {"App_Background.png", 480, 272, PIC_BACKDROP, "", cInk, cInk},
        {"Top_Bar.png", 480, 46, PIC_BAR, "", cRim, cPanel},
        {"Bottom_Bar.png", 480, 51, PIC_BAR, "", cRim, cPanel},
        {"Kolven_Logo.png", 192, 78, PIC_LOGO, "phone_in_talk", cWhite, cBlue},
        {"Back_Button_Normal.png", 30, 44, PIC_GLYPH, "arrow_back_ios_new", cWhite, ""},
        {"Button_Press.png", 96, 50, PIC_PANEL, "", cBlue, cSlate},
        {"Button_Separator.png", 2, 44, PIC_LINE, "", cLine, cLine},
        // Translucent: a pressed row keeps its texts readable.
        {"Row_Press.png", 480, 50, PIC_LINE, "", cSlate, QStringLiteral("#8c678099")},
        {"Set_Indication.png", 12, 12, PIC_CIRCLE, "", cGreen, cGreen},
        {"Set_Indication_Tab.png", 12, 12, PIC_CIRCLE, "", cOrange, cOrange},
        {"Badge_Count.png", 22, 22, PIC_CIRCLE, "", cWhite, cRed},
        {"Up_Arrow.png", 24, 12, PIC_POINTER, "up", cPanel, ""},
        {"Down_Arrow.png", 24, 12, PIC_POINTER, "down", cPanel, ""},
        {"Option_Button.png", 20, 44, PIC_GLYPH, "chevron_right", cMuted, ""},
        {"OptionButtonArrow.png", 20, 44, PIC_GLYPH, "chevron_right", cMuted, ""},
        {"PopUpList_Selected.png", 24, 24, PIC_GLYPH, "check", cBlue, ""},
        {"Page_Indicator_Active.png", 16, 4, PIC_LINE, "", cBlue, cBlue},
        {"Page_Indicator_Inactive.png", 16, 4, PIC_LINE, "", cGrey, cGrey},
        {"MenuFeatureIcon_Tap.png", 92, 82, PIC_PANEL, "", cBlue, "#2a5a7a"},
        {"MenuFeatureIcon_Hover.png", 92, 82, PIC_PANEL, "", cSlate, ""},
        {"Processing_Indiaction_Menu.png", 92, 82, PIC_GLYPH, "hourglass_top", cAmber, ""},
        {"Processing_Indiaction_Menubar.png", 96, 50, PIC_GLYPH, "hourglass_top", cAmber, ""},
        {"Alert_Icon.png", 20, 20, PIC_GLYPH, "warning", cAmber, ""},
        {"LAN_Link.png", 20, 20, PIC_GLYPH, "lan", cWhite, ""},
        {"Settings_Startup_Normal.png", 40, 40, PIC_GLYPH, "settings", cWhite, ""},
        {"Settings_Startup_Tap.png", 40, 40, PIC_GLYPH, "settings", cBlue, ""},
        {"Backspace_Normal.png", 36, 34, PIC_GLYPH, "backspace", cWhite, ""},
        {"Backspace_Press.png", 36, 34, PIC_GLYPH, "backspace", cBlue, ""},
        {"Qwerty_Icon_Back.png", 20, 12, PIC_GLYPH, "backspace", cWhite, ""},
        {"Qwerty_Icon_Up.png", 18, 18, PIC_GLYPH, "arrow_upward", cWhite, ""},
        // Dialogs and edit boxes
        {"Confirm_Dialog_Normal.png", 102, 36, PIC_PANEL, "", cRim, cPanel},
        {"Confirm_Dialog_Press.png", 102, 36, PIC_PANEL, "", cBlue, cSlate},
        {"CallEditBoxBg.png", 166, 34, PIC_PANEL, "", cRim, cInk},
        {"EditBox_Contact_Normal.png", 46, 36, PIC_BUTTON, "person_search", cWhite, cPanel},
        {"EditBox_Contact_Press.png", 46, 36, PIC_BUTTON, "person_search", cWhite, cBlue},
        {"ListButton_Normal.png", 46, 36, PIC_BUTTON, "list", cWhite, cPanel},
        {"ListButton_Press.png", 46, 36, PIC_BUTTON, "list", cWhite, cBlue},
        // Also the Alarm window's add button: a plain add sign.
        {"Contact_Button_Add.png", 60, 46, PIC_GLYPH, "add", cWhite, ""},
        {"Contact_Button_Add_Press.png", 60, 46, PIC_GLYPH, "add", cBlue, ""},
        {"Contact_Button_Favourite.png", 60, 46, PIC_GLYPH, "star", cWhite, ""},
        {"Contact_Button_Favourite_Press.png", 60, 46, PIC_GLYPH, "star", cAmber, ""},
        // Alarm and reminder
        {"Alarm_Cancel_Button_Normal.png", 46, 36, PIC_BUTTON, "delete", cWhite, cPanel},
        {"Alarm_Cancel_Button_Press.png", 46, 36, PIC_BUTTON, "delete", cWhite, cRed},
        {"Alarm_Option_Normal.png", 94, 26, PIC_PANEL, "", cRim, cPanel},
        {"Alarm_Option_Press.png", 94, 26, PIC_PANEL, "", cBlue, cBlue},
        {"Alarm_Option_Not_Selected.png", 60, 44, PIC_GLYPH, "alarm", cMuted, ""},
        {"Alarm_Option_Selected.png", 60, 44, PIC_GLYPH, "alarm", cWhite, ""},
        {"Reminder_Option_Not_Selected.png", 26, 32, PIC_GLYPH, "event_note", cMuted, ""},
        {"Reminder_Option_Selected.png", 26, 32, PIC_GLYPH, "event_note", cWhite, ""},
        {"Alarm_Picker_Box.png", 60, 40, PIC_PANEL, "", cRim, cInk},
        {"Alarm_Picker_Up_Normal.png", 60, 40, PIC_GLYPH, "expand_less", cWhite, ""},
        {"Alarm_Picker_Up_Press.png", 60, 40, PIC_GLYPH, "expand_less", cBlue, ""},
        {"Alarm_Picker_Down_Normal.png", 60, 40, PIC_GLYPH, "expand_more", cWhite, ""},
        {"Alarm_Picker_Down_Press.png", 60, 40, PIC_GLYPH, "expand_more", cBlue, ""},
        // Call screen
        {"Call_PersonIcon.png", 114, 100, PIC_EMPTY, "", "", ""},
        {"Call_IncomingIcon.png", 100, 80, PIC_GLYPH, "ring_volume", cWhite, ""},
        {"Call_AlarmIcon.png", 100, 80, PIC_GLYPH, "alarm", cAmber, ""},
        {"Call_PagingIcon.png", 100, 80, PIC_GLYPH, "campaign", cWhite, ""},
        {"Call_ConferenceIcon.png", 100, 80, PIC_GLYPH, "groups", cWhite, ""},
        {"Call_ConferenceIcon_Press.png", 100, 80, PIC_GLYPH, "groups", cBlue, ""},
        {"FacilityInfo_Record.png", 20, 20, PIC_GLYPH, "fiber_manual_record", cRed, ""},
        {"FacilityInfo_Chaining.png", 20, 20, PIC_GLYPH, "link", cWhite, ""},
        {"CallDelegateBg.png", 150, 50, PIC_PANEL, "", cRim, cPanel},
        {"CallDelegateBg_Press.png", 150, 50, PIC_PANEL, "", cBlue, cSlate},
        {"FixedFacilityBg.png", 102, 52, PIC_PANEL, "", cRim, cPanel},
        {"FixedFacilityBg_Press.png", 102, 52, PIC_PANEL, "", cBlue, cSlate},
        {"PendingCall_DetailBg.png", 170, 74, PIC_PANEL, "", cRim, cPanel},
        {"PendingCall_Seperator.png", 2, 50, PIC_LINE, "", cLine, cLine},
        {"pendingCall_LeftArrow.png", 14, 14, PIC_GLYPH, "chevron_left", cWhite, ""},
        {"pendingCall_RightArrow.png", 14, 14, PIC_GLYPH, "chevron_right", cWhite, ""},
        {"PendingCall_Facility67.png", 78, 48, PIC_GLYPH, "login", cGreen, ""},
        {"PendingCall_Facility91.png", 78, 48, PIC_GLYPH, "call", cGreen, ""},
        {"PendingCall_Facility92.png", 78, 48, PIC_GLYPH, "play_circle", cGreen, ""},
        {"PendingCall_Facility95.png", 78, 48, PIC_GLYPH, "call_end", cRed, ""},
        {"PendingCall_Facility99.png", 78, 48, PIC_GLYPH, "call_end", cRed, ""},
        {"PendingCall_Facility110.png", 78, 48, PIC_GLYPH, "call_end", cRed, ""},
        {"PendingCallIcon_Active.png", 20, 20, PIC_GLYPH, "phone_in_talk", cGreen, ""},
        {"PendingCallIcon_Hold.png", 20, 20, PIC_GLYPH, "pause_circle", cAmber, ""},
        {"PendingCallIcon_IC.png", 20, 20, PIC_GLYPH, "ring_volume", cBlue, ""},
        {"PendingCallIcon_Conference.png", 20, 20, PIC_GLYPH, "groups", cWhite, ""},
        {"One_Touch_Transfer.png", 46, 36, PIC_BUTTON, "swap_calls", cWhite, cPanel},
        {"ConferenceParty_Remove.png", 50, 50, PIC_GLYPH, "person_remove", cWhite, ""},
        {"ConferenceParty_Remove_Press.png", 50, 50, PIC_GLYPH, "person_remove", cRed, ""},
        {"ConferenceParty_Private.png", 50, 50, PIC_GLYPH, "lock_person", cWhite, ""},
        {"ConferenceParty_Private_Press.png", 50, 50, PIC_GLYPH, "lock_person", cBlue, ""},
        // Call logs and lock screen
        {"CallLog_MissedCall_Normal.png", 60, 44, PIC_GLYPH, "phone_missed", cMuted, ""},
        {"CallLog_MissedCall_Press.png", 60, 44, PIC_GLYPH, "phone_missed", cWhite, ""},
        {"CallLog_ReceivedCall_Normal.png", 60, 44, PIC_GLYPH, "call_received", cMuted, ""},
        {"CallLog_ReceivedCall_Press.png", 60, 44, PIC_GLYPH, "call_received", cWhite, ""},
        {"CallLog_DialedCall_Normal.png", 60, 44, PIC_GLYPH, "call_made", cMuted, ""},
        {"CallLog_DialedCall_Press.png", 60, 44, PIC_GLYPH, "call_made", cWhite, ""},
        {"KeypadLockScreen_MissedCall.png", 32, 32, PIC_GLYPH, "phone_missed", cRed, ""},
        {"KeypadLockScreen_VMS.png", 32, 32, PIC_GLYPH, "voicemail", cWhite, ""},
        // Soft DSS keys
        {"Blf_Button_Bg_Normal.png", 156, 54, PIC_PANEL, "", cRim, cPanel},
        {"Blf_Button_Bg_Press.png", 156, 54, PIC_PANEL, "", cBlue, cSlate},
        {"Delete_Soft_DssKey.png", 156, 54, PIC_RING, "delete", cWhite, cRed},
        {"Blf_Add_Button.png", 32, 32, PIC_GLYPH, "add_circle_outline", cWhite, ""},
        {"SoftKey_Corporate_Type.png", 32, 32, PIC_GLYPH, "business", cWhite, ""},
        {"SoftKey_External_Type.png", 32, 32, PIC_GLYPH, "public", cWhite, ""},
        // Scroll arrows
        {"Sroll_Bar_Bg.png", 50, 227, PIC_PANEL, "", cRim, cPanel},
        {"Scroll_Bar_Up_Arrow.png", 50, 40, PIC_GLYPH, "keyboard_arrow_up", cWhite, ""},
        {"Scroll_Bar_Down_Button.png", 50, 40, PIC_GLYPH, "keyboard_arrow_down", cWhite, ""},
        // Switch and slider
        // The switch's 70 x 32, so that "ON" and "OFF" clear the knob. The
        // caption's grey reads on either dark groove at 4.7:1. On: a navy
        // groove in a blue rim, blue knob on the right; off: a black groove
        // in a grey rim, grey knob on the left.
        {"Switch_On.png", 70, 32, PIC_SWITCH_ON, "", cBlue, cSwitchOnGroove},
        {"Switch_Off.png", 70, 32, PIC_SWITCH_OFF, "", cMuted, cSwitchOffGroove},
        {"Slider_Empty.png", 220, 8, PIC_TRACK, "", cThumb, cThumb},
        {"Slider_Fill.png", 220, 8, PIC_TRACK, "", cBlue, cBlue},
        {"Slider_thumb.png", 28, 28, PIC_KNOB, "", cWhite, cBlue},
        {"slider_icon0.png", 26, 26, PIC_GLYPH, "phone", cWhite, ""},
        {"slider_icon1.png", 26, 26, PIC_GLYPH, "speaker_phone", cWhite, ""},
        {"slider_icon2.png", 26, 26, PIC_GLYPH, "headset_mic", cWhite, ""},
        {"slider_icon_Ringer.png", 26, 26, PIC_GLYPH, "notifications", cWhite, ""},
        // Status bar notifications
        {"Notification_Set_Feature_1.png", 22, 22, PIC_GLYPH, "voicemail", cWhite, ""},
        {"Notification_Set_Feature_2.png", 22, 22, PIC_GLYPH, "alarm", cWhite, ""},
        {"Notification_Set_Feature_3.png", 22, 22, PIC_GLYPH, "directions_walk", cWhite, ""},
        {"Notification_Set_Feature_4.png", 22, 22, PIC_EMPTY, "", cWhite, ""},
        {"Notification_Set_Feature_00.png", 22, 22, PIC_GLYPH, "signal_wifi_0_bar", cWhite, ""},
        {"Notification_Set_Feature_01.png", 22, 22, PIC_GLYPH, "network_wifi_1_bar", cWhite, ""},
        {"Notification_Set_Feature_02.png", 22, 22, PIC_GLYPH, "network_wifi_2_bar", cWhite, ""},
        {"Notification_Set_Feature_03.png", 22, 22, PIC_GLYPH, "network_wifi_3_bar", cWhite, ""},
        {"Notification_Set_Feature_04.png", 22, 22, PIC_GLYPH, "signal_wifi_4_bar", cWhite, ""},
        {"Notification_Seperator.png", 2, 44, PIC_LINE, "", cLine, cLine},
        {"Notification_Others.png", 40, 44, PIC_GLYPH, "phone_callback", cWhite, ""},
        {"Notification_Ongoing_Call.png", 40, 44, PIC_GLYPH, "phone_in_talk", cGreen, ""},
        {"CallBack_Notification.png", 24, 24, PIC_GLYPH, "phone_callback", cWhite, ""},
        {"Sync_Notification.png", 24, 24, PIC_GLYPH, "sync", cWhite, ""},
        // Wi-Fi scan list: 1-4 bars
        {"Signal_Strength_1.png", 32, 32, PIC_GLYPH, "network_wifi_1_bar", cWhite, ""},
        {"Signal_Strength_2.png", 32, 32, PIC_GLYPH, "network_wifi_2_bar", cWhite, ""},
        {"Signal_Strength_3.png", 32, 32, PIC_GLYPH, "network_wifi_3_bar", cWhite, ""},
        {"Signal_Strength_4.png", 32, 32, PIC_GLYPH, "signal_wifi_4_bar", cWhite, ""},
        // Call-forward schedule tabs
        {"cf_24x7_active.png", 60, 44, PIC_GLYPH, "all_inclusive", cWhite, ""},
        {"cf_24x7_inactive.png", 60, 44, PIC_GLYPH, "all_inclusive", cMuted, ""},
        {"cf_day_active.png", 60, 44, PIC_GLYPH, "light_mode", cWhite, ""},
        {"cf_day_inactive.png", 60, 44, PIC_GLYPH, "light_mode", cMuted, ""},
        {"cf_night_active.png", 60, 44, PIC_GLYPH, "dark_mode", cWhite, ""},
        {"cf_night_inactive.png", 60, 44, PIC_GLYPH, "dark_mode", cMuted, ""},
        {"cf_wh_active.png", 60, 44, PIC_GLYPH, "work", cWhite, ""},
        {"cf_wh_inactive.png", 60, 44, PIC_GLYPH, "work", cMuted, ""},
        {"cf_nh_active.png", 60, 44, PIC_GLYPH, "work_off", cWhite, ""},
        {"cf_nh_inactive.png", 60, 44, PIC_GLYPH, "work_off", cMuted, ""},
        {"cf_bh_active.png", 60, 44, PIC_GLYPH, "free_breakfast", cWhite, ""},
        {"cf_bh_inactive.png", 60, 44, PIC_GLYPH, "free_breakfast", cMuted, ""},
        {"cf_dual_ring_set.png", 60, 44, PIC_GLYPH, "ring_volume", cWhite, ""},
        {"cf_dual_ring_not_set.png", 60, 44, PIC_GLYPH, "ring_volume", cMuted, ""},
        {"cf_settings.png", 60, 44, PIC_GLYPH, "settings", cWhite, ""},
    };

    // Row status: presence 0 absent, 1 present, 2 away, 3 on the phone,
    // 4 do not disturb, 5 busy; then the line states 6 idle, 7 busy,
    // 8 ringing, 9 and 10 on hold. Small marks for the lists, discs for the
    // keys.
    const struct {
        // Used for both pictures of a state: coloured on a clear ground for the lists, white on a
        // disc for the keys.
        const char *glyph;
        // Foreground of the list mark and fill of the key's disc, so a state has the same colour
        // in both places.
        QString colour;
    } status[11] = {
        {"remove_circle_outline", cMuted}, {"check_circle", cGreen}, {"schedule", cAmber},
        {"phone_in_talk", cRed}, {"do_not_disturb_on", cRed}, {"event_busy", cOrange},
        {"phone", cGreen}, {"phone_in_talk", cRed}, {"ring_volume", cAmber},
        {"phone_paused", cOrange}, {"phone_paused", cOrange},
    };
    // The index is the state number and ends up in both file names, so entries may not be
    // reordered. A further state needs a larger array and a higher bound; a slot left without an
    // entry would have an empty pictogram, which the painter rejects.
    for (int i = 0; i <= 10; ++i) {
        // Presence marks are 16 px and line states 18 px: Presence_Status5.png is 16 x 16,
        // Presence_Status6.png 18 x 18.
        const int side = i <= 5 ? 16 : 18;
        t.append({QStringLiteral("Presence_Status%1.png").arg(i), side, side, PIC_GLYPH, status[i].glyph,
                  status[i].colour, ""});
        // For state 3 this is BlfPlusPresence_Status3.png: a white phone_in_talk on a red disc.
        // The painter draws the pictogram at 70 % of the side, so 22 px of 32.
        t.append({QStringLiteral("BlfPlusPresence_Status%1.png").arg(i), 32, 32, PIC_CIRCLE, status[i].glyph,
                  cWhite, status[i].colour});
    }
    // The user's own presence texts 0 .. 9 (provisioned, no fixed meaning).
    const struct {
        // Slots 0 to 4 repeat the pictogram and colour of states 1, 2, 4, 3 and 5 above, in that
        // order. Change both arrays if they are to go on matching.
        const char *glyph;
        QString colour;
    } own[10] = {
        {"check_circle", cGreen}, {"schedule", cAmber}, {"do_not_disturb_on", cRed}, {"phone_in_talk", cRed},
        {"event_busy", cOrange}, {"flight", cBlue}, {"restaurant", cAmber}, {"groups", cOrange},
        {"home", cBlue}, {"help_outline", cMuted},
    };
    // One picture for each slot, without a disc for the keys: slot 5 gives Presence_Icon5.png, a
    // blue flight pictogram of 24 px.
    for (int i = 0; i < 10; ++i)
        t.append({QStringLiteral("Presence_Icon%1.png").arg(i), 24, 24, PIC_GLYPH, own[i].glyph, own[i].colour, ""});

    // The feature list is walked twice, here for the full-size pictures and once more for the 28
    // px ones. A new entry in the list therefore yields both without further code.
    for (const FeatureGlyph &f : featureGlyphs) {
        const bool facility = IsFacilityId(f.id);
        // Id 45 is a facility and gets 32 x 32; id 46 is not and gets 48 x 48. The pictogram is as
        // high as the picture, so it shrinks along with it.
        const int side = facility ? 32 : 48;
        // The call screen's end-call button is red.
        t.append({QStringLiteral("Feature_Id_%1.png").arg(f.id), side, side, PIC_GLYPH, f.glyph,
                  f.id == 99 ? cRed : cWhite, ""});
    }
    // The box icons' pictures: the same pictograms, small, for a 44 px box.
    for (const FeatureGlyph &f : featureGlyphs)
        t.append({QStringLiteral("Feature_Shortcut_Id_%1.png").arg(f.id), 28, 28, PIC_GLYPH, f.glyph, cWhite, ""});
    // Nothing here compares names. Two rows with the same name would be painted into the same PNG,
    // the later one staying, and the name would be listed twice in the resource file.
    return t;
}

}  // namespace

const QVector<PictureSpec> &PictureTable()
{
    // Built on the first call and then kept until the program ends, so the returned reference
    // stays valid. BuildTable reads the colours at the top of the file, which are themselves set
    // during static initialisation; a static in another source file must not call this, as it
    // could run before them.
    static const QVector<PictureSpec> table = BuildTable();
    return table;
}

// Chosen by the generator when its last argument is "factory". The colours are written out in the
// rows instead of coming from the palette, so a change of theme leaves this set as it is.
const QVector<PictureSpec> &FactoryPictureTable()
{
    // The two Backspace pictures share name, size and pictogram with the phone's set and differ in
    // colour. One run paints one table, under its own resource prefix, so the names do not clash
    // as long as the two runs write to different folders.
    static const QVector<PictureSpec> table = {
        {QStringLiteral("Backspace_Normal.png"), 36, 34, PIC_GLYPH, QStringLiteral("backspace"), QStringLiteral("#666666"), ""},
        {QStringLiteral("Backspace_Press.png"), 36, 34, PIC_GLYPH, QStringLiteral("backspace"), QStringLiteral("#d35a00"), ""},
        {QStringLiteral("CheckBox_Check.png"), 26, 26, PIC_GLYPH, QStringLiteral("check_box"), QStringLiteral("#2e9e2e"), ""},
        {QStringLiteral("CheckBox_Uncheck.png"), 26, 26, PIC_GLYPH, QStringLiteral("check_box_outline_blank"),
         QStringLiteral("#5d5d5d"), ""},
    };
    return table;
}
