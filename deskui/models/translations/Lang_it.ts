<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>QObject</name>
    <message>
        <source>Jan</source>
        <translation>gen</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>feb</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>mar</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>apr</translation>
    </message>
    <message>
        <source>May</source>
        <translation>mag</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>giu</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>lug</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>ago</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>set</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>ott</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>nov</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>dic</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>lun</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>mar</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>mer</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>gio</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>ven</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sab</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>dom</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nessuno</translation>
    </message>
</context>
<context>
    <name>PhoneSetting</name>
    <message>
        <source>Ringtones and Alerts</source>
        <translation>Suonerie e avvisi</translation>
    </message>
    <message>
        <source>Customize the ringer tunes and alert notifications</source>
        <translation>Personalizza suonerie e avvisi</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Change display settings</source>
        <translation>Modifica le impostazioni del display</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Formato ora</translation>
    </message>
    <message>
        <source>Change time format</source>
        <translation>Modifica il formato dell'ora</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Chiamata</translation>
    </message>
    <message>
        <source>Manage automatic answer of the call </source>
        <translation>Gestisci la risposta automatica </translation>
    </message>
    <message>
        <source>Fixed Transfer Number</source>
        <translation>Numero di trasferimento fisso</translation>
    </message>
    <message>
        <source>Configure the number for one touch transfer</source>
        <translation>Configura il numero del trasferimento a un tasto</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Accessori</translation>
    </message>
    <message>
        <source>Manage Headset connectivity</source>
        <translation>Gestisci il collegamento della cuffia</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Impostazioni avanzate</translation>
    </message>
    <message>
        <source>Change advanced audio settings like MIC Volume etc.</source>
        <translation>Modifica le impostazioni audio avanzate come il volume del microfono</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Phone Settings</source>
        <translation>Impostazioni telefono</translation>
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
        <translation>Livello di luminosità</translation>
    </message>
    <message>
        <source>Backlight Off Timer</source>
        <translation>Spegnimento retroilluminazione</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Inactivity Timer</source>
        <translation>Timer di inattività</translation>
    </message>
    <message>
        <source>(min)</source>
        <translation>(min)</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Invalid Backlight Off Timer</source>
        <translation>Timer di spegnimento non valido</translation>
    </message>
    <message>
        <source>Invalid Inactivity Timer value</source>
        <translation>Timer di inattività non valido</translation>
    </message>
</context>
<context>
    <name>callAnswerType</name>
    <message>
        <source>Auto Answer</source>
        <translation>Risposta automatica</translation>
    </message>
    <message>
        <source>Auto Answer Timer</source>
        <translation>Ritardo risposta</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Play waiting beeps - Internal calls</source>
        <translation>Toni di attesa - chiamate interne</translation>
    </message>
    <message>
        <source>Play waiting beeps - External calls</source>
        <translation>Toni di attesa - chiamate esterne</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Chiamata</translation>
    </message>
    <message>
        <source>Invalid Timer</source>
        <translation>Timer non valido</translation>
    </message>
</context>
<context>
    <name>accessories</name>
    <message>
        <source>Use Headset</source>
        <translation>Usa cuffia</translation>
    </message>
    <message>
        <source>Use 24-hour format</source>
        <translation>Formato 24 ore</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Accessori</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Formato ora</translation>
    </message>
</context>
<context>
    <name>Advance</name>
    <message>
        <source>Speaker MIC Volume</source>
        <translation>Microfono vivavoce</translation>
    </message>
    <message>
        <source>Headset MIC Volume</source>
        <translation>Microfono cuffia</translation>
    </message>
    <message>
        <source>Handset MIC Volume</source>
        <translation>Microfono ricevitore</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Impostazioni avanzate</translation>
    </message>
</context>
<context>
    <name>OneTouchXfer</name>
    <message>
        <source>Extension Number</source>
        <translation>Numero interno</translation>
    </message>
    <message>
        <source>Fixed Transfer Number</source>
        <translation>Numero di trasferimento fisso</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Numero interno non valido</translation>
    </message>
</context>
<context>
    <name>Ringer</name>
    <message>
        <source>Ringtones and Alerts</source>
        <translation>Suonerie e avvisi</translation>
    </message>
    <message>
        <source>Ringtones</source>
        <translation>Suonerie</translation>
    </message>
    <message>
        <source>Customize the ringer tone for different calls</source>
        <translation>Personalizza la suoneria per ogni tipo di chiamata</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifiche</translation>
    </message>
    <message>
        <source>Customize the alert tone and notification settings</source>
        <translation>Personalizza il tono di avviso e le notifiche</translation>
    </message>
    <message>
        <source>Play Ring/Notification on</source>
        <translation>Suoneria/notifica su</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Altoparlante</translation>
    </message>
    <message>
        <source>Headset</source>
        <translation>Cuffia</translation>
    </message>
    <message>
        <source>Ringer Volume</source>
        <translation>Volume suoneria</translation>
    </message>
    <message>
        <source>Notification Volume</source>
        <translation>Volume notifiche</translation>
    </message>
    <message>
        <source>Play Ring</source>
        <translation>Squillo</translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation>Subito</translation>
    </message>
    <message>
        <source>After Delay</source>
        <translation>Dopo un ritardo</translation>
    </message>
    <message>
        <source>Ring Off</source>
        <translation>Suoneria disattivata</translation>
    </message>
    <message>
        <source>Ringer Delay Timer</source>
        <translation>Ritardo suoneria</translation>
    </message>
    <message>
        <source>Ring Acknowledge Timer</source>
        <translation>Tempo di conferma</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Play Key Tone</source>
        <translation>Tono tasti</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Invalid Ringer Delay Timer</source>
        <translation>Ritardo suoneria non valido</translation>
    </message>
    <message>
        <source>Invalid Ring Acknowlegde Timer</source>
        <translation>Tempo di conferma non valido</translation>
    </message>
</context>
<context>
    <name>RingerTune</name>
    <message>
        <source>Internal calls</source>
        <translation>Chiamate interne</translation>
    </message>
    <message>
        <source>External calls</source>
        <translation>Chiamate esterne</translation>
    </message>
    <message>
        <source>Priority calls</source>
        <translation>Chiamate prioritarie</translation>
    </message>
    <message>
        <source>Alarm calls</source>
        <translation>Chiamate di allarme</translation>
    </message>
    <message>
        <source>Emergency calls</source>
        <translation>Chiamate di emergenza</translation>
    </message>
    <message>
        <source>Callback and notification calls</source>
        <translation>Richiamate e notifiche</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Ringtones</source>
        <translation>Suonerie</translation>
    </message>
    <message>
        <source>Ringtone 1</source>
        <translation>Suoneria 1</translation>
    </message>
    <message>
        <source>Ringtone 2</source>
        <translation>Suoneria 2</translation>
    </message>
    <message>
        <source>Ringtone 3</source>
        <translation>Suoneria 3</translation>
    </message>
    <message>
        <source>Ringtone 4</source>
        <translation>Suoneria 4</translation>
    </message>
    <message>
        <source>Ringtone 5</source>
        <translation>Suoneria 5</translation>
    </message>
    <message>
        <source>Ringtone 6</source>
        <translation>Suoneria 6</translation>
    </message>
    <message>
        <source>Ringtone 7</source>
        <translation>Suoneria 7</translation>
    </message>
    <message>
        <source>Ringtone 8</source>
        <translation>Suoneria 8</translation>
    </message>
    <message>
        <source>Ringtone 9</source>
        <translation>Suoneria 9</translation>
    </message>
    <message>
        <source>Ringtone 10</source>
        <translation>Suoneria 10</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Notification tone</source>
        <translation>Tono di notifica</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Play Notification tone</source>
        <translation>Riproduci tono di notifica</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifiche</translation>
    </message>
    <message>
        <source>Alert 1</source>
        <translation>Avviso 1</translation>
    </message>
    <message>
        <source>Alert 2</source>
        <translation>Avviso 2</translation>
    </message>
    <message>
        <source>Alert 3</source>
        <translation>Avviso 3</translation>
    </message>
    <message>
        <source>Alert 4</source>
        <translation>Avviso 4</translation>
    </message>
</context>
</TS>
