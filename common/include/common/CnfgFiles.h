/* Configuration directories, file names and version bytes of every
 * configuration file of the system. Paths are system paths: resolve them
 * with SysPath()/SysPathResolve() before use. */
#ifndef COMMON_CNFGFILES_H
#define COMMON_CNFGFILES_H

/* Both directory strings end in a slash because a file name is meant to follow directly: CNFG_DIR
   plus SIP_CNFG_FILE gives /kolven/config/BoundSipPhone/sip.cnfg. Without the slash, directory and
   name would run together. */
#define CNFG_DIR          "/kolven/config/BoundSipPhone/"
#define CNFG_STAGING_DIR  "/kolven/ramdisk/auto_config/"

/* Raw record images. */
#define PHONE_CNFG_FILE            "phone.cnfg"
#define SIP_CNFG_FILE              "sip.cnfg"
#define GEN_CNFG_FILE              "general.cnfg"
#define LANGUAGE_STR_CNFG_FILE     "languageString.cnfg"
#define STATION_CONTACT_CNFG_FILE  "stationContact.cnfg"
/* ContactCnfg.h sets a separate capacity for each globalContact file. The three globalContact1
   files allow 999, 1000 and 400 entries, and at 38 bytes per GlobalContactCnfg_t the last of them
   takes up to 15200 bytes. */
#define GLOBAL_CONTACT1_CNFG_FILE  "globalContact1.cnfg"
#define GLOBAL_CONTACT1_2_CNFG_FILE "globalContact1_2.cnfg"
#define GLOBAL_CONTACT1_3_CNFG_FILE "globalContact1_3.cnfg"
#define GLOBAL_CONTACT2_CNFG_FILE  "globalContact2.cnfg"
#define GLOBAL_CONTACT3_CNFG_FILE  "globalContact3.cnfg"
#define ALARM_CNFG_FILE            "alarm.cnfg"
#define REMINDER_CNFG_FILE         "reminder.cnfg"
#define AUTO_REDIAL_CNFG_FILE      "autoRedial.cnfg"
#define ACCOUNT_CODE_CNFG_FILE     "accountCode.cnfg"
#define MESSAGE_WAIT_CNFG_FILE     "messagewait.cnfg"
#define PAGE_ZONE_CNFG_FILE        "pagezone.cnfg"
#define TRUNK_NAME_CNFG_FILE       "trunknamelist.cnfg"
#define CALL_FWD_CNFG_FILE         "callFwd.cnfg"
#define CALL_FWD_SCHEDULED_CNFG_FILE "callFwdScheduled.cnfg"
#define CALL_FWD_NOT_REGISTER_CNFG_FILE "callFwdNotRegister.cnfg"
#define DND_CNFG_FILE              "dnd.cnfg"
/* The password is encoded in this file but plain in DynamicLockReq_t, so that request cannot be
   copied over the record's tail as it stands, although the layouts match. */
#define DYNAMIC_LOCK_CNFG_FILE     "dynamicLock.cnfg"
#define HOTLINE_CNFG_FILE          "hotline.cnfg"
#define PRESENCE_CNFG_FILE         "presence.cnfg"
#define TRUNK_RES_CNFG_FILE        "trunkRes.cnfg"
#define CALL_PICKUP_CNFG_FILE      "callpickup.cnfg" /* staging directory only */
#define SERVER_LIST_CNFG_FILE      "serverList.cnfg"
#define SERVER_MAC_CNFG_FILE       "serverMacAddr.cnfg"

/* Versioned raw images: one version byte, then the record. */
#define DEBUG_CNFG_FILE            "debug.cnfg"
/* The version byte shifts the record to offset 1: 1 + 48 bytes of RingerCnfg_t make 49. Its 32-bit
   fields are then unaligned within the file image, so copy the record out rather than casting a
   pointer into the image. */
#define RINGER_CNFG_FILE           "ringer.cnfg"
#define DISPLAY_CNFG_FILE          "display.cnfg"
#define VOLUME_CNFG_FILE           "volume.cnfg"
#define ACCESSORIES_CNFG_FILE      "accessories.cnfg"
#define AUTO_ANSWER_CNFG_FILE      "autoAnswer.cnfg"
#define BUDDY_LIST_CNFG_FILE       "buddyList.cnfg"
#define UI_CONFIG_CNFG_FILE        "uiConfig.cnfg"   /* GUI only */
#define THEME_CNFG_FILE            "theme.cnfg"      /* GUI only */
#define HOME_FEATURE_CNFG_FILE     "HomeScreenFeature.cnfg" /* GUI only */
#define CALL_COST_CNFG_FILE        "callCost.cnfg"   /* GUI only */
#define ONE_TOUCH_TRANSFER_CNFG_FILE "oneTouchTransfer.cnfg" /* GUI only */
#define LOCAL_CONFIG_XML_FILE      "localConfig.xml" /* GUI only */
#define FAVOURITE_CONTACTS_CNFG_FILE "favouriteContacts.cnfg" /* GUI only */
#define RECEIVED_CALL_LOG_CNFG_FILE "receivedCallLog.cnfg" /* GUI only */
#define DIALED_CALL_LOG_CNFG_FILE  "dialedCallLog.cnfg"  /* GUI only */
/* The lower-case c differs from the two names above. File names are case-sensitive on Linux, so
   tidying the spelling would miss an existing log. */
#define MISSED_CALL_LOG_CNFG_FILE  "missedcallLog.cnfg"  /* GUI only */
#define BLF_LIST_XML_FILE          "blflist.xml" /* GUI only */
#define BLF_LIST_CNFG_FILE         "blflist.cnfg" /* older GUI file, converted once */

/* These numbers are independent, one per record layout. The records hold no layout mark of their
   own, so a changed layout needs a new number here. */
#define DEBUG_CNFG_VERSION        2
#define RINGER_CNFG_VERSION       2
#define DISPLAY_CNFG_VERSION      2
#define VOLUME_CNFG_VERSION       1
#define ACCESSORIES_CNFG_VERSION  1
#define AUTO_ANSWER_CNFG_VERSION  1
#define PAGE_ZONE_CNFG_VERSION    1
#define BUDDY_LIST_CNFG_VERSION   1
#define UI_CONFIG_CNFG_VERSION    1
#define CALL_COST_CNFG_VERSION    1
#define ONE_TOUCH_TRANSFER_CNFG_VERSION 1
#define THEME_CNFG_VERSION        1
#define HOME_FEATURE_CNFG_VERSION 2
#define FAVOURITE_CONTACTS_CNFG_VERSION 1
/* Shared by the received, dialed and missed call logs, so changing it affects all three. */
#define CALL_LOG_CNFG_VERSION     1

/* XML files. */
#define NW_CNFG_XML_FILE           "NwCnfg.xml"
#define NW_LIB_CNFG_XML_FILE       "NwLibCnfg.xml"
#define WIFI_PORT_XML_FILE         "WiFiPort.xml"
#define WIFI_PORT_OLD_CNFG_FILE    "WiFiPort.cnfg"
/* Belongs to WiFiPort.cnfg only, not to WiFiPort.xml. */
#define WIFI_PORT_OLD_CNFG_VERSION 2

#endif
