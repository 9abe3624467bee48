<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>AccountCodeScreen</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Codice</translation>
    </message>
    <message>
        <source>Select Account Code</source>
        <translation>Scegli codice conto</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>Assign account code</source>
        <translation>Assegna codice conto</translation>
    </message>
    <message>
        <source>No account codes</source>
        <translation>Nessun codice conto</translation>
    </message>
    <message>
        <source>Account Code cannot be blank</source>
        <translation>Il codice conto non può essere vuoto</translation>
    </message>
    <message>
        <source>Invalid Account Code</source>
        <translation>Codice conto non valido</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Nessun risultato</translation>
    </message>
</context>
<context>
    <name>ActiveCallBox</name>
    <message>
        <source>Conference</source>
        <translation>Conferenza</translation>
    </message>
    <message>
        <source>Alarm call</source>
        <translation>Chiamata sveglia</translation>
    </message>
    <message>
        <source>Paging call</source>
        <translation>Chiamata annuncio</translation>
    </message>
    <message>
        <source>Reminder call</source>
        <translation>Chiamata promemoria</translation>
    </message>
    <message>
        <source>Trunk Reservation call</source>
        <translation>Chiamata prenotazione linea</translation>
    </message>
    <message>
        <source>Message Wait Notification</source>
        <translation>Avviso messaggio in attesa</translation>
    </message>
    <message>
        <source>Security Alarm</source>
        <translation>Allarme sicurezza</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privato</translation>
    </message>
    <message>
        <source>From </source>
        <translation>Da </translation>
    </message>
    <message>
        <source>Ringing...</source>
        <translation>Squilla...</translation>
    </message>
    <message>
        <source>Callback call</source>
        <translation>Chiamata di richiamata</translation>
    </message>
    <message>
        <source>Auto Redial call</source>
        <translation>Ripetizione automatica</translation>
    </message>
    <message>
        <source>Held call return</source>
        <translation>Ritorno chiamata in attesa</translation>
    </message>
    <message>
        <source>Chained call</source>
        <translation>Chiamata concatenata</translation>
    </message>
    <message>
        <source>Emergency Reporting call</source>
        <translation>Chiamata segnalazione emergenza</translation>
    </message>
    <message>
        <source>Message Wait call</source>
        <translation>Chiamata messaggio in attesa</translation>
    </message>
    <message>
        <source>Door Phone call</source>
        <translation>Chiamata citofono</translation>
    </message>
    <message>
        <source>Emergency Conference call</source>
        <translation>Conferenza di emergenza</translation>
    </message>
    <message>
        <source>Standby Alert call</source>
        <translation>Chiamata avviso di attesa</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Chiamata in arrivo</translation>
    </message>
    <message>
        <source>On hold</source>
        <translation>In attesa</translation>
    </message>
    <message>
        <source>Remote hold</source>
        <translation>Attesa remota</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Occupato</translation>
    </message>
    <message>
        <source>Calling...</source>
        <translation>Chiamata...</translation>
    </message>
    <message>
        <source>Remote park</source>
        <translation>Parcheggio remoto</translation>
    </message>
    <message>
        <source>In conference</source>
        <translation>In conferenza</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Sconosciuto</translation>
    </message>
    <message>
        <source>Wait, processing the call</source>
        <translation>Attendere, elaborazione chiamata</translation>
    </message>
    <message>
        <source>Request failed</source>
        <translation>Richiesta non riuscita</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Richiesta scaduta</translation>
    </message>
    <message>
        <source>Can&apos;t serve the request</source>
        <translation>Richiesta non eseguibile</translation>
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
    <name>AlarmAndReminder</name>
    <message>
        <source>Once only</source>
        <translation>Una volta</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Ogni giorno</translation>
    </message>
    <message>
        <source>Operator assisted</source>
        <translation>Tramite operatore</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Sveglia</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Promemoria</translation>
    </message>
    <message>
        <source>No alarms</source>
        <translation>Nessuna sveglia</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>Nessun promemoria</translation>
    </message>
    <message>
        <source>New Alarm</source>
        <translation>Nuova sveglia</translation>
    </message>
    <message>
        <source>New Reminder</source>
        <translation>Nuovo promemoria</translation>
    </message>
</context>
<context>
    <name>BlfExtensionIntercom</name>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Invalid Index Number</source>
        <translation>Numero indice non valido</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Numero interno non valido</translation>
    </message>
    <message>
        <source>Index Number</source>
        <translation>Numero indice</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>Can&apos;t configured. Contact not available.</source>
        <translation>Impossibile configurare. Contatto non disponibile.</translation>
    </message>
    <message>
        <source>Already configured</source>
        <translation>Già configurato</translation>
    </message>
</context>
<context>
    <name>BlfExternalNumber</name>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Numero esterno</translation>
    </message>
    <message>
        <source>Invalid name. &lt;,&gt;,&quot; and special characters are not allowed.</source>
        <translation>Nome non valido. &lt;, &gt;, &quot; e caratteri speciali non ammessi.</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numero non valido</translation>
    </message>
</context>
<context>
    <name>BlfTrunk</name>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Port Type</source>
        <translation>Tipo porta</translation>
    </message>
    <message>
        <source>Port Number</source>
        <translation>Numero porta</translation>
    </message>
    <message>
        <source>Channel Number</source>
        <translation>Numero canale</translation>
    </message>
    <message>
        <source>Call Appearance</source>
        <translation>Presentazione chiamata</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tutti</translation>
    </message>
    <message>
        <source>Invalid Port Number</source>
        <translation>Numero porta non valido</translation>
    </message>
    <message>
        <source>Invalid Channel Number</source>
        <translation>Numero canale non valido</translation>
    </message>
    <message>
        <source>Already configured</source>
        <translation>Già configurato</translation>
    </message>
</context>
<context>
    <name>CallEditBox</name>
    <message>
        <source>Dial...</source>
        <translation>Componi...</translation>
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
        <translation>Orbita generale</translation>
    </message>
    <message>
        <source>Orbit Number</source>
        <translation>Numero orbita</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Avvia</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Chiamata</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Numero interno</translation>
    </message>
    <message>
        <source>Page Zone</source>
        <translation>Zona annuncio</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Numero interno non valido</translation>
    </message>
    <message>
        <source>Wrong Page Zone</source>
        <translation>Zona annuncio errata</translation>
    </message>
    <message>
        <source>Invalid Orbit Number</source>
        <translation>Numero orbita non valido</translation>
    </message>
    <message>
        <source>Page Zones</source>
        <translation>Zone annuncio</translation>
    </message>
</context>
<context>
    <name>CallFeatureDelegate</name>
    <message>
        <source>Page Zone - </source>
        <translation>Zona annuncio - </translation>
    </message>
</context>
<context>
    <name>CallFeatureOptions</name>
    <message>
        <source>Call Park</source>
        <translation>Parcheggio chiamata</translation>
    </message>
    <message>
        <source>Personal Park</source>
        <translation>Parcheggio personale</translation>
    </message>
    <message>
        <source>General Park</source>
        <translation>Parcheggio generale</translation>
    </message>
    <message>
        <source>Call Retrieve</source>
        <translation>Recupera chiamata</translation>
    </message>
    <message>
        <source>Personal Orbit</source>
        <translation>Orbita personale</translation>
    </message>
    <message>
        <source>General Orbit</source>
        <translation>Orbita generale</translation>
    </message>
</context>
<context>
    <name>CallForward</name>
    <message>
        <source>Forward on Voicemail</source>
        <translation>Deviazione a segreteria</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Non configurato</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Sempre</translation>
    </message>
    <message>
        <source>When busy</source>
        <translation>Se occupato</translation>
    </message>
    <message>
        <source>When no-reply</source>
        <translation>Se nessuna risposta</translation>
    </message>
    <message>
        <source>When busy or no-reply</source>
        <translation>Se occupato o senza risposta</translation>
    </message>
    <message>
        <source>When not registered</source>
        <translation>Se non registrato</translation>
    </message>
    <message>
        <source>Forwarded External Number will use Trunk Access Code </source>
        <translation>Il numero esterno userà il codice accesso linea </translation>
    </message>
    <message>
        <source>. Tap here to change.</source>
        <translation>. Toccare qui per cambiare.</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Deviazione</translation>
    </message>
    <message>
        <source>to Voicemail</source>
        <translation>a segreteria</translation>
    </message>
    <message>
        <source>to </source>
        <translation>a </translation>
    </message>
    <message>
        <source>Forward - Day Time</source>
        <translation>Deviazione - Giorno</translation>
    </message>
    <message>
        <source>Forward - Working hours</source>
        <translation>Deviazione - Orario lavoro</translation>
    </message>
    <message>
        <source>Forward - Break hours</source>
        <translation>Deviazione - Pausa</translation>
    </message>
    <message>
        <source>Forward - Night/Break Time</source>
        <translation>Deviazione - Notte/pausa</translation>
    </message>
    <message>
        <source>Forward - Non-working hours</source>
        <translation>Deviazione - Fuori orario</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Codice accesso linea</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numero non valido</translation>
    </message>
</context>
<context>
    <name>CallLog</name>
    <message>
        <source>Delete All</source>
        <translation>Elimina tutto</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Codice accesso linea</translation>
    </message>
    <message>
        <source>To use another trunk</source>
        <translation>Per usare un&apos;altra linea</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>Call Logs - Missed</source>
        <translation>Registro - Perse</translation>
    </message>
    <message>
        <source>Call Logs - Received</source>
        <translation>Registro - Ricevute</translation>
    </message>
    <message>
        <source>Call Logs - Dialed</source>
        <translation>Registro - Effettuate</translation>
    </message>
    <message>
        <source>No missed calls</source>
        <translation>Nessuna chiamata persa</translation>
    </message>
    <message>
        <source>No received calls</source>
        <translation>Nessuna chiamata ricevuta</translation>
    </message>
    <message>
        <source>No dialed calls</source>
        <translation>Nessuna chiamata effettuata</translation>
    </message>
    <message>
        <source>Number is absent. Can&apos;t make call.</source>
        <translation>Numero assente. Impossibile chiamare.</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Chiamata</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Missed Calls?</source>
        <translation>Eliminare tutte le chiamate perse?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Received Calls?</source>
        <translation>Eliminare tutte le chiamate ricevute?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Dialed Calls?</source>
        <translation>Eliminare tutte le chiamate effettuate?</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numero non valido</translation>
    </message>
    <message>
        <source>Invalid Trunk Access Code</source>
        <translation>Codice accesso linea non valido</translation>
    </message>
    <message>
        <source>Edit Number</source>
        <translation>Modifica numero</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Sconosciuto</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privato</translation>
    </message>
</context>
<context>
    <name>CallPickUpScreen</name>
    <message>
        <source>Extension Number</source>
        <translation>Numero interno</translation>
    </message>
    <message>
        <source>No call to pickup</source>
        <translation>Nessuna chiamata da rispondere</translation>
    </message>
    <message>
        <source>No message wait</source>
        <translation>Nessun messaggio in attesa</translation>
    </message>
    <message>
        <source>Pickup</source>
        <translation>Intercetta</translation>
    </message>
    <message>
        <source>Message Wait</source>
        <translation>Messaggio in attesa</translation>
    </message>
    <message>
        <source>Getting list of incoming call in your group...</source>
        <translation>Lettura chiamate in arrivo del gruppo...</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Imposta</translation>
    </message>
    <message>
        <source>Can&apos;t serve. Wait and try again, or restart the phone.</source>
        <translation>Impossibile. Riprovare o riavviare il telefono.</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Numero interno non valido</translation>
    </message>
</context>
<context>
    <name>CallScreen</name>
    <message>
        <source>Can&apos;t serve the request</source>
        <translation>Richiesta non eseguibile</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Transfer to</source>
        <translation>Trasferisci a</translation>
    </message>
    <message>
        <source>Conference with</source>
        <translation>Conferenza con</translation>
    </message>
</context>
<context>
    <name>ConferenceCallView</name>
    <message>
        <source>Conference</source>
        <translation>Conferenza</translation>
    </message>
    <message>
        <source>No party</source>
        <translation>Nessun partecipante</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privato</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Sconosciuto</translation>
    </message>
</context>
<context>
    <name>ConfirmationDialog</name>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>Contacts</name>
    <message>
        <source>Contacts</source>
        <translation>Contatti</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>Nessun contatto</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>Select the contact</source>
        <translation>Scegli il contatto</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Preferiti</translation>
    </message>
    <message>
        <source>Add Contact</source>
        <translation>Aggiungi contatto</translation>
    </message>
    <message>
        <source>Edit Contact</source>
        <translation>Modifica contatto</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Nessun risultato</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Chiamata</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Rimuovi dai preferiti</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Aggiungi ai preferiti</translation>
    </message>
    <message>
        <source>Disable Presence</source>
        <translation>Disattiva presenza</translation>
    </message>
    <message>
        <source>Enable Presence</source>
        <translation>Attiva presenza</translation>
    </message>
    <message>
        <source>Can&apos;t add. Favorites is full.</source>
        <translation>Impossibile. Preferiti pieni.</translation>
    </message>
    <message>
        <source>Invalid Name</source>
        <translation>Nome non valido</translation>
    </message>
    <message>
        <source>Invalid name. &lt;,&gt;,</source>
        <translation>Nome non valido. &lt;,&gt;,</translation>
    </message>
    <message>
        <source> and special characters are not allowed.</source>
        <translation> e caratteri speciali non ammessi.</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numero non valido</translation>
    </message>
    <message>
        <source>Presence Subscription not allowed. Presence Status will not be updated.</source>
        <translation>Iscrizione presenza non consentita. Lo stato non sarà aggiornato.</translation>
    </message>
    <message>
        <source>Request rejected. Presence Status will not be updated.</source>
        <translation>Richiesta rifiutata. Lo stato di presenza non sarà aggiornato.</translation>
    </message>
    <message>
        <source>Can&apos;t enable presence. Not enough resources.</source>
        <translation>Presenza non attivabile. Risorse insufficienti.</translation>
    </message>
</context>
<context>
    <name>DNSSetting</name>
    <message>
        <source>DNS Server</source>
        <translation>Server DNS</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Primary DNS Address</source>
        <translation>DNS primario</translation>
    </message>
    <message>
        <source>Secondary DNS Address</source>
        <translation>DNS secondario</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatico</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuale</translation>
    </message>
    <message>
        <source>Invalid Primary DNS Server Address</source>
        <translation>DNS primario non valido</translation>
    </message>
    <message>
        <source>Invalid Secondary DNS Server Address</source>
        <translation>DNS secondario non valido</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>Impostazioni DNS</translation>
    </message>
</context>
<context>
    <name>DebugLevel</name>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>User Interface</source>
        <translation>Interfaccia utente</translation>
    </message>
    <message>
        <source>UI Advance</source>
        <translation>UI avanzata</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rete</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Chiamata</translation>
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
        <translation>Media</translation>
    </message>
    <message>
        <source>DBus</source>
        <translation>DBus</translation>
    </message>
    <message>
        <source>Debug Levels</source>
        <translation>Livelli di debug</translation>
    </message>
</context>
<context>
    <name>DepGrpCallFwdScreen</name>
    <message>
        <source>Department Group Number</source>
        <translation>Numero gruppo reparto</translation>
    </message>
    <message>
        <source>Select the contact</source>
        <translation>Scegli il contatto</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>Forward on Voicemail</source>
        <translation>Deviazione a segreteria</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Sempre</translation>
    </message>
    <message>
        <source>When busy</source>
        <translation>Se occupato</translation>
    </message>
    <message>
        <source>When no-reply</source>
        <translation>Se nessuna risposta</translation>
    </message>
    <message>
        <source>When busy or no-reply</source>
        <translation>Se occupato o senza risposta</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>Nessun contatto</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Nessun risultato</translation>
    </message>
    <message>
        <source>Can&apos;t serve your request. Wait and try again, or restart the phone.</source>
        <translation>Impossibile. Riprovare o riavviare il telefono.</translation>
    </message>
    <message>
        <source>to Voicemail</source>
        <translation>a segreteria</translation>
    </message>
    <message>
        <source>to </source>
        <translation>a </translation>
    </message>
    <message>
        <source>Invalid Department Group Number</source>
        <translation>Numero gruppo non valido</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numero non valido</translation>
    </message>
</context>
<context>
    <name>DialInConference</name>
    <message>
        <source>Schedule Conference</source>
        <translation>Pianifica conferenza</translation>
    </message>
    <message>
        <source>Cancel Conference</source>
        <translation>Annulla conferenza</translation>
    </message>
    <message>
        <source>Join Conference</source>
        <translation>Partecipa a conferenza</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Conference Number</source>
        <translation>Numero conferenza</translation>
    </message>
    <message>
        <source>Conference Password</source>
        <translation>Password conferenza</translation>
    </message>
    <message>
        <source>Dial-In Conference</source>
        <translation>Conferenza a chiamata</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Entra</translation>
    </message>
    <message>
        <source>Invalid Conference Number</source>
        <translation>Numero conferenza non valido</translation>
    </message>
    <message>
        <source>Wrong Conference Password</source>
        <translation>Password conferenza errata</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Password errata</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Password predefinita %1 non ammessa</translation>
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
        <translation>Timer retroilluminazione</translation>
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
    <name>DoNotDisturbScreen</name>
    <message>
        <source>Set</source>
        <translation>Imposta</translation>
    </message>
    <message>
        <source>DND Messages are not configured</source>
        <translation>Messaggi Non disturbare non configurati</translation>
    </message>
    <message>
        <source>DND for</source>
        <translation>Non disturbare per</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>DND Message</source>
        <translation>Messaggio Non disturbare</translation>
    </message>
    <message>
        <source>All Calls</source>
        <translation>Tutte le chiamate</translation>
    </message>
    <message>
        <source>Internal Calls</source>
        <translation>Chiamate interne</translation>
    </message>
    <message>
        <source>External Calls</source>
        <translation>Chiamate esterne</translation>
    </message>
    <message>
        <source>DND</source>
        <translation>Non disturbare</translation>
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
        <translation>Livello blocco</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Lock Timer</source>
        <translation>Timer blocco</translation>
    </message>
    <message>
        <source>(min)</source>
        <translation>(min)</translation>
    </message>
    <message>
        <source>No Calls</source>
        <translation>Nessuna chiamata</translation>
    </message>
    <message>
        <source>Local Calls</source>
        <translation>Chiamate locali</translation>
    </message>
    <message>
        <source>Regional Calls</source>
        <translation>Chiamate regionali</translation>
    </message>
    <message>
        <source>National Calls</source>
        <translation>Chiamate nazionali</translation>
    </message>
    <message>
        <source>International Calls</source>
        <translation>Chiamate internazionali</translation>
    </message>
    <message>
        <source>All Calls</source>
        <translation>Tutte le chiamate</translation>
    </message>
    <message>
        <source>Limited Calls 1</source>
        <translation>Chiamate limitate 1</translation>
    </message>
    <message>
        <source>Limited Calls 2</source>
        <translation>Chiamate limitate 2</translation>
    </message>
    <message>
        <source>Limited Calls 3</source>
        <translation>Chiamate limitate 3</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Blocco dinamico</translation>
    </message>
    <message>
        <source>Invalid Lock Timer</source>
        <translation>Timer blocco non valido</translation>
    </message>
</context>
<context>
    <name>FollowMe</name>
    <message>
        <source>Follow Me</source>
        <translation>Seguimi</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>Keypad is locked</source>
        <translation>Tastiera bloccata</translation>
    </message>
    <message>
        <source>Updating Contacts...</source>
        <translation>Aggiornamento contatti...</translation>
    </message>
    <message>
        <source>Updating Account Codes...</source>
        <translation>Aggiornamento codici conto...</translation>
    </message>
    <message>
        <source>DSS Call Pickup not allowed</source>
        <translation>Risposta DSS non consentita</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Interno</translation>
    </message>
    <message>
        <source>Extension with Intercom</source>
        <translation>Interno con interfono</translation>
    </message>
    <message>
        <source>Trunk</source>
        <translation>Linea</translation>
    </message>
    <message>
        <source>Corporate Directory</source>
        <translation>Rubrica aziendale</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Numero esterno</translation>
    </message>
    <message>
        <source>Assign Softkey</source>
        <translation>Assegna tasto</translation>
    </message>
    <message>
        <source>BLF Subscription not allowed. BLF Status will not be updated.</source>
        <translation>Iscrizione BLF non consentita. Lo stato BLF non sarà aggiornato.</translation>
    </message>
    <message>
        <source>Request rejected. BLF Status will not be updated.</source>
        <translation>Richiesta rifiutata. Lo stato BLF non sarà aggiornato.</translation>
    </message>
    <message>
        <source>Shorcut not available to swap</source>
        <translation>Scorciatoia non disponibile per lo scambio</translation>
    </message>
    <message>
        <source>Can&apos;t remove the shortcut.</source>
        <translation>Impossibile rimuovere la scorciatoia.</translation>
    </message>
</context>
<context>
    <name>HotlineScreen</name>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Hotline on</source>
        <translation>Linea diretta su</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Codice accesso linea</translation>
    </message>
    <message>
        <source>Hotline Timer</source>
        <translation>Timer linea diretta</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Interno</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Numero esterno</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Non configurato</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Linea diretta</translation>
    </message>
    <message>
        <source>Invalid Trunk Access Code</source>
        <translation>Codice accesso linea non valido</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numero non valido</translation>
    </message>
    <message>
        <source>Invalid Hotline Timer</source>
        <translation>Timer linea diretta non valido</translation>
    </message>
    <message>
        <source>Invalid Timer</source>
        <translation>Timer non valido</translation>
    </message>
</context>
<context>
    <name>KeypadLockScreen</name>
    <message>
        <source>Processing...</source>
        <translation>Elaborazione...</translation>
    </message>
</context>
<context>
    <name>LockScreen</name>
    <message>
        <source>User Password</source>
        <translation>Password utente</translation>
    </message>
    <message>
        <source>Keypad Lock</source>
        <translation>Blocco tastiera</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Blocco dinamico</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Password predefinita %1 non ammessa</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Password errata</translation>
    </message>
</context>
<context>
    <name>MACCloning</name>
    <message>
        <source>Use Clone MAC</source>
        <translation>Usa MAC clonato</translation>
    </message>
    <message>
        <source>Clone MAC Address</source>
        <translation>Indirizzo MAC clonato</translation>
    </message>
    <message>
        <source>MAC Cloning</source>
        <translation>Clonazione MAC</translation>
    </message>
    <message>
        <source>Invalid MAC Address</source>
        <translation>Indirizzo MAC non valido</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
</context>
<context>
    <name>ManuallyAddNw</name>
    <message>
        <source>Open</source>
        <translation>Aperta</translation>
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
        <translation>La password deve avere 10 o 26 cifre hex (0-9, A-F), o 5 o 13 caratteri</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</source>
        <translation>La password deve avere 10 o 26 cifre hex (0-9,A-F), o 5 o 13 caratteri</translation>
    </message>
    <message>
        <source>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</source>
        <translation>La password deve avere 64 cifre hex (0-9, A-F), o da 8 a 63 caratteri</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Entra</translation>
    </message>
    <message>
        <source>SSID</source>
        <translation>SSID</translation>
    </message>
    <message>
        <source>Security Mode</source>
        <translation>Modalità sicurezza</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Manually Add Network</source>
        <translation>Aggiungi rete manualmente</translation>
    </message>
    <message>
        <source>Invalid SSID</source>
        <translation>SSID non valido</translation>
    </message>
</context>
<context>
    <name>MenuScreen</name>
    <message>
        <source>Keypad is locked</source>
        <translation>Tastiera bloccata</translation>
    </message>
    <message>
        <source>Can&apos;t start PCAP</source>
        <translation>Impossibile avviare PCAP</translation>
    </message>
    <message>
        <source>PCAP Started</source>
        <translation>PCAP avviato</translation>
    </message>
    <message>
        <source>PCAP stopped</source>
        <translation>PCAP fermato</translation>
    </message>
    <message>
        <source>Sorry! Can&apos;t serve your request right now</source>
        <translation>Spiacenti! Ora non è possibile</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Segreteria</translation>
    </message>
    <message>
        <source>Retrieve Message Wait</source>
        <translation>Recupera messaggio in attesa</translation>
    </message>
    <message>
        <source>Select option</source>
        <translation>Scegli opzione</translation>
    </message>
    <message>
        <source>No new messages</source>
        <translation>Nessun nuovo messaggio</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the contact?</source>
        <translation>Eliminare il contatto?</translation>
    </message>
    <message>
        <source>SA Mode not allowed</source>
        <translation>Modalità SA non consentita</translation>
    </message>
</context>
<context>
    <name>MenuView</name>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Manutenzione</translation>
    </message>
    <message>
        <source>Shortcut is full</source>
        <translation>Scorciatoie piene</translation>
    </message>
</context>
<context>
    <name>NetworkSetting</name>
    <message>
        <source>Static IP Parameters</source>
        <translation>Parametri IP statico</translation>
    </message>
    <message>
        <source>Configure IP Address, Subnet Mask and Gateway Address</source>
        <translation>Configura IP, subnet mask e gateway</translation>
    </message>
    <message>
        <source>PPPoE Parameters</source>
        <translation>Parametri PPPoE</translation>
    </message>
    <message>
        <source>Configure PPPoE User ID, Password</source>
        <translation>Configura utente e password PPPoE</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>Impostazioni DNS</translation>
    </message>
    <message>
        <source>Configure DNS Server</source>
        <translation>Configura il server DNS</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Impostazioni server</translation>
    </message>
    <message>
        <source>Configure Server Address and Port</source>
        <translation>Configura indirizzo e porta del server</translation>
    </message>
    <message>
        <source>VLAN Settings</source>
        <translation>Impostazioni VLAN</translation>
    </message>
    <message>
        <source>Configure VLAN ID and CoS</source>
        <translation>Configura ID VLAN e CoS</translation>
    </message>
    <message>
        <source>Speed and Duplex Settings</source>
        <translation>Velocità e duplex</translation>
    </message>
    <message>
        <source>Configure Link Speed and Duplex Mode</source>
        <translation>Configura velocità e duplex</translation>
    </message>
    <message>
        <source>MAC Cloning</source>
        <translation>Clonazione MAC</translation>
    </message>
    <message>
        <source>Configure Clone MAC Address</source>
        <translation>Configura il MAC clonato</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>Indirizzo MAC</translation>
    </message>
    <message>
        <source>Connection Type</source>
        <translation>Tipo di connessione</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statico</translation>
    </message>
    <message>
        <source>PPPoE</source>
        <translation>PPPoE</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Impostazioni di rete</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>Non disponibile</translation>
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
<context>
    <name>NwParameters</name>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statico</translation>
    </message>
    <message>
        <source>Static IP Parameters</source>
        <translation>Parametri IP statico</translation>
    </message>
    <message>
        <source>Configure IP Address, Subnet Mask and Gateway Address</source>
        <translation>Configura IP, subnet mask e gateway</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>Impostazioni DNS</translation>
    </message>
    <message>
        <source>Configure DNS Server</source>
        <translation>Configura il server DNS</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Impostazioni server</translation>
    </message>
    <message>
        <source>Configure Server Address and Port</source>
        <translation>Configura indirizzo e porta del server</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Connection Type</source>
        <translation>Tipo di connessione</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Network Parameters</source>
        <translation>Parametri di rete</translation>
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
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Set Day/Night Mode</source>
        <translation>Imposta modo giorno/notte</translation>
    </message>
    <message>
        <source>Day/Night Mode</source>
        <translation>Modo giorno/notte</translation>
    </message>
    <message>
        <source>Working Hours</source>
        <translation>Orario lavorativo</translation>
    </message>
    <message>
        <source>Non-Working Hours</source>
        <translation>Fuori orario</translation>
    </message>
    <message>
        <source>Break Hours</source>
        <translation>Orario pausa</translation>
    </message>
    <message>
        <source>As per System Time Table</source>
        <translation>Secondo orario di sistema</translation>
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
    <name>PPPoe</name>
    <message>
        <source>User ID</source>
        <translation>ID utente</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Service Name</source>
        <translation>Nome servizio</translation>
    </message>
    <message>
        <source>PPPoE Parameters</source>
        <translation>Parametri PPPoE</translation>
    </message>
    <message>
        <source>Invalid User ID</source>
        <translation>ID utente non valido</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Password errata</translation>
    </message>
</context>
<context>
    <name>PendingCallView</name>
    <message>
        <source>Private</source>
        <translation>Privato</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Conferenza</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Attiva</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Sveglia</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Promemoria</translation>
    </message>
    <message>
        <source>Trunk Reservation call</source>
        <translation>Chiamata prenotazione linea</translation>
    </message>
    <message>
        <source>Message Wait Notification</source>
        <translation>Avviso messaggio in attesa</translation>
    </message>
    <message>
        <source>Security Alarm</source>
        <translation>Allarme sicurezza</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Sconosciuto</translation>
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
        <translation>Modifica il formato dell&apos;ora</translation>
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
    <name>PhoneStatus</name>
    <message>
        <source>Not available</source>
        <translation>Non disponibile</translation>
    </message>
    <message>
        <source>MAC Address: </source>
        <translation>Indirizzo MAC: </translation>
    </message>
    <message>
        <source>Current Connection: </source>
        <translation>Connessione attuale: </translation>
    </message>
    <message>
        <source>On Ethernet</source>
        <translation>Su Ethernet</translation>
    </message>
    <message>
        <source>Firmware Version: </source>
        <translation>Versione firmware: </translation>
    </message>
    <message>
        <source>Kernel Date: </source>
        <translation>Data kernel: </translation>
    </message>
    <message>
        <source>IP Address: </source>
        <translation>Indirizzo IP: </translation>
    </message>
    <message>
        <source>Subnet Mask: </source>
        <translation>Subnet mask: </translation>
    </message>
    <message>
        <source>Gateway: </source>
        <translation>Gateway: </translation>
    </message>
    <message>
        <source>Primary DNS Address: </source>
        <translation>DNS primario: </translation>
    </message>
    <message>
        <source>Secondary DNS Address: </source>
        <translation>DNS secondario: </translation>
    </message>
    <message>
        <source>Server Address: </source>
        <translation>Indirizzo server: </translation>
    </message>
    <message>
        <source>Server Port: </source>
        <translation>Porta server: </translation>
    </message>
    <message>
        <source>Wi-Fi Connection Status: </source>
        <translation>Stato connessione Wi-Fi: </translation>
    </message>
    <message>
        <source>Wi-Fi Signal Strength: </source>
        <translation>Potenza segnale Wi-Fi: </translation>
    </message>
    <message>
        <source>Wi-Fi MAC Address: </source>
        <translation>Indirizzo MAC Wi-Fi: </translation>
    </message>
    <message>
        <source>SIP ID: </source>
        <translation>ID SIP: </translation>
    </message>
    <message>
        <source>Registrar Server Address: </source>
        <translation>Server di registrazione: </translation>
    </message>
    <message>
        <source>Registration Time: </source>
        <translation>Ora registrazione: </translation>
    </message>
    <message>
        <source>Active Server Address: </source>
        <translation>Server attivo: </translation>
    </message>
    <message>
        <source>Phone Info</source>
        <translation>Info telefono</translation>
    </message>
    <message>
        <source>On Wi-Fi</source>
        <translation>Su Wi-Fi</translation>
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
        <translation>Inserire PIN</translation>
    </message>
    <message>
        <source>Invalid PIN</source>
        <translation>PIN non valido</translation>
    </message>
</context>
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
    <message>
        <source>Open</source>
        <translation>Aperta</translation>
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
        <translation>Gruppo reparto</translation>
    </message>
    <message>
        <source>Quick Dial</source>
        <translation>Selezione rapida</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Ciclo</translation>
    </message>
    <message>
        <source>Macro</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>TAC</source>
        <translation>TAC</translation>
    </message>
    <message>
        <source>Trunk Group</source>
        <translation>Gruppo linee</translation>
    </message>
    <message>
        <source>VMS</source>
        <translation>Segreteria</translation>
    </message>
    <message>
        <source>SIP Trunk</source>
        <translation>Linea SIP</translation>
    </message>
    <message>
        <source>SIP Extension</source>
        <translation>Interno SIP</translation>
    </message>
    <message>
        <source>Virtual Extension</source>
        <translation>Interno virtuale</translation>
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
        <translation>Cellulare</translation>
    </message>
    <message>
        <source>ISDN Terminal</source>
        <translation>Terminale ISDN</translation>
    </message>
    <message>
        <source>Magneto</source>
        <translation>Magneto</translation>
    </message>
    <message>
        <source>Door Phone</source>
        <translation>Citofono</translation>
    </message>
    <message>
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Contatti</translation>
    </message>
    <message>
        <source>Call Logs</source>
        <translation>Registro chiamate</translation>
    </message>
    <message>
        <source>Redial</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Pickup</source>
        <translation>Intercetta</translation>
    </message>
    <message>
        <source>Selective Pickup</source>
        <translation>Risposta selettiva</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Deviazione</translation>
    </message>
    <message>
        <source>Follow Me</source>
        <translation>Seguimi</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Blocco dinamico</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Linea diretta</translation>
    </message>
    <message>
        <source>Alarm &amp; Reminder</source>
        <translation>Sveglia e promemoria</translation>
    </message>
    <message>
        <source>DND</source>
        <translation>Non disturbare</translation>
    </message>
    <message>
        <source>Dial-In Conference</source>
        <translation>Conferenza a chiamata</translation>
    </message>
    <message>
        <source>Call Retrieve</source>
        <translation>Recupera chiamata</translation>
    </message>
    <message>
        <source>Room Monitoring</source>
        <translation>Controllo ambiente</translation>
    </message>
    <message>
        <source>Last Caller Recall</source>
        <translation>Richiama ultimo</translation>
    </message>
    <message>
        <source>Call Supervision</source>
        <translation>Supervisione chiamata</translation>
    </message>
    <message>
        <source>Live Call Screening</source>
        <translation>Filtro dal vivo</translation>
    </message>
    <message>
        <source>Walk-In</source>
        <translation>Walk-In</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>Password utente</translation>
    </message>
    <message>
        <source>Paging</source>
        <translation>Annuncio</translation>
    </message>
    <message>
        <source>Meet Me Paging</source>
        <translation>Annuncio Meet Me</translation>
    </message>
    <message>
        <source>Cancel All Features</source>
        <translation>Annulla tutte le funzioni</translation>
    </message>
    <message>
        <source>Selective Port Access</source>
        <translation>Selezione porta</translation>
    </message>
    <message>
        <source>Account Code</source>
        <translation>Codice conto</translation>
    </message>
    <message>
        <source>Keypad Lock</source>
        <translation>Blocco tastiera</translation>
    </message>
    <message>
        <source>CLIR</source>
        <translation>CLIR</translation>
    </message>
    <message>
        <source>Call Cost Display</source>
        <translation>Costo chiamata</translation>
    </message>
    <message>
        <source>Message Wait</source>
        <translation>Messaggio in attesa</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Messaggi</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Segreteria</translation>
    </message>
    <message>
        <source>Extension with Intercom</source>
        <translation>Interno con interfono</translation>
    </message>
    <message>
        <source>Callback</source>
        <translation>Richiamata</translation>
    </message>
    <message>
        <source>Auto Redial</source>
        <translation>Ripetizione automatica</translation>
    </message>
    <message>
        <source>DND - Override</source>
        <translation>Scavalca Non disturbare</translation>
    </message>
    <message>
        <source>Interrupt Request</source>
        <translation>Richiesta interruzione</translation>
    </message>
    <message>
        <source>Barge-In</source>
        <translation>Intrusione</translation>
    </message>
    <message>
        <source>Raid</source>
        <translation>Raid</translation>
    </message>
    <message>
        <source>Trunk Reservation</source>
        <translation>Prenotazione linea</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Conferenza</translation>
    </message>
    <message>
        <source>Add Party</source>
        <translation>Aggiungi partecipante</translation>
    </message>
    <message>
        <source>Include Party</source>
        <translation>Includi partecipante</translation>
    </message>
    <message>
        <source>Rejoin Conference</source>
        <translation>Rientra in conferenza</translation>
    </message>
    <message>
        <source>Terminate Conference</source>
        <translation>Termina conferenza</translation>
    </message>
    <message>
        <source>Leave Temporarily</source>
        <translation>Esci un momento</translation>
    </message>
    <message>
        <source>Personal Park</source>
        <translation>Parcheggio personale</translation>
    </message>
    <message>
        <source>General Park</source>
        <translation>Parcheggio generale</translation>
    </message>
    <message>
        <source>Flashing on Trunk</source>
        <translation>Flash su linea</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Registra</translation>
    </message>
    <message>
        <source>Forced Answer</source>
        <translation>Risposta forzata</translation>
    </message>
    <message>
        <source>Forced Disconnection</source>
        <translation>Chiusura forzata</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Attesa</translation>
    </message>
    <message>
        <source>Global Hold</source>
        <translation>Attesa globale</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Muto</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Riattiva audio</translation>
    </message>
    <message>
        <source>Chaining</source>
        <translation>Concatena</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Trasferisci</translation>
    </message>
    <message>
        <source>Transfer to Voicemail</source>
        <translation>Trasferisci a segreteria</translation>
    </message>
    <message>
        <source>Open a Door</source>
        <translation>Apri una porta</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Conferma</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Rilascia</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Rispondi</translation>
    </message>
    <message>
        <source>Unhold</source>
        <translation>Riprendi</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Rifiuta</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Interno</translation>
    </message>
    <message>
        <source>Trunk</source>
        <translation>Linea</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Ferma registrazione</translation>
    </message>
    <message>
        <source>PIN Dialing</source>
        <translation>Selezione con PIN</translation>
    </message>
    <message>
        <source>Department Call Forward</source>
        <translation>Deviazione reparto</translation>
    </message>
    <message>
        <source>SA Mode</source>
        <translation>Modalità SA</translation>
    </message>
    <message>
        <source>Open Tolva Door</source>
        <translation>Apri porta Tolva</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Manutenzione</translation>
    </message>
    <message>
        <source>Phone Settings</source>
        <translation>Impostazioni telefono</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Impostazioni di rete</translation>
    </message>
    <message>
        <source>Wi-Fi Settings</source>
        <translation>Impostazioni Wi-Fi</translation>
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
        <translation>Info telefono</translation>
    </message>
    <message>
        <source>Corporate Directory</source>
        <translation>Rubrica aziendale</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Numero esterno</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Altro</translation>
    </message>
    <message>
        <source>(Poor)</source>
        <translation>(Scarso)</translation>
    </message>
    <message>
        <source>(Average)</source>
        <translation>(Medio)</translation>
    </message>
    <message>
        <source>(Good)</source>
        <translation>(Buono)</translation>
    </message>
    <message>
        <source>(Excellent)</source>
        <translation>(Ottimo)</translation>
    </message>
    <message>
        <source>Wi-Fi is disabled</source>
        <translation>Wi-Fi disattivato</translation>
    </message>
    <message>
        <source>Wi-Fi adapter not found</source>
        <translation>Adattatore Wi-Fi non trovato</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Non configurato</translation>
    </message>
    <message>
        <source>Connecting with </source>
        <translation>Connessione a </translation>
    </message>
    <message>
        <source>Not Connected - </source>
        <translation>Non connesso - </translation>
    </message>
    <message>
        <source>Disconnecting - </source>
        <translation>Disconnessione - </translation>
    </message>
    <message>
        <source>Connected with </source>
        <translation>Connesso a </translation>
    </message>
    <message>
        <source>Detecting Wi-Fi adapter...</source>
        <translation>Rilevamento adattatore Wi-Fi...</translation>
    </message>
    <message>
        <source>Can&apos;t process this request until the last one is done</source>
        <translation>Attendere la fine della richiesta precedente</translation>
    </message>
    <message>
        <source>Can&apos;t serve the request. Wait and try again, or restart the phone</source>
        <translation>Impossibile. Riprovare o riavviare il telefono</translation>
    </message>
    <message>
        <source>Not Allowed</source>
        <translation>Non consentito</translation>
    </message>
    <message>
        <source>Keypad is locked</source>
        <translation>Tastiera bloccata</translation>
    </message>
    <message>
        <source>Wi-Fi adapter is not connected. Connect Wi-Fi adapter first.</source>
        <translation>Adattatore Wi-Fi assente. Collegarlo prima.</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Elaborazione...</translation>
    </message>
    <message>
        <source>Applying Language...</source>
        <translation>Applicazione lingua...</translation>
    </message>
</context>
<context>
    <name>QwertyAlphaNumeric</name>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
</context>
<context>
    <name>QwertyPureNumeric</name>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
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
    <name>SAModeScreen</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Enter SA Password</source>
        <translation>Inserire password SA</translation>
    </message>
    <message>
        <source>Set Day/Night Mode</source>
        <translation>Imposta modo giorno/notte</translation>
    </message>
    <message>
        <source>SA Password</source>
        <translation>Password SA</translation>
    </message>
    <message>
        <source>SA Commands</source>
        <translation>Comandi SA</translation>
    </message>
    <message>
        <source>Invalid SA Password</source>
        <translation>Password SA non valida</translation>
    </message>
    <message>
        <source>Password must be 4 to 12 digits long</source>
        <translation>La password deve avere da 4 a 12 cifre</translation>
    </message>
    <message>
        <source>Can&apos;t serve your request. Wait and try again, or restart the phone.</source>
        <translation>Impossibile. Riprovare o riavviare il telefono.</translation>
    </message>
</context>
<context>
    <name>ScanNw</name>
    <message>
        <source>Password must be 10 or 26 Hex (0-9, A-F) digits, or 5 or 13 characters</source>
        <translation>La password deve avere 10 o 26 cifre hex (0-9, A-F), o 5 o 13 caratteri</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</source>
        <translation>La password deve avere 10 o 26 cifre hex (0-9,A-F), o 5 o 13 caratteri</translation>
    </message>
    <message>
        <source>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</source>
        <translation>La password deve avere 64 cifre hex (0-9, A-F), o da 8 a 63 caratteri</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Ricerca</translation>
    </message>
    <message>
        <source>Searching for available Wi-Fi Networks...</source>
        <translation>Ricerca reti Wi-Fi...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>No Wi-Fi Network found</source>
        <translation>Nessuna rete Wi-Fi trovata</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Richiesta scaduta</translation>
    </message>
    <message>
        <source>Scan for Networks</source>
        <translation>Cerca reti</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Entra</translation>
    </message>
</context>
<context>
    <name>SelectivePortAccess</name>
    <message>
        <source>Call</source>
        <translation>Chiamata</translation>
    </message>
    <message>
        <source>Port Type</source>
        <translation>Tipo porta</translation>
    </message>
    <message>
        <source>Port Number</source>
        <translation>Numero porta</translation>
    </message>
    <message>
        <source>Selective Port Access</source>
        <translation>Selezione porta</translation>
    </message>
    <message>
        <source>Invalid Port Number</source>
        <translation>Numero porta non valido</translation>
    </message>
</context>
<context>
    <name>ServerSetting</name>
    <message>
        <source>Primary Server Address</source>
        <translation>Indirizzo server primario</translation>
    </message>
    <message>
        <source>Primary Server Port</source>
        <translation>Porta server primario</translation>
    </message>
    <message>
        <source>Secondary Server Address</source>
        <translation>Indirizzo server secondario</translation>
    </message>
    <message>
        <source>Secondary Server Port</source>
        <translation>Porta server secondario</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Impostazioni server</translation>
    </message>
    <message>
        <source>Invalid Server Address</source>
        <translation>Indirizzo server non valido</translation>
    </message>
    <message>
        <source>Invalid Primary Server Port</source>
        <translation>Porta server primario non valida</translation>
    </message>
    <message>
        <source>Invalid Secondary Server Port</source>
        <translation>Porta server secondario non valida</translation>
    </message>
</context>
<context>
    <name>SpeedAndDuplexSettings</name>
    <message>
        <source>Auto Negotiation</source>
        <translation>Negoziazione automatica</translation>
    </message>
    <message>
        <source>100 Mbps and Full Duplex</source>
        <translation>100 Mbps full duplex</translation>
    </message>
    <message>
        <source>100 Mbps and Half Duplex</source>
        <translation>100 Mbps half duplex</translation>
    </message>
    <message>
        <source>10 Mbps and Full Duplex</source>
        <translation>10 Mbps full duplex</translation>
    </message>
    <message>
        <source>10 Mbps and Half Duplex</source>
        <translation>10 Mbps half duplex</translation>
    </message>
    <message>
        <source>SpeedAndDuplexSettings</source>
        <translation>Velocità e duplex</translation>
    </message>
    <message>
        <source>LAN Speed and Duplex</source>
        <translation>Velocità e duplex LAN</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>PC Speed and Duplex</source>
        <translation>Velocità e duplex PC</translation>
    </message>
    <message>
        <source>Speed and Duplex Settings</source>
        <translation>Velocità e duplex</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Rebooting the phone...</source>
        <translation>Riavvio del telefono...</translation>
    </message>
    <message>
        <source>Starting DORVAN TK420...</source>
        <translation>Avvio di DORVAN TK420...</translation>
    </message>
    <message>
        <source>Applying Network Parameters...</source>
        <translation>Applicazione parametri di rete...</translation>
    </message>
    <message>
        <source>Obtaining Network Parameters...</source>
        <translation>Recupero parametri di rete...</translation>
    </message>
    <message>
        <source>Couldn&apos;t apply Network Parameters.Please Check Network Settings</source>
        <translation>Parametri di rete non applicati. Verificare la rete</translation>
    </message>
    <message>
        <source>Server Address not found.Tap &quot;Settings&quot; to configure.</source>
        <translation>Indirizzo server assente. Toccare &quot;Impostazioni&quot;.</translation>
    </message>
    <message>
        <source>Detecting Wi-Fi Adapter...</source>
        <translation>Rilevamento adattatore Wi-Fi...</translation>
    </message>
    <message>
        <source>Wi-Fi Network is not configured. Tap &quot;Settings&quot; to configure.</source>
        <translation>Rete Wi-Fi non configurata. Toccare &quot;Impostazioni&quot;.</translation>
    </message>
    <message>
        <source>Connecting with </source>
        <translation>Connessione a </translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</source>
        <translation>Impossibile connettersi al Wi-Fi. Verificare la configurazione.</translation>
    </message>
    <message>
        <source>Disconnecting - </source>
        <translation>Disconnessione - </translation>
    </message>
    <message>
        <source>Wi-Fi Network is not connected. Connect it manually from &quot;Settings&quot;.</source>
        <translation>Wi-Fi non connesso. Connetterlo da &quot;Impostazioni&quot;.</translation>
    </message>
    <message>
        <source>Configuring from </source>
        <translation>Configurazione da </translation>
    </message>
    <message>
        <source>Updating firmware...</source>
        <translation>Aggiornamento firmware...</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t configure the phone</source>
        <translation>Spiacenti! Configurazione non riuscita</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t update firmware</source>
        <translation>Spiacenti! Aggiornamento non riuscito</translation>
    </message>
    <message>
        <source>Connecting to </source>
        <translation>Connessione a </translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Richiesta scaduta</translation>
    </message>
    <message>
        <source>Request failed. Check configuration in Server.</source>
        <translation>Errore. Verificare la configurazione sul server.</translation>
    </message>
    <message>
        <source>Request failed. Check firmware in Server.</source>
        <translation>Errore. Verificare il firmware sul server.</translation>
    </message>
    <message>
        <source>Downloading firmware from </source>
        <translation>Download firmware da </translation>
    </message>
    <message>
        <source>Registering with </source>
        <translation>Registrazione su </translation>
    </message>
    <message>
        <source>Registration failed. Check configuration in Server.</source>
        <translation>Registrazione non riuscita. Verificare il server.</translation>
    </message>
    <message>
        <source>Registration timed out</source>
        <translation>Registrazione scaduta</translation>
    </message>
    <message>
        <source>A network cable is unplugged</source>
        <translation>Un cavo di rete è scollegato</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t start the phone.Please contact Kolven Technical Support</source>
        <translation>Spiacenti! Avvio non riuscito. Contattare l&apos;assistenza Kolven</translation>
    </message>
    <message>
        <source>IP Address conflicted with MAC Address </source>
        <translation>Conflitto IP con l&apos;indirizzo MAC </translation>
    </message>
</context>
<context>
    <name>StaticIP</name>
    <message>
        <source>IP Address</source>
        <translation>Indirizzo IP</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Subnet mask</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>Invalid IP Address</source>
        <translation>Indirizzo IP non valido</translation>
    </message>
    <message>
        <source>Invalid Subnet Mask</source>
        <translation>Subnet mask non valida</translation>
    </message>
    <message>
        <source>Invalid Gateway Address</source>
        <translation>Gateway non valido</translation>
    </message>
    <message>
        <source>Static IP Parameters</source>
        <translation>Parametri IP statico</translation>
    </message>
</context>
<context>
    <name>UserPassword</name>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Vecchia password</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Nuova password</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>Password utente</translation>
    </message>
    <message>
        <source>Wrong Old Password</source>
        <translation>Vecchia password errata</translation>
    </message>
    <message>
        <source>Wrong New Password</source>
        <translation>Nuova password errata</translation>
    </message>
    <message>
        <source>Old Password and New Password should not be same</source>
        <translation>La nuova password deve essere diversa</translation>
    </message>
</context>
<context>
    <name>VLANSetting</name>
    <message>
        <source>LAN VLAN/CoS</source>
        <translation>VLAN/CoS LAN</translation>
    </message>
    <message>
        <source>VLAN ID</source>
        <translation>ID VLAN</translation>
    </message>
    <message>
        <source>CoS</source>
        <translation>CoS</translation>
    </message>
    <message>
        <source>PC VLAN/CoS</source>
        <translation>VLAN/CoS PC</translation>
    </message>
    <message>
        <source>Invalid LAN VLAN ID</source>
        <translation>ID VLAN LAN non valido</translation>
    </message>
    <message>
        <source>Invalid CoS</source>
        <translation>CoS non valido</translation>
    </message>
    <message>
        <source>Invalid PC VLAN ID</source>
        <translation>ID VLAN PC non valido</translation>
    </message>
    <message>
        <source>VLAN Settings</source>
        <translation>Impostazioni VLAN</translation>
    </message>
</context>
<context>
    <name>WalkInClassOfService</name>
    <message>
        <source>Walk-In</source>
        <translation>Walk-In</translation>
    </message>
</context>
<context>
    <name>WiFiSetting</name>
    <message>
        <source>Scan for Networks</source>
        <translation>Cerca reti</translation>
    </message>
    <message>
        <source>Scan for available Wi-Fi Networks and select it</source>
        <translation>Cerca le reti Wi-Fi e scegline una</translation>
    </message>
    <message>
        <source>Manually Add Network</source>
        <translation>Aggiungi rete manualmente</translation>
    </message>
    <message>
        <source>Configure Wi-Fi Network manually</source>
        <translation>Configura la rete Wi-Fi a mano</translation>
    </message>
    <message>
        <source>Network Parameters</source>
        <translation>Parametri di rete</translation>
    </message>
    <message>
        <source>Configure DHCP or Static IP Parameters for Wi-Fi Network</source>
        <translation>Configura DHCP o IP statico per il Wi-Fi</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connetti</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnetti</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Wi-Fi Connectivity</source>
        <translation>Connettività Wi-Fi</translation>
    </message>
    <message>
        <source>Connection Status</source>
        <translation>Stato connessione</translation>
    </message>
    <message>
        <source>Wi-Fi Settings</source>
        <translation>Impostazioni Wi-Fi</translation>
    </message>
    <message>
        <source>This will unregister the phone and disconnect any call. Do you want to continue?</source>
        <translation>Il telefono sarà deregistrato e le chiamate chiuse. Continuare?</translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network</source>
        <translation>Impossibile connettersi al Wi-Fi</translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</source>
        <translation>Impossibile connettersi al Wi-Fi. Verificare la configurazione.</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Richiesta scaduta</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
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
        <translation>Toni di attesa - interne</translation>
    </message>
    <message>
        <source>Play waiting beeps - External calls</source>
        <translation>Toni di attesa - esterne</translation>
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
    <name>debug</name>
    <message>
        <source>Enable Debug?</source>
        <translation>Attivare il debug?</translation>
    </message>
    <message>
        <source>Syslog Server Address</source>
        <translation>Indirizzo server syslog</translation>
    </message>
    <message>
        <source>Syslog Server Port</source>
        <translation>Porta server syslog</translation>
    </message>
    <message>
        <source>Debug Levels</source>
        <translation>Livelli di debug</translation>
    </message>
    <message>
        <source>Configure debug levels here</source>
        <translation>Configura i livelli di debug</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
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
        <translation>Indirizzo syslog non valido</translation>
    </message>
    <message>
        <source>Invalid Syslog Server Port</source>
        <translation>Porta syslog non valida</translation>
    </message>
</context>
<context>
    <name>notifyCompDelegate</name>
    <message>
        <source>Sync Contacts</source>
        <translation>Sincronizza contatti</translation>
    </message>
    <message>
        <source>Sync Account Codes</source>
        <translation>Sincronizza codici</translation>
    </message>
    <message>
        <source>Sync Trunk Names</source>
        <translation>Sincronizza linee</translation>
    </message>
    <message>
        <source>Touch to cancel the callback</source>
        <translation>Tocca per annullare la richiamata</translation>
    </message>
    <message>
        <source>Touch to synchronize contacts</source>
        <translation>Tocca per sincronizzare i contatti</translation>
    </message>
    <message>
        <source>Touch to synchronize account codes</source>
        <translation>Tocca per sincronizzare i codici</translation>
    </message>
    <message>
        <source>Touch to synchronize trunk names</source>
        <translation>Tocca per sincronizzare le linee</translation>
    </message>
</context>
</TS>
