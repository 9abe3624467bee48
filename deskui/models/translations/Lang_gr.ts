<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>Jan</source>
        <translation>Jan</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>Feb</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>Mär</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>Apr</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>Jun</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>Jul</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>Aug</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>Sep</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>Okt</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>Dez</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>So</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>PhoneSetting</name>
    <message>
        <source>Ringtones and Alerts</source>
        <translation>Klingeltöne und Hinweise</translation>
    </message>
    <message>
        <source>Customize the ringer tunes and alert notifications</source>
        <translation>Klingeltöne und Hinweistöne anpassen</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Change display settings</source>
        <translation>Anzeigeeinstellungen ändern</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Zeitformat</translation>
    </message>
    <message>
        <source>Change time format</source>
        <translation>Zeitformat ändern</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>Manage automatic answer of the call </source>
        <translation>Automatische Anrufannahme verwalten </translation>
    </message>
    <message>
        <source>Fixed Transfer Number</source>
        <translation>Feste Weiterleitungsnummer</translation>
    </message>
    <message>
        <source>Configure the number for one touch transfer</source>
        <translation>Nummer für Weiterleitung per Tastendruck einstellen</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Zubehör</translation>
    </message>
    <message>
        <source>Manage Headset connectivity</source>
        <translation>Headset-Verbindung verwalten</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>Change advanced audio settings like MIC Volume etc.</source>
        <translation>Erweiterte Audioeinstellungen wie Mikrofonlautstärke ändern</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Phone Settings</source>
        <translation>Telefoneinstellungen</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>portuguese</source>
        <translation>Português</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italiano</translation>
    </message>
</context>
<context>
    <name>DisplaySetting</name>
    <message>
        <source>Brightness Level</source>
        <translation>Helligkeitsstufe</translation>
    </message>
    <message>
        <source>Backlight Off Timer</source>
        <translation>Beleuchtung aus nach</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Inactivity Timer</source>
        <translation>Inaktivitätszeit</translation>
    </message>
    <message>
        <source>(min)</source>
        <translation>(Min.)</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Invalid Backlight Off Timer</source>
        <translation>Ungültige Zeit für Beleuchtung aus</translation>
    </message>
    <message>
        <source>Invalid Inactivity Timer value</source>
        <translation>Ungültige Inaktivitätszeit</translation>
    </message>
</context>
<context>
    <name>callAnswerType</name>
    <message>
        <source>Auto Answer</source>
        <translation>Automatische Annahme</translation>
    </message>
    <message>
        <source>Auto Answer Timer</source>
        <translation>Annahmeverzögerung</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Play waiting beeps - Internal calls</source>
        <translation>Wartetöne - interne Anrufe</translation>
    </message>
    <message>
        <source>Play waiting beeps - External calls</source>
        <translation>Wartetöne - externe Anrufe</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>Invalid Timer</source>
        <translation>Ungültige Zeit</translation>
    </message>
</context>
<context>
    <name>accessories</name>
    <message>
        <source>Use Headset</source>
        <translation>Headset verwenden</translation>
    </message>
    <message>
        <source>Use 24-hour format</source>
        <translation>24-Stunden-Format</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Zubehör</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Zeitformat</translation>
    </message>
</context>
<context>
    <name>Advance</name>
    <message>
        <source>Speaker MIC Volume</source>
        <translation>Mikrofon Lautsprecher</translation>
    </message>
    <message>
        <source>Headset MIC Volume</source>
        <translation>Mikrofon Headset</translation>
    </message>
    <message>
        <source>Handset MIC Volume</source>
        <translation>Mikrofon Hörer</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
</context>
<context>
    <name>OneTouchXfer</name>
    <message>
        <source>Extension Number</source>
        <translation>Nebenstellennummer</translation>
    </message>
    <message>
        <source>Fixed Transfer Number</source>
        <translation>Feste Weiterleitungsnummer</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Ungültige Nebenstellennummer</translation>
    </message>
</context>
<context>
    <name>Ringer</name>
    <message>
        <source>Ringtones and Alerts</source>
        <translation>Klingeltöne und Hinweise</translation>
    </message>
    <message>
        <source>Ringtones</source>
        <translation>Klingeltöne</translation>
    </message>
    <message>
        <source>Customize the ringer tone for different calls</source>
        <translation>Klingelton je Anrufart anpassen</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Customize the alert tone and notification settings</source>
        <translation>Hinweiston und Benachrichtigungen anpassen</translation>
    </message>
    <message>
        <source>Play Ring/Notification on</source>
        <translation>Klingeln/Hinweis über</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <source>Headset</source>
        <translation>Headset</translation>
    </message>
    <message>
        <source>Ringer Volume</source>
        <translation>Klingellautstärke</translation>
    </message>
    <message>
        <source>Notification Volume</source>
        <translation>Hinweislautstärke</translation>
    </message>
    <message>
        <source>Play Ring</source>
        <translation>Klingeln</translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation>Sofort</translation>
    </message>
    <message>
        <source>After Delay</source>
        <translation>Verzögert</translation>
    </message>
    <message>
        <source>Ring Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Ringer Delay Timer</source>
        <translation>Klingelverzögerung</translation>
    </message>
    <message>
        <source>Ring Acknowledge Timer</source>
        <translation>Quittierungszeit</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Play Key Tone</source>
        <translation>Tastenton</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Invalid Ringer Delay Timer</source>
        <translation>Ungültige Klingelverzögerung</translation>
    </message>
    <message>
        <source>Invalid Ring Acknowlegde Timer</source>
        <translation>Ungültige Quittierungszeit</translation>
    </message>
</context>
<context>
    <name>RingerTune</name>
    <message>
        <source>Internal calls</source>
        <translation>Interne Anrufe</translation>
    </message>
    <message>
        <source>External calls</source>
        <translation>Externe Anrufe</translation>
    </message>
    <message>
        <source>Priority calls</source>
        <translation>Prioritätsanrufe</translation>
    </message>
    <message>
        <source>Alarm calls</source>
        <translation>Alarmanrufe</translation>
    </message>
    <message>
        <source>Emergency calls</source>
        <translation>Notrufe</translation>
    </message>
    <message>
        <source>Callback and notification calls</source>
        <translation>Rückrufe und Benachrichtigungen</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Ringtones</source>
        <translation>Klingeltöne</translation>
    </message>
    <message>
        <source>Ringtone 1</source>
        <translation>Klingelton 1</translation>
    </message>
    <message>
        <source>Ringtone 2</source>
        <translation>Klingelton 2</translation>
    </message>
    <message>
        <source>Ringtone 3</source>
        <translation>Klingelton 3</translation>
    </message>
    <message>
        <source>Ringtone 4</source>
        <translation>Klingelton 4</translation>
    </message>
    <message>
        <source>Ringtone 5</source>
        <translation>Klingelton 5</translation>
    </message>
    <message>
        <source>Ringtone 6</source>
        <translation>Klingelton 6</translation>
    </message>
    <message>
        <source>Ringtone 7</source>
        <translation>Klingelton 7</translation>
    </message>
    <message>
        <source>Ringtone 8</source>
        <translation>Klingelton 8</translation>
    </message>
    <message>
        <source>Ringtone 9</source>
        <translation>Klingelton 9</translation>
    </message>
    <message>
        <source>Ringtone 10</source>
        <translation>Klingelton 10</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Notification tone</source>
        <translation>Hinweiston</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Play Notification tone</source>
        <translation>Hinweiston abspielen</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Alert 1</source>
        <translation>Hinweis 1</translation>
    </message>
    <message>
        <source>Alert 2</source>
        <translation>Hinweis 2</translation>
    </message>
    <message>
        <source>Alert 3</source>
        <translation>Hinweis 3</translation>
    </message>
    <message>
        <source>Alert 4</source>
        <translation>Hinweis 4</translation>
    </message>
</context>
</TS>
