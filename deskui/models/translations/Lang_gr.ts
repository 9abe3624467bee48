<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AccountCodeScreen</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Select Account Code</source>
        <translation>Kostenstelle wählen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Assign account code</source>
        <translation>Kostenstelle zuweisen</translation>
    </message>
    <message>
        <source>No account codes</source>
        <translation>Keine Kostenstellen</translation>
    </message>
    <message>
        <source>Account Code cannot be blank</source>
        <translation>Kostenstelle darf nicht leer sein</translation>
    </message>
    <message>
        <source>Invalid Account Code</source>
        <translation>Ungültige Kostenstelle</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Keine Treffer</translation>
    </message>
</context>
<context>
    <name>ActiveCallBox</name>
    <message>
        <source>Conference</source>
        <translation>Konferenz</translation>
    </message>
    <message>
        <source>Alarm call</source>
        <translation>Weckruf</translation>
    </message>
    <message>
        <source>Paging call</source>
        <translation>Durchsage</translation>
    </message>
    <message>
        <source>Reminder call</source>
        <translation>Erinnerungsanruf</translation>
    </message>
    <message>
        <source>Trunk Reservation call</source>
        <translation>Leitungsreservierung</translation>
    </message>
    <message>
        <source>Message Wait Notification</source>
        <translation>Nachricht-wartet-Hinweis</translation>
    </message>
    <message>
        <source>Security Alarm</source>
        <translation>Sicherheitsalarm</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>From </source>
        <translation>Von </translation>
    </message>
    <message>
        <source>Ringing...</source>
        <translation>Klingelt...</translation>
    </message>
    <message>
        <source>Callback call</source>
        <translation>Rückruf</translation>
    </message>
    <message>
        <source>Auto Redial call</source>
        <translation>Autom. Wahlwiederholung</translation>
    </message>
    <message>
        <source>Held call return</source>
        <translation>Rückkehr gehaltener Anruf</translation>
    </message>
    <message>
        <source>Chained call</source>
        <translation>Verketteter Anruf</translation>
    </message>
    <message>
        <source>Emergency Reporting call</source>
        <translation>Notfallmeldung</translation>
    </message>
    <message>
        <source>Message Wait call</source>
        <translation>Nachricht-wartet-Anruf</translation>
    </message>
    <message>
        <source>Door Phone call</source>
        <translation>Türsprechstellen-Anruf</translation>
    </message>
    <message>
        <source>Emergency Conference call</source>
        <translation>Notfallkonferenz</translation>
    </message>
    <message>
        <source>Standby Alert call</source>
        <translation>Bereitschaftsalarm</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Eingehender Anruf</translation>
    </message>
    <message>
        <source>On hold</source>
        <translation>Gehalten</translation>
    </message>
    <message>
        <source>Remote hold</source>
        <translation>Gehalten (Gegenseite)</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Besetzt</translation>
    </message>
    <message>
        <source>Calling...</source>
        <translation>Wählt...</translation>
    </message>
    <message>
        <source>Remote park</source>
        <translation>Geparkt (Gegenseite)</translation>
    </message>
    <message>
        <source>In conference</source>
        <translation>In Konferenz</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Wait, processing the call</source>
        <translation>Bitte warten, Anruf wird bearbeitet</translation>
    </message>
    <message>
        <source>Request failed</source>
        <translation>Anfrage fehlgeschlagen</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>Can&apos;t serve the request</source>
        <translation>Anfrage nicht möglich</translation>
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
    <name>AlarmAndReminder</name>
    <message>
        <source>Once only</source>
        <translation>Einmalig</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Operator assisted</source>
        <translation>Über Vermittlung</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Wecker</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>No alarms</source>
        <translation>Keine Wecker</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>Keine Erinnerungen</translation>
    </message>
    <message>
        <source>New Alarm</source>
        <translation>Neuer Wecker</translation>
    </message>
    <message>
        <source>New Reminder</source>
        <translation>Neue Erinnerung</translation>
    </message>
</context>
<context>
    <name>BlfExtensionIntercom</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Invalid Index Number</source>
        <translation>Ungültige Indexnummer</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Ungültige Nebenstellennummer</translation>
    </message>
    <message>
        <source>Index Number</source>
        <translation>Indexnummer</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Can&apos;t configured. Contact not available.</source>
        <translation>Nicht möglich. Kontakt nicht verfügbar.</translation>
    </message>
    <message>
        <source>Already configured</source>
        <translation>Bereits konfiguriert</translation>
    </message>
</context>
<context>
    <name>BlfExternalNumber</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Externe Nummer</translation>
    </message>
    <message>
        <source>Invalid name. &lt;,&gt;,&quot; and special characters are not allowed.</source>
        <translation>Ungültiger Name. &lt;, &gt;, &quot; und Sonderzeichen nicht erlaubt.</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Ungültige Nummer</translation>
    </message>
</context>
<context>
    <name>BlfTrunk</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Port Type</source>
        <translation>Porttyp</translation>
    </message>
    <message>
        <source>Port Number</source>
        <translation>Portnummer</translation>
    </message>
    <message>
        <source>Channel Number</source>
        <translation>Kanalnummer</translation>
    </message>
    <message>
        <source>Call Appearance</source>
        <translation>Anrufanzeige</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Invalid Port Number</source>
        <translation>Ungültige Portnummer</translation>
    </message>
    <message>
        <source>Invalid Channel Number</source>
        <translation>Ungültige Kanalnummer</translation>
    </message>
    <message>
        <source>Already configured</source>
        <translation>Bereits konfiguriert</translation>
    </message>
</context>
<context>
    <name>CallEditBox</name>
    <message>
        <source>Dial...</source>
        <translation>Wählen...</translation>
    </message>
</context>
<context>
    <name>CallFeature</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>General Orbit</source>
        <translation>Allgemeiner Orbit</translation>
    </message>
    <message>
        <source>Orbit Number</source>
        <translation>Orbitnummer</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Nebenstellennummer</translation>
    </message>
    <message>
        <source>Page Zone</source>
        <translation>Durchsagezone</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Ungültige Nebenstellennummer</translation>
    </message>
    <message>
        <source>Wrong Page Zone</source>
        <translation>Falsche Durchsagezone</translation>
    </message>
    <message>
        <source>Invalid Orbit Number</source>
        <translation>Ungültige Orbitnummer</translation>
    </message>
    <message>
        <source>Page Zones</source>
        <translation>Durchsagezonen</translation>
    </message>
</context>
<context>
    <name>CallFeatureDelegate</name>
    <message>
        <source>Page Zone - </source>
        <translation>Durchsagezone - </translation>
    </message>
</context>
<context>
    <name>CallFeatureOptions</name>
    <message>
        <source>Call Park</source>
        <translation>Anruf parken</translation>
    </message>
    <message>
        <source>Personal Park</source>
        <translation>Persönliches Parken</translation>
    </message>
    <message>
        <source>General Park</source>
        <translation>Allgemeines Parken</translation>
    </message>
    <message>
        <source>Call Retrieve</source>
        <translation>Anruf zurückholen</translation>
    </message>
    <message>
        <source>Personal Orbit</source>
        <translation>Persönlicher Orbit</translation>
    </message>
    <message>
        <source>General Orbit</source>
        <translation>Allgemeiner Orbit</translation>
    </message>
</context>
<context>
    <name>CallForward</name>
    <message>
        <source>Forward on Voicemail</source>
        <translation>Umleitung zur Sprachbox</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Nicht konfiguriert</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Immer</translation>
    </message>
    <message>
        <source>When busy</source>
        <translation>Bei besetzt</translation>
    </message>
    <message>
        <source>When no-reply</source>
        <translation>Bei keiner Antwort</translation>
    </message>
    <message>
        <source>When busy or no-reply</source>
        <translation>Bei besetzt/keiner Antwort</translation>
    </message>
    <message>
        <source>When not registered</source>
        <translation>Wenn nicht registriert</translation>
    </message>
    <message>
        <source>Forwarded External Number will use Trunk Access Code </source>
        <translation>Externe Umleitung nutzt Leitungszugangscode </translation>
    </message>
    <message>
        <source>. Tap here to change.</source>
        <translation>. Hier tippen zum Ändern.</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Umleitung</translation>
    </message>
    <message>
        <source>to Voicemail</source>
        <translation>an Sprachbox</translation>
    </message>
    <message>
        <source>to </source>
        <translation>an </translation>
    </message>
    <message>
        <source>Forward - Day Time</source>
        <translation>Umleitung - Tag</translation>
    </message>
    <message>
        <source>Forward - Working hours</source>
        <translation>Umleitung - Arbeitszeit</translation>
    </message>
    <message>
        <source>Forward - Break hours</source>
        <translation>Umleitung - Pause</translation>
    </message>
    <message>
        <source>Forward - Night/Break Time</source>
        <translation>Umleitung - Nacht/Pause</translation>
    </message>
    <message>
        <source>Forward - Non-working hours</source>
        <translation>Umleitung - Außer Dienst</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Leitungszugangscode</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Ungültige Nummer</translation>
    </message>
</context>
<context>
    <name>CallLog</name>
    <message>
        <source>Delete All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Leitungszugangscode</translation>
    </message>
    <message>
        <source>To use another trunk</source>
        <translation>Für eine andere Leitung</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Call Logs - Missed</source>
        <translation>Anrufliste - Entgangen</translation>
    </message>
    <message>
        <source>Call Logs - Received</source>
        <translation>Anrufliste - Angenommen</translation>
    </message>
    <message>
        <source>Call Logs - Dialed</source>
        <translation>Anrufliste - Gewählt</translation>
    </message>
    <message>
        <source>No missed calls</source>
        <translation>Keine entgangenen Anrufe</translation>
    </message>
    <message>
        <source>No received calls</source>
        <translation>Keine angenommenen Anrufe</translation>
    </message>
    <message>
        <source>No dialed calls</source>
        <translation>Keine gewählten Anrufe</translation>
    </message>
    <message>
        <source>Number is absent. Can&apos;t make call.</source>
        <translation>Keine Nummer. Anruf nicht möglich.</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Missed Calls?</source>
        <translation>Alle entgangenen Anrufe löschen?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Received Calls?</source>
        <translation>Alle angenommenen Anrufe löschen?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Dialed Calls?</source>
        <translation>Alle gewählten Anrufe löschen?</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Ungültige Nummer</translation>
    </message>
    <message>
        <source>Invalid Trunk Access Code</source>
        <translation>Ungültiger Leitungszugangscode</translation>
    </message>
    <message>
        <source>Edit Number</source>
        <translation>Nummer bearbeiten</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
</context>
<context>
    <name>CallPickUpScreen</name>
    <message>
        <source>Extension Number</source>
        <translation>Nebenstellennummer</translation>
    </message>
    <message>
        <source>No call to pickup</source>
        <translation>Kein Anruf zum Übernehmen</translation>
    </message>
    <message>
        <source>No message wait</source>
        <translation>Keine wartende Nachricht</translation>
    </message>
    <message>
        <source>Pickup</source>
        <translation>Übernahme</translation>
    </message>
    <message>
        <source>Message Wait</source>
        <translation>Nachricht wartet</translation>
    </message>
    <message>
        <source>Getting list of incoming call in your group...</source>
        <translation>Anrufe Ihrer Gruppe werden geladen...</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Can&apos;t serve. Wait and try again, or restart the phone.</source>
        <translation>Nicht möglich. Später erneut versuchen oder neu starten.</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Ungültige Nebenstellennummer</translation>
    </message>
</context>
<context>
    <name>CallScreen</name>
    <message>
        <source>Can&apos;t serve the request</source>
        <translation>Anfrage nicht möglich</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Transfer to</source>
        <translation>Übergeben an</translation>
    </message>
    <message>
        <source>Conference with</source>
        <translation>Konferenz mit</translation>
    </message>
</context>
<context>
    <name>ConferenceCallView</name>
    <message>
        <source>Conference</source>
        <translation>Konferenz</translation>
    </message>
    <message>
        <source>No party</source>
        <translation>Kein Teilnehmer</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>ConfirmationDialog</name>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>Contacts</name>
    <message>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>Keine Kontakte</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Select the contact</source>
        <translation>Kontakt wählen</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Add Contact</source>
        <translation>Kontakt hinzufügen</translation>
    </message>
    <message>
        <source>Edit Contact</source>
        <translation>Kontakt bearbeiten</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Zu Favoriten</translation>
    </message>
    <message>
        <source>Disable Presence</source>
        <translation>Präsenz aus</translation>
    </message>
    <message>
        <source>Enable Presence</source>
        <translation>Präsenz ein</translation>
    </message>
    <message>
        <source>Can&apos;t add. Favorites is full.</source>
        <translation>Nicht möglich. Favoriten voll.</translation>
    </message>
    <message>
        <source>Invalid Name</source>
        <translation>Ungültiger Name</translation>
    </message>
    <message>
        <source>Invalid name. &lt;,&gt;,</source>
        <translation>Ungültiger Name. &lt;,&gt;,</translation>
    </message>
    <message>
        <source> and special characters are not allowed.</source>
        <translation> und Sonderzeichen nicht erlaubt.</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Ungültige Nummer</translation>
    </message>
    <message>
        <source>Presence Subscription not allowed. Presence Status will not be updated.</source>
        <translation>Präsenz-Abo nicht erlaubt. Status wird nicht aktualisiert.</translation>
    </message>
    <message>
        <source>Request rejected. Presence Status will not be updated.</source>
        <translation>Anfrage abgelehnt. Präsenzstatus wird nicht aktualisiert.</translation>
    </message>
    <message>
        <source>Can&apos;t enable presence. Not enough resources.</source>
        <translation>Präsenz nicht möglich. Zu wenig Ressourcen.</translation>
    </message>
</context>
<context>
    <name>DNSSetting</name>
    <message>
        <source>DNS Server</source>
        <translation>DNS-Server</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Primary DNS Address</source>
        <translation>Primärer DNS</translation>
    </message>
    <message>
        <source>Secondary DNS Address</source>
        <translation>Sekundärer DNS</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Invalid Primary DNS Server Address</source>
        <translation>Ungültiger primärer DNS</translation>
    </message>
    <message>
        <source>Invalid Secondary DNS Server Address</source>
        <translation>Ungültiger sekundärer DNS</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>DNS-Einstellungen</translation>
    </message>
</context>
<context>
    <name>DebugLevel</name>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>User Interface</source>
        <translation>Benutzeroberfläche</translation>
    </message>
    <message>
        <source>UI Advance</source>
        <translation>UI erweitert</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>SIP</source>
        <translation>SIP</translation>
    </message>
    <message>
        <source>VoPP</source>
        <translation>VoPP</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Medien</translation>
    </message>
    <message>
        <source>DBus</source>
        <translation>DBus</translation>
    </message>
    <message>
        <source>Debug Levels</source>
        <translation>Debug-Stufen</translation>
    </message>
</context>
<context>
    <name>DepGrpCallFwdScreen</name>
    <message>
        <source>Department Group Number</source>
        <translation>Abteilungsgruppennummer</translation>
    </message>
    <message>
        <source>Select the contact</source>
        <translation>Kontakt wählen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Forward on Voicemail</source>
        <translation>Umleitung zur Sprachbox</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Immer</translation>
    </message>
    <message>
        <source>When busy</source>
        <translation>Bei besetzt</translation>
    </message>
    <message>
        <source>When no-reply</source>
        <translation>Bei keiner Antwort</translation>
    </message>
    <message>
        <source>When busy or no-reply</source>
        <translation>Bei besetzt/keiner Antwort</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>Keine Kontakte</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>Can&apos;t serve your request. Wait and try again, or restart the phone.</source>
        <translation>Nicht möglich. Später erneut versuchen oder neu starten.</translation>
    </message>
    <message>
        <source>to Voicemail</source>
        <translation>an Sprachbox</translation>
    </message>
    <message>
        <source>to </source>
        <translation>an </translation>
    </message>
    <message>
        <source>Invalid Department Group Number</source>
        <translation>Ungültige Gruppennummer</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Ungültige Nummer</translation>
    </message>
</context>
<context>
    <name>DialInConference</name>
    <message>
        <source>Schedule Conference</source>
        <translation>Konferenz planen</translation>
    </message>
    <message>
        <source>Cancel Conference</source>
        <translation>Konferenz absagen</translation>
    </message>
    <message>
        <source>Join Conference</source>
        <translation>Konferenz beitreten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Conference Number</source>
        <translation>Konferenznummer</translation>
    </message>
    <message>
        <source>Conference Password</source>
        <translation>Konferenzkennwort</translation>
    </message>
    <message>
        <source>Dial-In Conference</source>
        <translation>Konferenz per Einwahl</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Beitreten</translation>
    </message>
    <message>
        <source>Invalid Conference Number</source>
        <translation>Ungültige Konferenznummer</translation>
    </message>
    <message>
        <source>Wrong Conference Password</source>
        <translation>Falsches Konferenzkennwort</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Falsches Kennwort</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Standardkennwort %1 nicht erlaubt</translation>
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
    <name>DoNotDisturbScreen</name>
    <message>
        <source>Set</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>DND Messages are not configured</source>
        <translation>Keine Nicht-stören-Texte konfiguriert</translation>
    </message>
    <message>
        <source>DND for</source>
        <translation>Nicht stören für</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>DND Message</source>
        <translation>Nicht-stören-Text</translation>
    </message>
    <message>
        <source>All Calls</source>
        <translation>Alle Anrufe</translation>
    </message>
    <message>
        <source>Internal Calls</source>
        <translation>Interne Anrufe</translation>
    </message>
    <message>
        <source>External Calls</source>
        <translation>Externe Anrufe</translation>
    </message>
    <message>
        <source>DND</source>
        <translation>Nicht stören</translation>
    </message>
</context>
<context>
    <name>DynamicLockScreen</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Lock Level</source>
        <translation>Sperrstufe</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Lock Timer</source>
        <translation>Sperrzeit</translation>
    </message>
    <message>
        <source>(min)</source>
        <translation>(Min.)</translation>
    </message>
    <message>
        <source>No Calls</source>
        <translation>Keine Anrufe</translation>
    </message>
    <message>
        <source>Local Calls</source>
        <translation>Ortsgespräche</translation>
    </message>
    <message>
        <source>Regional Calls</source>
        <translation>Regionalgespräche</translation>
    </message>
    <message>
        <source>National Calls</source>
        <translation>Ferngespräche</translation>
    </message>
    <message>
        <source>International Calls</source>
        <translation>Auslandsgespräche</translation>
    </message>
    <message>
        <source>All Calls</source>
        <translation>Alle Anrufe</translation>
    </message>
    <message>
        <source>Limited Calls 1</source>
        <translation>Eingeschränkt 1</translation>
    </message>
    <message>
        <source>Limited Calls 2</source>
        <translation>Eingeschränkt 2</translation>
    </message>
    <message>
        <source>Limited Calls 3</source>
        <translation>Eingeschränkt 3</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Dynamische Sperre</translation>
    </message>
    <message>
        <source>Invalid Lock Timer</source>
        <translation>Ungültige Sperrzeit</translation>
    </message>
</context>
<context>
    <name>FollowMe</name>
    <message>
        <source>Follow Me</source>
        <translation>Follow-Me</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Nebenstellennummer</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Kennwort</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Ungültige Nebenstellennummer</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Falsches Kennwort</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Standardkennwort %1 nicht erlaubt</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>Keypad is locked</source>
        <translation>Tastatur gesperrt</translation>
    </message>
    <message>
        <source>Updating Contacts...</source>
        <translation>Kontakte werden aktualisiert...</translation>
    </message>
    <message>
        <source>Updating Account Codes...</source>
        <translation>Kostenstellen werden aktualisiert...</translation>
    </message>
    <message>
        <source>DSS Call Pickup not allowed</source>
        <translation>DSS-Übernahme nicht erlaubt</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Nebenstelle</translation>
    </message>
    <message>
        <source>Extension with Intercom</source>
        <translation>Nebenstelle mit Intercom</translation>
    </message>
    <message>
        <source>Trunk</source>
        <translation>Leitung</translation>
    </message>
    <message>
        <source>Corporate Directory</source>
        <translation>Verzeichnis der Firma</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Externe Nummer</translation>
    </message>
    <message>
        <source>Assign Softkey</source>
        <translation>Softkey zuweisen</translation>
    </message>
    <message>
        <source>BLF Subscription not allowed. BLF Status will not be updated.</source>
        <translation>BLF-Abo nicht erlaubt. BLF-Status wird nicht aktualisiert.</translation>
    </message>
    <message>
        <source>Request rejected. BLF Status will not be updated.</source>
        <translation>Anfrage abgelehnt. BLF-Status wird nicht aktualisiert.</translation>
    </message>
    <message>
        <source>Shorcut not available to swap</source>
        <translation>Kein Kurzbefehl zum Tauschen</translation>
    </message>
    <message>
        <source>Can&apos;t remove the shortcut.</source>
        <translation>Kurzbefehl kann nicht entfernt werden.</translation>
    </message>
</context>
<context>
    <name>HotlineScreen</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Hotline on</source>
        <translation>Hotline zu</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Leitungszugangscode</translation>
    </message>
    <message>
        <source>Hotline Timer</source>
        <translation>Hotline-Verzögerung</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Nebenstelle</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Externe Nummer</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Nicht konfiguriert</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Hotline</translation>
    </message>
    <message>
        <source>Invalid Trunk Access Code</source>
        <translation>Ungültiger Leitungszugangscode</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Ungültige Nummer</translation>
    </message>
    <message>
        <source>Invalid Hotline Timer</source>
        <translation>Ungültige Hotline-Verzögerung</translation>
    </message>
    <message>
        <source>Invalid Timer</source>
        <translation>Ungültige Zeit</translation>
    </message>
</context>
<context>
    <name>KeypadLockScreen</name>
    <message>
        <source>Processing...</source>
        <translation>Bitte warten...</translation>
    </message>
</context>
<context>
    <name>LockScreen</name>
    <message>
        <source>User Password</source>
        <translation>Eigenes Kennwort</translation>
    </message>
    <message>
        <source>Keypad Lock</source>
        <translation>Tastensperre</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Dynamische Sperre</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Standardkennwort %1 nicht erlaubt</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Falsches Kennwort</translation>
    </message>
</context>
<context>
    <name>MACCloning</name>
    <message>
        <source>Use Clone MAC</source>
        <translation>Geklonte MAC verwenden</translation>
    </message>
    <message>
        <source>Clone MAC Address</source>
        <translation>Geklonte MAC-Adresse</translation>
    </message>
    <message>
        <source>MAC Cloning</source>
        <translation>MAC-Klonen</translation>
    </message>
    <message>
        <source>Invalid MAC Address</source>
        <translation>Ungültige MAC-Adresse</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
</context>
<context>
    <name>ManuallyAddNw</name>
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>WEP</source>
        <translation>WEP</translation>
    </message>
    <message>
        <source>WPA PSK</source>
        <translation>WPA PSK</translation>
    </message>
    <message>
        <source>WPA2 PSK</source>
        <translation>WPA2 PSK</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9, A-F) digits, or 5 or 13 characters</source>
        <translation>Kennwort: 10 oder 26 Hex-Ziffern (0-9, A-F) oder 5 oder 13 Zeichen</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</source>
        <translation>Kennwort: 10 oder 26 Hex-Ziffern (0-9,A-F) oder 5 oder 13 Zeichen</translation>
    </message>
    <message>
        <source>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</source>
        <translation>Kennwort: 64 Hex-Ziffern (0-9, A-F) oder 8 bis 63 Zeichen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Beitreten</translation>
    </message>
    <message>
        <source>SSID</source>
        <translation>SSID</translation>
    </message>
    <message>
        <source>Security Mode</source>
        <translation>Sicherheitsmodus</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Kennwort</translation>
    </message>
    <message>
        <source>Manually Add Network</source>
        <translation>Netzwerk manuell hinzufügen</translation>
    </message>
    <message>
        <source>Invalid SSID</source>
        <translation>Ungültige SSID</translation>
    </message>
</context>
<context>
    <name>MenuScreen</name>
    <message>
        <source>Keypad is locked</source>
        <translation>Tastatur gesperrt</translation>
    </message>
    <message>
        <source>Can&apos;t start PCAP</source>
        <translation>PCAP kann nicht starten</translation>
    </message>
    <message>
        <source>PCAP Started</source>
        <translation>PCAP gestartet</translation>
    </message>
    <message>
        <source>PCAP stopped</source>
        <translation>PCAP gestoppt</translation>
    </message>
    <message>
        <source>Sorry! Can&apos;t serve your request right now</source>
        <translation>Leider ist das gerade nicht möglich</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Sprachbox</translation>
    </message>
    <message>
        <source>Retrieve Message Wait</source>
        <translation>Wartende Nachricht abrufen</translation>
    </message>
    <message>
        <source>Select option</source>
        <translation>Option wählen</translation>
    </message>
    <message>
        <source>No new messages</source>
        <translation>Keine neuen Nachrichten</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the contact?</source>
        <translation>Kontakt wirklich löschen?</translation>
    </message>
    <message>
        <source>SA Mode not allowed</source>
        <translation>SA-Modus nicht erlaubt</translation>
    </message>
</context>
<context>
    <name>MenuView</name>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Wartung</translation>
    </message>
    <message>
        <source>Shortcut is full</source>
        <translation>Kurzbefehle voll</translation>
    </message>
</context>
<context>
    <name>NetworkSetting</name>
    <message>
        <source>Static IP Parameters</source>
        <translation>Statische IP-Parameter</translation>
    </message>
    <message>
        <source>Configure IP Address, Subnet Mask and Gateway Address</source>
        <translation>IP-Adresse, Subnetzmaske und Gateway einstellen</translation>
    </message>
    <message>
        <source>PPPoE Parameters</source>
        <translation>PPPoE-Parameter</translation>
    </message>
    <message>
        <source>Configure PPPoE User ID, Password</source>
        <translation>PPPoE-Benutzer und Kennwort einstellen</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>DNS-Einstellungen</translation>
    </message>
    <message>
        <source>Configure DNS Server</source>
        <translation>DNS-Server einstellen</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Servereinstellungen</translation>
    </message>
    <message>
        <source>Configure Server Address and Port</source>
        <translation>Serveradresse und Port einstellen</translation>
    </message>
    <message>
        <source>VLAN Settings</source>
        <translation>VLAN-Einstellungen</translation>
    </message>
    <message>
        <source>Configure VLAN ID and CoS</source>
        <translation>VLAN-ID und CoS einstellen</translation>
    </message>
    <message>
        <source>Speed and Duplex Settings</source>
        <translation>Geschwindigkeit und Duplex</translation>
    </message>
    <message>
        <source>Configure Link Speed and Duplex Mode</source>
        <translation>Geschwindigkeit und Duplex einstellen</translation>
    </message>
    <message>
        <source>MAC Cloning</source>
        <translation>MAC-Klonen</translation>
    </message>
    <message>
        <source>Configure Clone MAC Address</source>
        <translation>Geklonte MAC-Adresse einstellen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC-Adresse</translation>
    </message>
    <message>
        <source>Connection Type</source>
        <translation>Verbindungsart</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statisch</translation>
    </message>
    <message>
        <source>PPPoE</source>
        <translation>PPPoE</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
<context>
    <name>NwParameters</name>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statisch</translation>
    </message>
    <message>
        <source>Static IP Parameters</source>
        <translation>Statische IP-Parameter</translation>
    </message>
    <message>
        <source>Configure IP Address, Subnet Mask and Gateway Address</source>
        <translation>IP-Adresse, Subnetzmaske und Gateway einstellen</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>DNS-Einstellungen</translation>
    </message>
    <message>
        <source>Configure DNS Server</source>
        <translation>DNS-Server einstellen</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Servereinstellungen</translation>
    </message>
    <message>
        <source>Configure Server Address and Port</source>
        <translation>Serveradresse und Port einstellen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Connection Type</source>
        <translation>Verbindungsart</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Network Parameters</source>
        <translation>Netzwerkparameter</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>OneComboBox</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Set Day/Night Mode</source>
        <translation>Tag/Nacht-Modus setzen</translation>
    </message>
    <message>
        <source>Day/Night Mode</source>
        <translation>Tag/Nacht-Modus</translation>
    </message>
    <message>
        <source>Working Hours</source>
        <translation>Arbeitszeit</translation>
    </message>
    <message>
        <source>Non-Working Hours</source>
        <translation>Außerhalb der Arbeitszeit</translation>
    </message>
    <message>
        <source>Break Hours</source>
        <translation>Pausenzeit</translation>
    </message>
    <message>
        <source>As per System Time Table</source>
        <translation>Laut Systemzeitplan</translation>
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
        <translation>Feste Übergabenummer</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Ungültige Nebenstellennummer</translation>
    </message>
</context>
<context>
    <name>PPPoe</name>
    <message>
        <source>User ID</source>
        <translation>Benutzer-ID</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Kennwort</translation>
    </message>
    <message>
        <source>Service Name</source>
        <translation>Dienstname</translation>
    </message>
    <message>
        <source>PPPoE Parameters</source>
        <translation>PPPoE-Parameter</translation>
    </message>
    <message>
        <source>Invalid User ID</source>
        <translation>Ungültige Benutzer-ID</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Falsches Kennwort</translation>
    </message>
</context>
<context>
    <name>PendingCallView</name>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Konferenz</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Wecker</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Trunk Reservation call</source>
        <translation>Leitungsreservierung</translation>
    </message>
    <message>
        <source>Message Wait Notification</source>
        <translation>Nachricht-wartet-Hinweis</translation>
    </message>
    <message>
        <source>Security Alarm</source>
        <translation>Sicherheitsalarm</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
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
        <translation>Feste Übergabenummer</translation>
    </message>
    <message>
        <source>Configure the number for one touch transfer</source>
        <translation>Nummer für Übergabe per Tastendruck einstellen</translation>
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
    <name>PhoneStatus</name>
    <message>
        <source>Not available</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>MAC Address: </source>
        <translation>MAC-Adresse: </translation>
    </message>
    <message>
        <source>Current Connection: </source>
        <translation>Verbindung: </translation>
    </message>
    <message>
        <source>On Ethernet</source>
        <translation>Über Ethernet</translation>
    </message>
    <message>
        <source>Firmware Version: </source>
        <translation>Firmware-Version: </translation>
    </message>
    <message>
        <source>Kernel Date: </source>
        <translation>Kernel-Datum: </translation>
    </message>
    <message>
        <source>IP Address: </source>
        <translation>IP-Adresse: </translation>
    </message>
    <message>
        <source>Subnet Mask: </source>
        <translation>Subnetzmaske: </translation>
    </message>
    <message>
        <source>Gateway: </source>
        <translation>Gateway: </translation>
    </message>
    <message>
        <source>Primary DNS Address: </source>
        <translation>Primärer DNS: </translation>
    </message>
    <message>
        <source>Secondary DNS Address: </source>
        <translation>Sekundärer DNS: </translation>
    </message>
    <message>
        <source>Server Address: </source>
        <translation>Serveradresse: </translation>
    </message>
    <message>
        <source>Server Port: </source>
        <translation>Serverport: </translation>
    </message>
    <message>
        <source>Wi-Fi Connection Status: </source>
        <translation>WLAN-Status: </translation>
    </message>
    <message>
        <source>Wi-Fi Signal Strength: </source>
        <translation>WLAN-Signalstärke: </translation>
    </message>
    <message>
        <source>Wi-Fi MAC Address: </source>
        <translation>WLAN-MAC-Adresse: </translation>
    </message>
    <message>
        <source>SIP ID: </source>
        <translation>SIP-ID: </translation>
    </message>
    <message>
        <source>Registrar Server Address: </source>
        <translation>Registrar-Adresse: </translation>
    </message>
    <message>
        <source>Registration Time: </source>
        <translation>Registrierungszeit: </translation>
    </message>
    <message>
        <source>Active Server Address: </source>
        <translation>Aktiver Server: </translation>
    </message>
    <message>
        <source>Phone Info</source>
        <translation>Telefoninfo</translation>
    </message>
    <message>
        <source>On Wi-Fi</source>
        <translation>Über WLAN</translation>
    </message>
</context>
<context>
    <name>PinDialing</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message>
        <source>Enter PIN</source>
        <translation>PIN eingeben</translation>
    </message>
    <message>
        <source>Invalid PIN</source>
        <translation>Ungültige PIN</translation>
    </message>
</context>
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
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>WEP</source>
        <translation>WEP</translation>
    </message>
    <message>
        <source>WPA PSK</source>
        <translation>WPA PSK</translation>
    </message>
    <message>
        <source>WPA2 PSK</source>
        <translation>WPA2 PSK</translation>
    </message>
    <message>
        <source>Department Group</source>
        <translation>Abteilungsgruppe</translation>
    </message>
    <message>
        <source>Quick Dial</source>
        <translation>Kurzwahl</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Schleife</translation>
    </message>
    <message>
        <source>Macro</source>
        <translation>Makro</translation>
    </message>
    <message>
        <source>TAC</source>
        <translation>TAC</translation>
    </message>
    <message>
        <source>Trunk Group</source>
        <translation>Leitungsgruppe</translation>
    </message>
    <message>
        <source>VMS</source>
        <translation>Sprachbox</translation>
    </message>
    <message>
        <source>SIP Trunk</source>
        <translation>SIP-Leitung</translation>
    </message>
    <message>
        <source>SIP Extension</source>
        <translation>SIP-Nebenstelle</translation>
    </message>
    <message>
        <source>Virtual Extension</source>
        <translation>Virtuelle Nebenstelle</translation>
    </message>
    <message>
        <source>SLT</source>
        <translation>SLT</translation>
    </message>
    <message>
        <source>DKP</source>
        <translation>DKP</translation>
    </message>
    <message>
        <source>CO</source>
        <translation>CO</translation>
    </message>
    <message>
        <source>BRI</source>
        <translation>BRI</translation>
    </message>
    <message>
        <source>T1E1</source>
        <translation>T1E1</translation>
    </message>
    <message>
        <source>E&amp;M</source>
        <translation>E&amp;M</translation>
    </message>
    <message>
        <source>AIP</source>
        <translation>AIP</translation>
    </message>
    <message>
        <source>AOP</source>
        <translation>AOP</translation>
    </message>
    <message>
        <source>DIP</source>
        <translation>DIP</translation>
    </message>
    <message>
        <source>DOP</source>
        <translation>DOP</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>Mobil</translation>
    </message>
    <message>
        <source>ISDN Terminal</source>
        <translation>ISDN-Endgerät</translation>
    </message>
    <message>
        <source>Magneto</source>
        <translation>Magneto</translation>
    </message>
    <message>
        <source>Door Phone</source>
        <translation>Türsprechstelle</translation>
    </message>
    <message>
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>Call Logs</source>
        <translation>Anrufliste</translation>
    </message>
    <message>
        <source>Redial</source>
        <translation>Erneut wählen</translation>
    </message>
    <message>
        <source>Pickup</source>
        <translation>Übernahme</translation>
    </message>
    <message>
        <source>Selective Pickup</source>
        <translation>Gezielte Übernahme</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Umleitung</translation>
    </message>
    <message>
        <source>Follow Me</source>
        <translation>Follow-Me</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Dynamische Sperre</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Hotline</translation>
    </message>
    <message>
        <source>Alarm &amp; Reminder</source>
        <translation>Wecker &amp; Erinnerung</translation>
    </message>
    <message>
        <source>DND</source>
        <translation>Nicht stören</translation>
    </message>
    <message>
        <source>Dial-In Conference</source>
        <translation>Konferenz per Einwahl</translation>
    </message>
    <message>
        <source>Call Retrieve</source>
        <translation>Anruf zurückholen</translation>
    </message>
    <message>
        <source>Room Monitoring</source>
        <translation>Raum überwachen</translation>
    </message>
    <message>
        <source>Last Caller Recall</source>
        <translation>Anrufer zurückrufen</translation>
    </message>
    <message>
        <source>Call Supervision</source>
        <translation>Anrufe überwachen</translation>
    </message>
    <message>
        <source>Live Call Screening</source>
        <translation>Live-Mithören</translation>
    </message>
    <message>
        <source>Walk-In</source>
        <translation>Walk-In</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>Eigenes Kennwort</translation>
    </message>
    <message>
        <source>Paging</source>
        <translation>Durchsage</translation>
    </message>
    <message>
        <source>Meet Me Paging</source>
        <translation>Durchsage (Meet-Me)</translation>
    </message>
    <message>
        <source>Cancel All Features</source>
        <translation>Funktionen löschen</translation>
    </message>
    <message>
        <source>Selective Port Access</source>
        <translation>Gezielter Portzugriff</translation>
    </message>
    <message>
        <source>Account Code</source>
        <translation>Kostenstelle</translation>
    </message>
    <message>
        <source>Keypad Lock</source>
        <translation>Tastensperre</translation>
    </message>
    <message>
        <source>CLIR</source>
        <translation>CLIR</translation>
    </message>
    <message>
        <source>Call Cost Display</source>
        <translation>Gebühren anzeigen</translation>
    </message>
    <message>
        <source>Message Wait</source>
        <translation>Nachricht wartet</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Sprachbox</translation>
    </message>
    <message>
        <source>Extension with Intercom</source>
        <translation>Nebenstelle mit Intercom</translation>
    </message>
    <message>
        <source>Callback</source>
        <translation>Rückruf</translation>
    </message>
    <message>
        <source>Auto Redial</source>
        <translation>Autom. Wahlwdh.</translation>
    </message>
    <message>
        <source>DND - Override</source>
        <translation>Nicht stören übergehen</translation>
    </message>
    <message>
        <source>Interrupt Request</source>
        <translation>Unterbrechen anfragen</translation>
    </message>
    <message>
        <source>Barge-In</source>
        <translation>Aufschalten</translation>
    </message>
    <message>
        <source>Raid</source>
        <translation>Raid</translation>
    </message>
    <message>
        <source>Trunk Reservation</source>
        <translation>Leitung reservieren</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Konferenz</translation>
    </message>
    <message>
        <source>Add Party</source>
        <translation>Teilnehmer hinzufügen</translation>
    </message>
    <message>
        <source>Include Party</source>
        <translation>Teilnehmer einbeziehen</translation>
    </message>
    <message>
        <source>Rejoin Conference</source>
        <translation>Zurück in Konferenz</translation>
    </message>
    <message>
        <source>Terminate Conference</source>
        <translation>Konferenz beenden</translation>
    </message>
    <message>
        <source>Leave Temporarily</source>
        <translation>Kurz verlassen</translation>
    </message>
    <message>
        <source>Personal Park</source>
        <translation>Persönliches Parken</translation>
    </message>
    <message>
        <source>General Park</source>
        <translation>Allgemeines Parken</translation>
    </message>
    <message>
        <source>Flashing on Trunk</source>
        <translation>Flash auf Leitung</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>Forced Answer</source>
        <translation>Annahme erzwingen</translation>
    </message>
    <message>
        <source>Forced Disconnection</source>
        <translation>Trennung erzwingen</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Halten</translation>
    </message>
    <message>
        <source>Global Hold</source>
        <translation>Globales Halten</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Stumm aus</translation>
    </message>
    <message>
        <source>Chaining</source>
        <translation>Verkettung</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Übergabe</translation>
    </message>
    <message>
        <source>Transfer to Voicemail</source>
        <translation>An Sprachbox übergeben</translation>
    </message>
    <message>
        <source>Open a Door</source>
        <translation>Tür öffnen</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Quittieren</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Unhold</source>
        <translation>Zurückholen</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Abweisen</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Nebenstelle</translation>
    </message>
    <message>
        <source>Trunk</source>
        <translation>Leitung</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Aufnahme beenden</translation>
    </message>
    <message>
        <source>PIN Dialing</source>
        <translation>PIN-Wahl</translation>
    </message>
    <message>
        <source>Department Call Forward</source>
        <translation>Abteilung umleiten</translation>
    </message>
    <message>
        <source>SA Mode</source>
        <translation>SA-Modus</translation>
    </message>
    <message>
        <source>Open Tolva Door</source>
        <translation>Tolva-Tür öffnen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Wartung</translation>
    </message>
    <message>
        <source>Phone Settings</source>
        <translation>Telefon einrichten</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Netzwerk einrichten</translation>
    </message>
    <message>
        <source>Wi-Fi Settings</source>
        <translation>WLAN einrichten</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>PCAP</source>
        <translation>PCAP</translation>
    </message>
    <message>
        <source>Phone Info</source>
        <translation>Telefoninfo</translation>
    </message>
    <message>
        <source>Corporate Directory</source>
        <translation>Verzeichnis der Firma</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Externe Nummer</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>(Poor)</source>
        <translation>(Schwach)</translation>
    </message>
    <message>
        <source>(Average)</source>
        <translation>(Mittel)</translation>
    </message>
    <message>
        <source>(Good)</source>
        <translation>(Gut)</translation>
    </message>
    <message>
        <source>(Excellent)</source>
        <translation>(Sehr gut)</translation>
    </message>
    <message>
        <source>Wi-Fi is disabled</source>
        <translation>WLAN ist aus</translation>
    </message>
    <message>
        <source>Wi-Fi adapter not found</source>
        <translation>Kein WLAN-Adapter gefunden</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Nicht konfiguriert</translation>
    </message>
    <message>
        <source>Connecting with </source>
        <translation>Verbinde mit </translation>
    </message>
    <message>
        <source>Not Connected - </source>
        <translation>Nicht verbunden - </translation>
    </message>
    <message>
        <source>Disconnecting - </source>
        <translation>Trenne - </translation>
    </message>
    <message>
        <source>Connected with </source>
        <translation>Verbunden mit </translation>
    </message>
    <message>
        <source>Detecting Wi-Fi adapter...</source>
        <translation>WLAN-Adapter wird gesucht...</translation>
    </message>
    <message>
        <source>Can&apos;t process this request until the last one is done</source>
        <translation>Erst nach Abschluss der letzten Anfrage möglich</translation>
    </message>
    <message>
        <source>Can&apos;t serve the request. Wait and try again, or restart the phone</source>
        <translation>Nicht möglich. Später erneut versuchen oder Telefon neu starten</translation>
    </message>
    <message>
        <source>Not Allowed</source>
        <translation>Nicht erlaubt</translation>
    </message>
    <message>
        <source>Keypad is locked</source>
        <translation>Tastatur gesperrt</translation>
    </message>
    <message>
        <source>Wi-Fi adapter is not connected. Connect Wi-Fi adapter first.</source>
        <translation>Kein WLAN-Adapter. Bitte zuerst anschließen.</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Applying Language...</source>
        <translation>Sprache wird übernommen...</translation>
    </message>
</context>
<context>
    <name>QwertyAlphaNumeric</name>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>QwertyPureNumeric</name>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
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
        <translation>Weckrufe</translation>
    </message>
    <message>
        <source>Emergency calls</source>
        <translation>Notrufe</translation>
    </message>
    <message>
        <source>Callback and notification calls</source>
        <translation>Rückruf- und Hinweisanrufe</translation>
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
    <name>SAModeScreen</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Enter SA Password</source>
        <translation>SA-Kennwort eingeben</translation>
    </message>
    <message>
        <source>Set Day/Night Mode</source>
        <translation>Tag/Nacht-Modus setzen</translation>
    </message>
    <message>
        <source>SA Password</source>
        <translation>SA-Kennwort</translation>
    </message>
    <message>
        <source>SA Commands</source>
        <translation>SA-Befehle</translation>
    </message>
    <message>
        <source>Invalid SA Password</source>
        <translation>Ungültiges SA-Kennwort</translation>
    </message>
    <message>
        <source>Password must be 4 to 12 digits long</source>
        <translation>Kennwort muss 4 bis 12 Ziffern haben</translation>
    </message>
    <message>
        <source>Can&apos;t serve your request. Wait and try again, or restart the phone.</source>
        <translation>Nicht möglich. Später erneut versuchen oder neu starten.</translation>
    </message>
</context>
<context>
    <name>ScanNw</name>
    <message>
        <source>Password must be 10 or 26 Hex (0-9, A-F) digits, or 5 or 13 characters</source>
        <translation>Kennwort: 10 oder 26 Hex-Ziffern (0-9, A-F) oder 5 oder 13 Zeichen</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</source>
        <translation>Kennwort: 10 oder 26 Hex-Ziffern (0-9,A-F) oder 5 oder 13 Zeichen</translation>
    </message>
    <message>
        <source>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</source>
        <translation>Kennwort: 64 Hex-Ziffern (0-9, A-F) oder 8 bis 63 Zeichen</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Neu suchen</translation>
    </message>
    <message>
        <source>Searching for available Wi-Fi Networks...</source>
        <translation>WLANs werden gesucht...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Kennwort</translation>
    </message>
    <message>
        <source>No Wi-Fi Network found</source>
        <translation>Kein WLAN gefunden</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>Scan for Networks</source>
        <translation>Netzwerke suchen</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Beitreten</translation>
    </message>
</context>
<context>
    <name>SelectivePortAccess</name>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>Port Type</source>
        <translation>Porttyp</translation>
    </message>
    <message>
        <source>Port Number</source>
        <translation>Portnummer</translation>
    </message>
    <message>
        <source>Selective Port Access</source>
        <translation>Gezielter Portzugriff</translation>
    </message>
    <message>
        <source>Invalid Port Number</source>
        <translation>Ungültige Portnummer</translation>
    </message>
</context>
<context>
    <name>ServerSetting</name>
    <message>
        <source>Primary Server Address</source>
        <translation>Primäre Serveradresse</translation>
    </message>
    <message>
        <source>Primary Server Port</source>
        <translation>Primärer Serverport</translation>
    </message>
    <message>
        <source>Secondary Server Address</source>
        <translation>Sekundäre Serveradresse</translation>
    </message>
    <message>
        <source>Secondary Server Port</source>
        <translation>Sekundärer Serverport</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Servereinstellungen</translation>
    </message>
    <message>
        <source>Invalid Server Address</source>
        <translation>Ungültige Serveradresse</translation>
    </message>
    <message>
        <source>Invalid Primary Server Port</source>
        <translation>Ungültiger primärer Serverport</translation>
    </message>
    <message>
        <source>Invalid Secondary Server Port</source>
        <translation>Ungültiger sekundärer Serverport</translation>
    </message>
</context>
<context>
    <name>SpeedAndDuplexSettings</name>
    <message>
        <source>Auto Negotiation</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>100 Mbps and Full Duplex</source>
        <translation>100 Mbit/s Vollduplex</translation>
    </message>
    <message>
        <source>100 Mbps and Half Duplex</source>
        <translation>100 Mbit/s Halbduplex</translation>
    </message>
    <message>
        <source>10 Mbps and Full Duplex</source>
        <translation>10 Mbit/s Vollduplex</translation>
    </message>
    <message>
        <source>10 Mbps and Half Duplex</source>
        <translation>10 Mbit/s Halbduplex</translation>
    </message>
    <message>
        <source>SpeedAndDuplexSettings</source>
        <translation>Geschwindigkeit und Duplex</translation>
    </message>
    <message>
        <source>LAN Speed and Duplex</source>
        <translation>LAN-Geschwindigkeit/Duplex</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>PC Speed and Duplex</source>
        <translation>PC-Geschwindigkeit/Duplex</translation>
    </message>
    <message>
        <source>Speed and Duplex Settings</source>
        <translation>Geschwindigkeit und Duplex</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Rebooting the phone...</source>
        <translation>Telefon wird neu gestartet...</translation>
    </message>
    <message>
        <source>Starting DORVAN TK420...</source>
        <translation>DORVAN TK420 startet...</translation>
    </message>
    <message>
        <source>Applying Network Parameters...</source>
        <translation>Netzwerkparameter werden übernommen...</translation>
    </message>
    <message>
        <source>Obtaining Network Parameters...</source>
        <translation>Netzwerkparameter werden bezogen...</translation>
    </message>
    <message>
        <source>Couldn&apos;t apply Network Parameters.Please Check Network Settings</source>
        <translation>Netzwerkparameter nicht übernommen. Bitte Netzwerk prüfen</translation>
    </message>
    <message>
        <source>Server Address not found.Tap &quot;Settings&quot; to configure.</source>
        <translation>Serveradresse fehlt. &quot;Einstellungen&quot; antippen.</translation>
    </message>
    <message>
        <source>Detecting Wi-Fi Adapter...</source>
        <translation>WLAN-Adapter wird gesucht...</translation>
    </message>
    <message>
        <source>Wi-Fi Network is not configured. Tap &quot;Settings&quot; to configure.</source>
        <translation>WLAN nicht konfiguriert. &quot;Einstellungen&quot; antippen.</translation>
    </message>
    <message>
        <source>Connecting with </source>
        <translation>Verbinde mit </translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</source>
        <translation>Keine WLAN-Verbindung. Bitte Konfiguration prüfen.</translation>
    </message>
    <message>
        <source>Disconnecting - </source>
        <translation>Trenne - </translation>
    </message>
    <message>
        <source>Wi-Fi Network is not connected. Connect it manually from &quot;Settings&quot;.</source>
        <translation>WLAN nicht verbunden. Unter &quot;Einstellungen&quot; verbinden.</translation>
    </message>
    <message>
        <source>Configuring from </source>
        <translation>Konfiguration von </translation>
    </message>
    <message>
        <source>Updating firmware...</source>
        <translation>Firmware wird aktualisiert...</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t configure the phone</source>
        <translation>Telefon konnte nicht konfiguriert werden</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t update firmware</source>
        <translation>Firmware konnte nicht aktualisiert werden</translation>
    </message>
    <message>
        <source>Connecting to </source>
        <translation>Verbinde mit </translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>Request failed. Check configuration in Server.</source>
        <translation>Fehlgeschlagen. Konfiguration im Server prüfen.</translation>
    </message>
    <message>
        <source>Request failed. Check firmware in Server.</source>
        <translation>Fehlgeschlagen. Firmware im Server prüfen.</translation>
    </message>
    <message>
        <source>Downloading firmware from </source>
        <translation>Firmware-Download von </translation>
    </message>
    <message>
        <source>Registering with </source>
        <translation>Registrierung bei </translation>
    </message>
    <message>
        <source>Registration failed. Check configuration in Server.</source>
        <translation>Registrierung fehlgeschlagen. Server prüfen.</translation>
    </message>
    <message>
        <source>Registration timed out</source>
        <translation>Zeitüberschreitung bei Registrierung</translation>
    </message>
    <message>
        <source>A network cable is unplugged</source>
        <translation>Ein Netzwerkkabel ist getrennt</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t start the phone.Please contact Kolven Technical Support</source>
        <translation>Telefon startet nicht. Bitte Kolven-Support kontaktieren</translation>
    </message>
    <message>
        <source>IP Address conflicted with MAC Address </source>
        <translation>IP-Adresskonflikt mit MAC-Adresse </translation>
    </message>
</context>
<context>
    <name>StaticIP</name>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Subnetzmaske</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>Invalid IP Address</source>
        <translation>Ungültige IP-Adresse</translation>
    </message>
    <message>
        <source>Invalid Subnet Mask</source>
        <translation>Ungültige Subnetzmaske</translation>
    </message>
    <message>
        <source>Invalid Gateway Address</source>
        <translation>Ungültiges Gateway</translation>
    </message>
    <message>
        <source>Static IP Parameters</source>
        <translation>Statische IP-Parameter</translation>
    </message>
</context>
<context>
    <name>UserPassword</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Altes Kennwort</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Neues Kennwort</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>Eigenes Kennwort</translation>
    </message>
    <message>
        <source>Wrong Old Password</source>
        <translation>Altes Kennwort falsch</translation>
    </message>
    <message>
        <source>Wrong New Password</source>
        <translation>Neues Kennwort ungültig</translation>
    </message>
    <message>
        <source>Old Password and New Password should not be same</source>
        <translation>Altes und neues Kennwort müssen sich unterscheiden</translation>
    </message>
</context>
<context>
    <name>VLANSetting</name>
    <message>
        <source>LAN VLAN/CoS</source>
        <translation>LAN-VLAN/CoS</translation>
    </message>
    <message>
        <source>VLAN ID</source>
        <translation>VLAN-ID</translation>
    </message>
    <message>
        <source>CoS</source>
        <translation>CoS</translation>
    </message>
    <message>
        <source>PC VLAN/CoS</source>
        <translation>PC-VLAN/CoS</translation>
    </message>
    <message>
        <source>Invalid LAN VLAN ID</source>
        <translation>Ungültige LAN-VLAN-ID</translation>
    </message>
    <message>
        <source>Invalid CoS</source>
        <translation>Ungültiger CoS</translation>
    </message>
    <message>
        <source>Invalid PC VLAN ID</source>
        <translation>Ungültige PC-VLAN-ID</translation>
    </message>
    <message>
        <source>VLAN Settings</source>
        <translation>VLAN-Einstellungen</translation>
    </message>
</context>
<context>
    <name>WalkInClassOfService</name>
    <message>
        <source>Walk-In</source>
        <translation>Walk-In</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Nebenstellennummer</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Kennwort</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Ungültige Nebenstellennummer</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Falsches Kennwort</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Standardkennwort %1 nicht erlaubt</translation>
    </message>
</context>
<context>
    <name>WiFiSetting</name>
    <message>
        <source>Scan for Networks</source>
        <translation>Netzwerke suchen</translation>
    </message>
    <message>
        <source>Scan for available Wi-Fi Networks and select it</source>
        <translation>Verfügbare WLANs suchen und wählen</translation>
    </message>
    <message>
        <source>Manually Add Network</source>
        <translation>Netzwerk manuell hinzufügen</translation>
    </message>
    <message>
        <source>Configure Wi-Fi Network manually</source>
        <translation>WLAN manuell einstellen</translation>
    </message>
    <message>
        <source>Network Parameters</source>
        <translation>Netzwerkparameter</translation>
    </message>
    <message>
        <source>Configure DHCP or Static IP Parameters for Wi-Fi Network</source>
        <translation>DHCP oder statische IP für WLAN einstellen</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Wi-Fi Connectivity</source>
        <translation>WLAN-Verbindung</translation>
    </message>
    <message>
        <source>Connection Status</source>
        <translation>Verbindungsstatus</translation>
    </message>
    <message>
        <source>Wi-Fi Settings</source>
        <translation>WLAN-Einstellungen</translation>
    </message>
    <message>
        <source>This will unregister the phone and disconnect any call. Do you want to continue?</source>
        <translation>Telefon wird abgemeldet und Anrufe getrennt. Fortfahren?</translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network</source>
        <translation>Keine WLAN-Verbindung möglich</translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</source>
        <translation>Keine WLAN-Verbindung. Bitte Konfiguration prüfen.</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
    <name>debug</name>
    <message>
        <source>Enable Debug?</source>
        <translation>Debug einschalten?</translation>
    </message>
    <message>
        <source>Syslog Server Address</source>
        <translation>Syslog-Serveradresse</translation>
    </message>
    <message>
        <source>Syslog Server Port</source>
        <translation>Syslog-Serverport</translation>
    </message>
    <message>
        <source>Debug Levels</source>
        <translation>Debug-Stufen</translation>
    </message>
    <message>
        <source>Configure debug levels here</source>
        <translation>Debug-Stufen hier einstellen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Invalid Syslog Server Address</source>
        <translation>Ungültige Syslog-Adresse</translation>
    </message>
    <message>
        <source>Invalid Syslog Server Port</source>
        <translation>Ungültiger Syslog-Port</translation>
    </message>
</context>
<context>
    <name>notifyCompDelegate</name>
    <message>
        <source>Sync Contacts</source>
        <translation>Kontakte abgleichen</translation>
    </message>
    <message>
        <source>Sync Account Codes</source>
        <translation>Kostenstellen abgleichen</translation>
    </message>
    <message>
        <source>Sync Trunk Names</source>
        <translation>Leitungsnamen abgleichen</translation>
    </message>
    <message>
        <source>Touch to cancel the callback</source>
        <translation>Tippen, um Rückruf zu löschen</translation>
    </message>
    <message>
        <source>Touch to synchronize contacts</source>
        <translation>Tippen, um Kontakte abzugleichen</translation>
    </message>
    <message>
        <source>Touch to synchronize account codes</source>
        <translation>Tippen, um Kostenstellen abzugleichen</translation>
    </message>
    <message>
        <source>Touch to synchronize trunk names</source>
        <translation>Tippen, um Leitungsnamen abzugleichen</translation>
    </message>
</context>
</TS>
