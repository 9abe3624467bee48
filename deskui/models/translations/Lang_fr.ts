<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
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
        <translation>Choisir un code de compte</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Assign account code</source>
        <translation>Attribuer un code de compte</translation>
    </message>
    <message>
        <source>No account codes</source>
        <translation>Aucun code de compte</translation>
    </message>
    <message>
        <source>Account Code cannot be blank</source>
        <translation>Le code de compte est requis</translation>
    </message>
    <message>
        <source>Invalid Account Code</source>
        <translation>Code de compte invalide</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Aucun résultat</translation>
    </message>
</context>
<context>
    <name>ActiveCallBox</name>
    <message>
        <source>Conference</source>
        <translation>Conférence</translation>
    </message>
    <message>
        <source>Alarm call</source>
        <translation>Appel d&apos;alarme</translation>
    </message>
    <message>
        <source>Paging call</source>
        <translation>Appel général</translation>
    </message>
    <message>
        <source>Reminder call</source>
        <translation>Appel de rappel</translation>
    </message>
    <message>
        <source>Trunk Reservation call</source>
        <translation>Appel de réservation de ligne</translation>
    </message>
    <message>
        <source>Message Wait Notification</source>
        <translation>Notification de message</translation>
    </message>
    <message>
        <source>Security Alarm</source>
        <translation>Alarme de sécurité</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privé</translation>
    </message>
    <message>
        <source>From </source>
        <translation>De </translation>
    </message>
    <message>
        <source>Ringing...</source>
        <translation>Sonnerie...</translation>
    </message>
    <message>
        <source>Callback call</source>
        <translation>Appel de rappel</translation>
    </message>
    <message>
        <source>Auto Redial call</source>
        <translation>Rappel automatique</translation>
    </message>
    <message>
        <source>Held call return</source>
        <translation>Retour d&apos;appel en attente</translation>
    </message>
    <message>
        <source>Chained call</source>
        <translation>Appel chaîné</translation>
    </message>
    <message>
        <source>Emergency Reporting call</source>
        <translation>Appel de signalement d&apos;urgence</translation>
    </message>
    <message>
        <source>Message Wait call</source>
        <translation>Appel de message en attente</translation>
    </message>
    <message>
        <source>Door Phone call</source>
        <translation>Appel du portier</translation>
    </message>
    <message>
        <source>Emergency Conference call</source>
        <translation>Conférence d&apos;urgence</translation>
    </message>
    <message>
        <source>Standby Alert call</source>
        <translation>Appel d&apos;alerte de veille</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Appel entrant</translation>
    </message>
    <message>
        <source>On hold</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Remote hold</source>
        <translation>Attente distante</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Occupé</translation>
    </message>
    <message>
        <source>Calling...</source>
        <translation>Appel...</translation>
    </message>
    <message>
        <source>Remote park</source>
        <translation>Parcage distant</translation>
    </message>
    <message>
        <source>In conference</source>
        <translation>En conférence</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>Wait, processing the call</source>
        <translation>Patientez, traitement de l&apos;appel</translation>
    </message>
    <message>
        <source>Request failed</source>
        <translation>Échec de la requête</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Délai de requête dépassé</translation>
    </message>
    <message>
        <source>Can&apos;t serve the request</source>
        <translation>Requête impossible</translation>
    </message>
</context>
<context>
    <name>Advance</name>
    <message>
        <source>Speaker MIC Volume</source>
        <translation>Volume micro haut-parleur</translation>
    </message>
    <message>
        <source>Headset MIC Volume</source>
        <translation>Volume micro casque</translation>
    </message>
    <message>
        <source>Handset MIC Volume</source>
        <translation>Volume micro combiné</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Réglages avancés</translation>
    </message>
</context>
<context>
    <name>AlarmAndReminder</name>
    <message>
        <source>Once only</source>
        <translation>Une seule fois</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Quotidien</translation>
    </message>
    <message>
        <source>Operator assisted</source>
        <translation>Par l&apos;opérateur</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarme</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Rappel</translation>
    </message>
    <message>
        <source>No alarms</source>
        <translation>Aucune alarme</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>Aucun rappel</translation>
    </message>
    <message>
        <source>New Alarm</source>
        <translation>Nouvelle alarme</translation>
    </message>
    <message>
        <source>New Reminder</source>
        <translation>Nouveau rappel</translation>
    </message>
</context>
<context>
    <name>BlfExtensionIntercom</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Invalid Index Number</source>
        <translation>Numéro d&apos;index invalide</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Numéro de poste invalide</translation>
    </message>
    <message>
        <source>Index Number</source>
        <translation>Numéro d&apos;index</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Can&apos;t configured. Contact not available.</source>
        <translation>Configuration impossible. Contact indisponible.</translation>
    </message>
    <message>
        <source>Already configured</source>
        <translation>Déjà configuré</translation>
    </message>
</context>
<context>
    <name>BlfExternalNumber</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Numéro externe</translation>
    </message>
    <message>
        <source>Invalid name. &lt;,&gt;,&quot; and special characters are not allowed.</source>
        <translation>Nom invalide. &lt;, &gt;, &quot; et caractères spéciaux interdits.</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numéro invalide</translation>
    </message>
</context>
<context>
    <name>BlfTrunk</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Port Type</source>
        <translation>Type de port</translation>
    </message>
    <message>
        <source>Port Number</source>
        <translation>Numéro de port</translation>
    </message>
    <message>
        <source>Channel Number</source>
        <translation>Numéro de canal</translation>
    </message>
    <message>
        <source>Call Appearance</source>
        <translation>Présentation d&apos;appel</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>Invalid Port Number</source>
        <translation>Numéro de port invalide</translation>
    </message>
    <message>
        <source>Invalid Channel Number</source>
        <translation>Numéro de canal invalide</translation>
    </message>
    <message>
        <source>Already configured</source>
        <translation>Déjà configuré</translation>
    </message>
</context>
<context>
    <name>CallEditBox</name>
    <message>
        <source>Dial...</source>
        <translation>Composer...</translation>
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
        <translation>Orbite générale</translation>
    </message>
    <message>
        <source>Orbit Number</source>
        <translation>Numéro d&apos;orbite</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Appel</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Numéro de poste</translation>
    </message>
    <message>
        <source>Page Zone</source>
        <translation>Zone d&apos;appel</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Numéro de poste invalide</translation>
    </message>
    <message>
        <source>Wrong Page Zone</source>
        <translation>Zone d&apos;appel erronée</translation>
    </message>
    <message>
        <source>Invalid Orbit Number</source>
        <translation>Numéro d&apos;orbite invalide</translation>
    </message>
    <message>
        <source>Page Zones</source>
        <translation>Zones d&apos;appel</translation>
    </message>
</context>
<context>
    <name>CallFeatureDelegate</name>
    <message>
        <source>Page Zone - </source>
        <translation>Zone d&apos;appel - </translation>
    </message>
</context>
<context>
    <name>CallFeatureOptions</name>
    <message>
        <source>Call Park</source>
        <translation>Parcage d&apos;appel</translation>
    </message>
    <message>
        <source>Personal Park</source>
        <translation>Parcage personnel</translation>
    </message>
    <message>
        <source>General Park</source>
        <translation>Parcage général</translation>
    </message>
    <message>
        <source>Call Retrieve</source>
        <translation>Reprise d&apos;appel</translation>
    </message>
    <message>
        <source>Personal Orbit</source>
        <translation>Orbite personnelle</translation>
    </message>
    <message>
        <source>General Orbit</source>
        <translation>Orbite générale</translation>
    </message>
</context>
<context>
    <name>CallForward</name>
    <message>
        <source>Forward on Voicemail</source>
        <translation>Renvoi vers messagerie</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Non configuré</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Toujours</translation>
    </message>
    <message>
        <source>When busy</source>
        <translation>Si occupé</translation>
    </message>
    <message>
        <source>When no-reply</source>
        <translation>Si pas de réponse</translation>
    </message>
    <message>
        <source>When busy or no-reply</source>
        <translation>Si occupé ou sans réponse</translation>
    </message>
    <message>
        <source>When not registered</source>
        <translation>Si non enregistré</translation>
    </message>
    <message>
        <source>Forwarded External Number will use Trunk Access Code </source>
        <translation>Le numéro externe de renvoi utilisera le code d&apos;accès ligne </translation>
    </message>
    <message>
        <source>. Tap here to change.</source>
        <translation>. Touchez ici pour modifier.</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Renvoi</translation>
    </message>
    <message>
        <source>to Voicemail</source>
        <translation>vers la messagerie</translation>
    </message>
    <message>
        <source>to </source>
        <translation>vers </translation>
    </message>
    <message>
        <source>Forward - Day Time</source>
        <translation>Renvoi - Jour</translation>
    </message>
    <message>
        <source>Forward - Working hours</source>
        <translation>Renvoi - Heures ouvrées</translation>
    </message>
    <message>
        <source>Forward - Break hours</source>
        <translation>Renvoi - Pause</translation>
    </message>
    <message>
        <source>Forward - Night/Break Time</source>
        <translation>Renvoi - Nuit/pause</translation>
    </message>
    <message>
        <source>Forward - Non-working hours</source>
        <translation>Renvoi - Heures non ouvrées</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Code d&apos;accès ligne</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numéro invalide</translation>
    </message>
</context>
<context>
    <name>CallLog</name>
    <message>
        <source>Delete All</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Code d&apos;accès ligne</translation>
    </message>
    <message>
        <source>To use another trunk</source>
        <translation>Pour utiliser une autre ligne</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Call Logs - Missed</source>
        <translation>Journal - Manqués</translation>
    </message>
    <message>
        <source>Call Logs - Received</source>
        <translation>Journal - Reçus</translation>
    </message>
    <message>
        <source>Call Logs - Dialed</source>
        <translation>Journal - Émis</translation>
    </message>
    <message>
        <source>No missed calls</source>
        <translation>Aucun appel manqué</translation>
    </message>
    <message>
        <source>No received calls</source>
        <translation>Aucun appel reçu</translation>
    </message>
    <message>
        <source>No dialed calls</source>
        <translation>Aucun appel émis</translation>
    </message>
    <message>
        <source>Number is absent. Can&apos;t make call.</source>
        <translation>Numéro absent. Appel impossible.</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Appel</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Missed Calls?</source>
        <translation>Effacer tous les appels manqués ?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Received Calls?</source>
        <translation>Effacer tous les appels reçus ?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Dialed Calls?</source>
        <translation>Effacer tous les appels émis ?</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numéro invalide</translation>
    </message>
    <message>
        <source>Invalid Trunk Access Code</source>
        <translation>Code d&apos;accès ligne invalide</translation>
    </message>
    <message>
        <source>Edit Number</source>
        <translation>Modifier le numéro</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privé</translation>
    </message>
</context>
<context>
    <name>CallPickUpScreen</name>
    <message>
        <source>Extension Number</source>
        <translation>Numéro de poste</translation>
    </message>
    <message>
        <source>No call to pickup</source>
        <translation>Aucun appel à intercepter</translation>
    </message>
    <message>
        <source>No message wait</source>
        <translation>Aucun message en attente</translation>
    </message>
    <message>
        <source>Pickup</source>
        <translation>Interception</translation>
    </message>
    <message>
        <source>Message Wait</source>
        <translation>Message en attente</translation>
    </message>
    <message>
        <source>Getting list of incoming call in your group...</source>
        <translation>Lecture des appels entrants du groupe...</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>Can&apos;t serve. Wait and try again, or restart the phone.</source>
        <translation>Impossible. Réessayez ou redémarrez le téléphone.</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Numéro de poste invalide</translation>
    </message>
</context>
<context>
    <name>CallScreen</name>
    <message>
        <source>Can&apos;t serve the request</source>
        <translation>Requête impossible</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Transfer to</source>
        <translation>Transférer à</translation>
    </message>
    <message>
        <source>Conference with</source>
        <translation>Conférence avec</translation>
    </message>
</context>
<context>
    <name>ConferenceCallView</name>
    <message>
        <source>Conference</source>
        <translation>Conférence</translation>
    </message>
    <message>
        <source>No party</source>
        <translation>Aucun participant</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privé</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
</context>
<context>
    <name>ConfirmationDialog</name>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>Contacts</name>
    <message>
        <source>Contacts</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>Aucun contact</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Select the contact</source>
        <translation>Choisir le contact</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>Add Contact</source>
        <translation>Ajouter un contact</translation>
    </message>
    <message>
        <source>Edit Contact</source>
        <translation>Modifier le contact</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Aucun résultat</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Appel</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Retirer des favoris</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>Disable Presence</source>
        <translation>Désactiver la présence</translation>
    </message>
    <message>
        <source>Enable Presence</source>
        <translation>Activer la présence</translation>
    </message>
    <message>
        <source>Can&apos;t add. Favorites is full.</source>
        <translation>Ajout impossible. Favoris complets.</translation>
    </message>
    <message>
        <source>Invalid Name</source>
        <translation>Nom invalide</translation>
    </message>
    <message>
        <source>Invalid name. &lt;,&gt;,</source>
        <translation>Nom invalide. &lt;,&gt;,</translation>
    </message>
    <message>
        <source> and special characters are not allowed.</source>
        <translation> et caractères spéciaux interdits.</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numéro invalide</translation>
    </message>
    <message>
        <source>Presence Subscription not allowed. Presence Status will not be updated.</source>
        <translation>Abonnement de présence refusé. L&apos;état ne sera pas mis à jour.</translation>
    </message>
    <message>
        <source>Request rejected. Presence Status will not be updated.</source>
        <translation>Requête rejetée. L&apos;état de présence ne sera pas mis à jour.</translation>
    </message>
    <message>
        <source>Can&apos;t enable presence. Not enough resources.</source>
        <translation>Présence impossible. Ressources insuffisantes.</translation>
    </message>
</context>
<context>
    <name>DNSSetting</name>
    <message>
        <source>DNS Server</source>
        <translation>Serveur DNS</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Primary DNS Address</source>
        <translation>DNS primaire</translation>
    </message>
    <message>
        <source>Secondary DNS Address</source>
        <translation>DNS secondaire</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Invalid Primary DNS Server Address</source>
        <translation>Adresse DNS primaire invalide</translation>
    </message>
    <message>
        <source>Invalid Secondary DNS Server Address</source>
        <translation>Adresse DNS secondaire invalide</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>Réglages DNS</translation>
    </message>
</context>
<context>
    <name>DebugLevel</name>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>User Interface</source>
        <translation>Interface utilisateur</translation>
    </message>
    <message>
        <source>UI Advance</source>
        <translation>IU avancée</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Appel</translation>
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
        <translation>Média</translation>
    </message>
    <message>
        <source>DBus</source>
        <translation>DBus</translation>
    </message>
    <message>
        <source>Debug Levels</source>
        <translation>Niveaux de débogage</translation>
    </message>
</context>
<context>
    <name>DepGrpCallFwdScreen</name>
    <message>
        <source>Department Group Number</source>
        <translation>Numéro du groupe de service</translation>
    </message>
    <message>
        <source>Select the contact</source>
        <translation>Choisir le contact</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Forward on Voicemail</source>
        <translation>Renvoi vers messagerie</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Toujours</translation>
    </message>
    <message>
        <source>When busy</source>
        <translation>Si occupé</translation>
    </message>
    <message>
        <source>When no-reply</source>
        <translation>Si pas de réponse</translation>
    </message>
    <message>
        <source>When busy or no-reply</source>
        <translation>Si occupé ou sans réponse</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>Aucun contact</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Aucun résultat</translation>
    </message>
    <message>
        <source>Can&apos;t serve your request. Wait and try again, or restart the phone.</source>
        <translation>Requête impossible. Réessayez ou redémarrez le téléphone.</translation>
    </message>
    <message>
        <source>to Voicemail</source>
        <translation>vers la messagerie</translation>
    </message>
    <message>
        <source>to </source>
        <translation>vers </translation>
    </message>
    <message>
        <source>Invalid Department Group Number</source>
        <translation>Numéro de groupe invalide</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numéro invalide</translation>
    </message>
</context>
<context>
    <name>DialInConference</name>
    <message>
        <source>Schedule Conference</source>
        <translation>Planifier une conférence</translation>
    </message>
    <message>
        <source>Cancel Conference</source>
        <translation>Annuler la conférence</translation>
    </message>
    <message>
        <source>Join Conference</source>
        <translation>Rejoindre la conférence</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Conference Number</source>
        <translation>Numéro de conférence</translation>
    </message>
    <message>
        <source>Conference Password</source>
        <translation>Mot de passe conférence</translation>
    </message>
    <message>
        <source>Dial-In Conference</source>
        <translation>Conférence par appel</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>Invalid Conference Number</source>
        <translation>Numéro de conférence invalide</translation>
    </message>
    <message>
        <source>Wrong Conference Password</source>
        <translation>Mot de passe conférence erroné</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Mot de passe erroné</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Mot de passe par défaut %1 interdit</translation>
    </message>
</context>
<context>
    <name>DisplaySetting</name>
    <message>
        <source>Brightness Level</source>
        <translation>Niveau de luminosité</translation>
    </message>
    <message>
        <source>Backlight Off Timer</source>
        <translation>Extinction du rétroéclairage</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Inactivity Timer</source>
        <translation>Délai d&apos;inactivité</translation>
    </message>
    <message>
        <source>(min)</source>
        <translation>(min)</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Invalid Backlight Off Timer</source>
        <translation>Délai d&apos;extinction du rétroéclairage invalide</translation>
    </message>
    <message>
        <source>Invalid Inactivity Timer value</source>
        <translation>Délai d&apos;inactivité invalide</translation>
    </message>
</context>
<context>
    <name>DoNotDisturbScreen</name>
    <message>
        <source>Set</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>DND Messages are not configured</source>
        <translation>Aucun message NPD configuré</translation>
    </message>
    <message>
        <source>DND for</source>
        <translation>NPD pour</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>DND Message</source>
        <translation>Message NPD</translation>
    </message>
    <message>
        <source>All Calls</source>
        <translation>Tous les appels</translation>
    </message>
    <message>
        <source>Internal Calls</source>
        <translation>Appels internes</translation>
    </message>
    <message>
        <source>External Calls</source>
        <translation>Appels externes</translation>
    </message>
    <message>
        <source>DND</source>
        <translation>NPD</translation>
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
        <translation>Niveau de verrouillage</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Lock Timer</source>
        <translation>Délai de verrouillage</translation>
    </message>
    <message>
        <source>(min)</source>
        <translation>(min)</translation>
    </message>
    <message>
        <source>No Calls</source>
        <translation>Aucun appel</translation>
    </message>
    <message>
        <source>Local Calls</source>
        <translation>Appels locaux</translation>
    </message>
    <message>
        <source>Regional Calls</source>
        <translation>Appels régionaux</translation>
    </message>
    <message>
        <source>National Calls</source>
        <translation>Appels nationaux</translation>
    </message>
    <message>
        <source>International Calls</source>
        <translation>Appels internationaux</translation>
    </message>
    <message>
        <source>All Calls</source>
        <translation>Tous les appels</translation>
    </message>
    <message>
        <source>Limited Calls 1</source>
        <translation>Appels limités 1</translation>
    </message>
    <message>
        <source>Limited Calls 2</source>
        <translation>Appels limités 2</translation>
    </message>
    <message>
        <source>Limited Calls 3</source>
        <translation>Appels limités 3</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Verrouillage dynamique</translation>
    </message>
    <message>
        <source>Invalid Lock Timer</source>
        <translation>Délai de verrouillage invalide</translation>
    </message>
</context>
<context>
    <name>FollowMe</name>
    <message>
        <source>Follow Me</source>
        <translation>Suivez-moi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Numéro de poste</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Numéro de poste invalide</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Mot de passe erroné</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Mot de passe par défaut %1 interdit</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>Keypad is locked</source>
        <translation>Clavier verrouillé</translation>
    </message>
    <message>
        <source>Updating Contacts...</source>
        <translation>Mise à jour des contacts...</translation>
    </message>
    <message>
        <source>Updating Account Codes...</source>
        <translation>Mise à jour des codes...</translation>
    </message>
    <message>
        <source>DSS Call Pickup not allowed</source>
        <translation>Interception DSS non autorisée</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Poste</translation>
    </message>
    <message>
        <source>Extension with Intercom</source>
        <translation>Poste avec interphone</translation>
    </message>
    <message>
        <source>Trunk</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Corporate Directory</source>
        <translation>Annuaire d&apos;entreprise</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Numéro externe</translation>
    </message>
    <message>
        <source>Assign Softkey</source>
        <translation>Attribuer une touche</translation>
    </message>
    <message>
        <source>BLF Subscription not allowed. BLF Status will not be updated.</source>
        <translation>Abonnement BLF refusé. L&apos;état BLF ne sera pas mis à jour.</translation>
    </message>
    <message>
        <source>Request rejected. BLF Status will not be updated.</source>
        <translation>Requête rejetée. L&apos;état BLF ne sera pas mis à jour.</translation>
    </message>
    <message>
        <source>Shorcut not available to swap</source>
        <translation>Raccourci non disponible pour l&apos;échange</translation>
    </message>
    <message>
        <source>Can&apos;t remove the shortcut.</source>
        <translation>Impossible de supprimer le raccourci.</translation>
    </message>
</context>
<context>
    <name>HotlineScreen</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Hotline on</source>
        <translation>Ligne directe vers</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Code d&apos;accès ligne</translation>
    </message>
    <message>
        <source>Hotline Timer</source>
        <translation>Délai ligne directe</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Poste</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Numéro externe</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Non configuré</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Ligne directe</translation>
    </message>
    <message>
        <source>Invalid Trunk Access Code</source>
        <translation>Code d&apos;accès ligne invalide</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numéro invalide</translation>
    </message>
    <message>
        <source>Invalid Hotline Timer</source>
        <translation>Délai ligne directe invalide</translation>
    </message>
    <message>
        <source>Invalid Timer</source>
        <translation>Délai invalide</translation>
    </message>
</context>
<context>
    <name>KeypadLockScreen</name>
    <message>
        <source>Processing...</source>
        <translation>Traitement...</translation>
    </message>
</context>
<context>
    <name>LockScreen</name>
    <message>
        <source>User Password</source>
        <translation>Mot de passe utilisateur</translation>
    </message>
    <message>
        <source>Keypad Lock</source>
        <translation>Verrouillage clavier</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Verrouillage dynamique</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Mot de passe par défaut %1 interdit</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Mot de passe erroné</translation>
    </message>
</context>
<context>
    <name>MACCloning</name>
    <message>
        <source>Use Clone MAC</source>
        <translation>Utiliser la MAC clonée</translation>
    </message>
    <message>
        <source>Clone MAC Address</source>
        <translation>Adresse MAC clonée</translation>
    </message>
    <message>
        <source>MAC Cloning</source>
        <translation>Clonage MAC</translation>
    </message>
    <message>
        <source>Invalid MAC Address</source>
        <translation>Adresse MAC invalide</translation>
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
        <translation>Ouvert</translation>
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
        <translation>Le mot de passe doit avoir 10 ou 26 chiffres hexa (0-9, A-F), ou 5 ou 13 caractères</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</source>
        <translation>Le mot de passe doit avoir 10 ou 26 chiffres hexa (0-9,A-F), ou 5 ou 13 caractères</translation>
    </message>
    <message>
        <source>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</source>
        <translation>Le mot de passe doit avoir 64 chiffres hexa (0-9, A-F), ou 8 à 63 caractères</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>SSID</source>
        <translation>SSID</translation>
    </message>
    <message>
        <source>Security Mode</source>
        <translation>Mode de sécurité</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Manually Add Network</source>
        <translation>Ajouter un réseau</translation>
    </message>
    <message>
        <source>Invalid SSID</source>
        <translation>SSID invalide</translation>
    </message>
</context>
<context>
    <name>MenuScreen</name>
    <message>
        <source>Keypad is locked</source>
        <translation>Clavier verrouillé</translation>
    </message>
    <message>
        <source>Can&apos;t start PCAP</source>
        <translation>Impossible de lancer PCAP</translation>
    </message>
    <message>
        <source>PCAP Started</source>
        <translation>PCAP démarré</translation>
    </message>
    <message>
        <source>PCAP stopped</source>
        <translation>PCAP arrêté</translation>
    </message>
    <message>
        <source>Sorry! Can&apos;t serve your request right now</source>
        <translation>Désolé ! Requête impossible pour l&apos;instant</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Messagerie vocale</translation>
    </message>
    <message>
        <source>Retrieve Message Wait</source>
        <translation>Relever les messages</translation>
    </message>
    <message>
        <source>Select option</source>
        <translation>Choisir une option</translation>
    </message>
    <message>
        <source>No new messages</source>
        <translation>Aucun nouveau message</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the contact?</source>
        <translation>Effacer ce contact ?</translation>
    </message>
    <message>
        <source>SA Mode not allowed</source>
        <translation>Mode SA non autorisé</translation>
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
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>Shortcut is full</source>
        <translation>Raccourcis complets</translation>
    </message>
</context>
<context>
    <name>NetworkSetting</name>
    <message>
        <source>Static IP Parameters</source>
        <translation>Paramètres IP statiques</translation>
    </message>
    <message>
        <source>Configure IP Address, Subnet Mask and Gateway Address</source>
        <translation>Configurer adresse IP, masque et passerelle</translation>
    </message>
    <message>
        <source>PPPoE Parameters</source>
        <translation>Paramètres PPPoE</translation>
    </message>
    <message>
        <source>Configure PPPoE User ID, Password</source>
        <translation>Configurer l&apos;identifiant et le mot de passe PPPoE</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>Réglages DNS</translation>
    </message>
    <message>
        <source>Configure DNS Server</source>
        <translation>Configurer le serveur DNS</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Réglages serveur</translation>
    </message>
    <message>
        <source>Configure Server Address and Port</source>
        <translation>Configurer l&apos;adresse et le port du serveur</translation>
    </message>
    <message>
        <source>VLAN Settings</source>
        <translation>Réglages VLAN</translation>
    </message>
    <message>
        <source>Configure VLAN ID and CoS</source>
        <translation>Configurer l&apos;ID VLAN et la CoS</translation>
    </message>
    <message>
        <source>Speed and Duplex Settings</source>
        <translation>Débit et duplex</translation>
    </message>
    <message>
        <source>Configure Link Speed and Duplex Mode</source>
        <translation>Configurer le débit et le mode duplex</translation>
    </message>
    <message>
        <source>MAC Cloning</source>
        <translation>Clonage MAC</translation>
    </message>
    <message>
        <source>Configure Clone MAC Address</source>
        <translation>Configurer l&apos;adresse MAC clonée</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>Adresse MAC</translation>
    </message>
    <message>
        <source>Connection Type</source>
        <translation>Type de connexion</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statique</translation>
    </message>
    <message>
        <source>PPPoE</source>
        <translation>PPPoE</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Réglages réseau</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>Non disponible</translation>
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
        <translation>Son de notification</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Play Notification tone</source>
        <translation>Jouer le son de notification</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Alert 1</source>
        <translation>Alerte 1</translation>
    </message>
    <message>
        <source>Alert 2</source>
        <translation>Alerte 2</translation>
    </message>
    <message>
        <source>Alert 3</source>
        <translation>Alerte 3</translation>
    </message>
    <message>
        <source>Alert 4</source>
        <translation>Alerte 4</translation>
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
        <translation>Statique</translation>
    </message>
    <message>
        <source>Static IP Parameters</source>
        <translation>Paramètres IP statiques</translation>
    </message>
    <message>
        <source>Configure IP Address, Subnet Mask and Gateway Address</source>
        <translation>Configurer adresse IP, masque et passerelle</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>Réglages DNS</translation>
    </message>
    <message>
        <source>Configure DNS Server</source>
        <translation>Configurer le serveur DNS</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Réglages serveur</translation>
    </message>
    <message>
        <source>Configure Server Address and Port</source>
        <translation>Configurer l&apos;adresse et le port du serveur</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Connection Type</source>
        <translation>Type de connexion</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Network Parameters</source>
        <translation>Paramètres réseau</translation>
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
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Set Day/Night Mode</source>
        <translation>Régler le mode jour/nuit</translation>
    </message>
    <message>
        <source>Day/Night Mode</source>
        <translation>Mode jour/nuit</translation>
    </message>
    <message>
        <source>Working Hours</source>
        <translation>Heures ouvrées</translation>
    </message>
    <message>
        <source>Non-Working Hours</source>
        <translation>Heures non ouvrées</translation>
    </message>
    <message>
        <source>Break Hours</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>As per System Time Table</source>
        <translation>Selon l&apos;horaire système</translation>
    </message>
</context>
<context>
    <name>OneTouchXfer</name>
    <message>
        <source>Extension Number</source>
        <translation>Numéro de poste</translation>
    </message>
    <message>
        <source>Fixed Transfer Number</source>
        <translation>Numéro de transfert fixe</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Numéro de poste invalide</translation>
    </message>
</context>
<context>
    <name>PPPoe</name>
    <message>
        <source>User ID</source>
        <translation>Identifiant</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Service Name</source>
        <translation>Nom du service</translation>
    </message>
    <message>
        <source>PPPoE Parameters</source>
        <translation>Paramètres PPPoE</translation>
    </message>
    <message>
        <source>Invalid User ID</source>
        <translation>Identifiant invalide</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Mot de passe erroné</translation>
    </message>
</context>
<context>
    <name>PendingCallView</name>
    <message>
        <source>Private</source>
        <translation>Privé</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Conférence</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Actif</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarme</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Rappel</translation>
    </message>
    <message>
        <source>Trunk Reservation call</source>
        <translation>Appel de réservation de ligne</translation>
    </message>
    <message>
        <source>Message Wait Notification</source>
        <translation>Notification de message</translation>
    </message>
    <message>
        <source>Security Alarm</source>
        <translation>Alarme de sécurité</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
</context>
<context>
    <name>PhoneSetting</name>
    <message>
        <source>Ringtones and Alerts</source>
        <translation>Sonneries et alertes</translation>
    </message>
    <message>
        <source>Customize the ringer tunes and alert notifications</source>
        <translation>Personnaliser les sonneries et les alertes</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Change display settings</source>
        <translation>Modifier les réglages d&apos;affichage</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Format de l&apos;heure</translation>
    </message>
    <message>
        <source>Change time format</source>
        <translation>Modifier le format de l&apos;heure</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Appel</translation>
    </message>
    <message>
        <source>Manage automatic answer of the call </source>
        <translation>Gérer la réponse automatique aux appels </translation>
    </message>
    <message>
        <source>Fixed Transfer Number</source>
        <translation>Numéro de transfert fixe</translation>
    </message>
    <message>
        <source>Configure the number for one touch transfer</source>
        <translation>Configurer le numéro du transfert en une touche</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Accessoires</translation>
    </message>
    <message>
        <source>Manage Headset connectivity</source>
        <translation>Gérer la connexion du casque</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Réglages avancés</translation>
    </message>
    <message>
        <source>Change advanced audio settings like MIC Volume etc.</source>
        <translation>Modifier les réglages audio avancés (volume du micro, etc.)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Phone Settings</source>
        <translation>Réglages du téléphone</translation>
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
        <translation>Non disponible</translation>
    </message>
    <message>
        <source>MAC Address: </source>
        <translation>Adresse MAC : </translation>
    </message>
    <message>
        <source>Current Connection: </source>
        <translation>Connexion actuelle : </translation>
    </message>
    <message>
        <source>On Ethernet</source>
        <translation>Sur Ethernet</translation>
    </message>
    <message>
        <source>Firmware Version: </source>
        <translation>Version du micrologiciel : </translation>
    </message>
    <message>
        <source>Kernel Date: </source>
        <translation>Date du noyau : </translation>
    </message>
    <message>
        <source>IP Address: </source>
        <translation>Adresse IP : </translation>
    </message>
    <message>
        <source>Subnet Mask: </source>
        <translation>Masque de sous-réseau : </translation>
    </message>
    <message>
        <source>Gateway: </source>
        <translation>Passerelle : </translation>
    </message>
    <message>
        <source>Primary DNS Address: </source>
        <translation>DNS primaire : </translation>
    </message>
    <message>
        <source>Secondary DNS Address: </source>
        <translation>DNS secondaire : </translation>
    </message>
    <message>
        <source>Server Address: </source>
        <translation>Adresse du serveur : </translation>
    </message>
    <message>
        <source>Server Port: </source>
        <translation>Port du serveur : </translation>
    </message>
    <message>
        <source>Wi-Fi Connection Status: </source>
        <translation>État de la connexion Wi-Fi : </translation>
    </message>
    <message>
        <source>Wi-Fi Signal Strength: </source>
        <translation>Puissance du signal Wi-Fi : </translation>
    </message>
    <message>
        <source>Wi-Fi MAC Address: </source>
        <translation>Adresse MAC Wi-Fi : </translation>
    </message>
    <message>
        <source>SIP ID: </source>
        <translation>ID SIP : </translation>
    </message>
    <message>
        <source>Registrar Server Address: </source>
        <translation>Serveur d&apos;enregistrement : </translation>
    </message>
    <message>
        <source>Registration Time: </source>
        <translation>Heure d&apos;enregistrement : </translation>
    </message>
    <message>
        <source>Active Server Address: </source>
        <translation>Serveur actif : </translation>
    </message>
    <message>
        <source>Phone Info</source>
        <translation>Infos téléphone</translation>
    </message>
    <message>
        <source>On Wi-Fi</source>
        <translation>Sur Wi-Fi</translation>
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
        <translation>Saisir le PIN</translation>
    </message>
    <message>
        <source>Invalid PIN</source>
        <translation>PIN invalide</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Jan</source>
        <translation>janv.</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>févr.</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>mars</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>avr.</translation>
    </message>
    <message>
        <source>May</source>
        <translation>mai</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>juin</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>juil.</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>août</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>sept.</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>oct.</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>nov.</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>déc.</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>lun.</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>mar.</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>mer.</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>jeu.</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>ven.</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sam.</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>dim.</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvert</translation>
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
        <translation>Groupe de service</translation>
    </message>
    <message>
        <source>Quick Dial</source>
        <translation>Numérotation rapide</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Boucle</translation>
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
        <translation>Groupe de lignes</translation>
    </message>
    <message>
        <source>VMS</source>
        <translation>Messagerie</translation>
    </message>
    <message>
        <source>SIP Trunk</source>
        <translation>Ligne SIP</translation>
    </message>
    <message>
        <source>SIP Extension</source>
        <translation>Poste SIP</translation>
    </message>
    <message>
        <source>Virtual Extension</source>
        <translation>Poste virtuel</translation>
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
        <translation>Mobile</translation>
    </message>
    <message>
        <source>ISDN Terminal</source>
        <translation>Terminal RNIS</translation>
    </message>
    <message>
        <source>Magneto</source>
        <translation>Magnéto</translation>
    </message>
    <message>
        <source>Door Phone</source>
        <translation>Portier</translation>
    </message>
    <message>
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>Call Logs</source>
        <translation>Journal d&apos;appels</translation>
    </message>
    <message>
        <source>Redial</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Pickup</source>
        <translation>Interception</translation>
    </message>
    <message>
        <source>Selective Pickup</source>
        <translation>Interception sélective</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Renvoi</translation>
    </message>
    <message>
        <source>Follow Me</source>
        <translation>Suivez-moi</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Verrouillage dynamique</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Ligne directe</translation>
    </message>
    <message>
        <source>Alarm &amp; Reminder</source>
        <translation>Alarme et rappel</translation>
    </message>
    <message>
        <source>DND</source>
        <translation>NPD</translation>
    </message>
    <message>
        <source>Dial-In Conference</source>
        <translation>Conférence par appel</translation>
    </message>
    <message>
        <source>Call Retrieve</source>
        <translation>Reprise d&apos;appel</translation>
    </message>
    <message>
        <source>Room Monitoring</source>
        <translation>Surveillance de pièce</translation>
    </message>
    <message>
        <source>Last Caller Recall</source>
        <translation>Rappel de l'appelant</translation>
    </message>
    <message>
        <source>Call Supervision</source>
        <translation>Supervision d&apos;appel</translation>
    </message>
    <message>
        <source>Live Call Screening</source>
        <translation>Filtrage en direct</translation>
    </message>
    <message>
        <source>Walk-In</source>
        <translation>Walk-In</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>Mot de passe utilisateur</translation>
    </message>
    <message>
        <source>Paging</source>
        <translation>Appel général</translation>
    </message>
    <message>
        <source>Meet Me Paging</source>
        <translation>Appel général Meet Me</translation>
    </message>
    <message>
        <source>Cancel All Features</source>
        <translation>Annuler les fonctions</translation>
    </message>
    <message>
        <source>Selective Port Access</source>
        <translation>Accès sélectif au port</translation>
    </message>
    <message>
        <source>Account Code</source>
        <translation>Code de compte</translation>
    </message>
    <message>
        <source>Keypad Lock</source>
        <translation>Verrouillage clavier</translation>
    </message>
    <message>
        <source>CLIR</source>
        <translation>CLIR</translation>
    </message>
    <message>
        <source>Call Cost Display</source>
        <translation>Affichage du coût</translation>
    </message>
    <message>
        <source>Message Wait</source>
        <translation>Message en attente</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Messagerie vocale</translation>
    </message>
    <message>
        <source>Extension with Intercom</source>
        <translation>Poste avec interphone</translation>
    </message>
    <message>
        <source>Callback</source>
        <translation>Rappel</translation>
    </message>
    <message>
        <source>Auto Redial</source>
        <translation>Rappel automatique</translation>
    </message>
    <message>
        <source>DND - Override</source>
        <translation>Forçage NPD</translation>
    </message>
    <message>
        <source>Interrupt Request</source>
        <translation>Demande d&apos;interruption</translation>
    </message>
    <message>
        <source>Barge-In</source>
        <translation>Intrusion</translation>
    </message>
    <message>
        <source>Raid</source>
        <translation>Raid</translation>
    </message>
    <message>
        <source>Trunk Reservation</source>
        <translation>Réservation de ligne</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Conférence</translation>
    </message>
    <message>
        <source>Add Party</source>
        <translation>Ajouter un participant</translation>
    </message>
    <message>
        <source>Include Party</source>
        <translation>Inclure un participant</translation>
    </message>
    <message>
        <source>Rejoin Conference</source>
        <translation>Revenir en conférence</translation>
    </message>
    <message>
        <source>Terminate Conference</source>
        <translation>Terminer la conférence</translation>
    </message>
    <message>
        <source>Leave Temporarily</source>
        <translation>Quitter un instant</translation>
    </message>
    <message>
        <source>Personal Park</source>
        <translation>Parcage personnel</translation>
    </message>
    <message>
        <source>General Park</source>
        <translation>Parcage général</translation>
    </message>
    <message>
        <source>Flashing on Trunk</source>
        <translation>Flash sur la ligne</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Enregistrer l&apos;appel</translation>
    </message>
    <message>
        <source>Forced Answer</source>
        <translation>Réponse forcée</translation>
    </message>
    <message>
        <source>Forced Disconnection</source>
        <translation>Déconnexion forcée</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Attente</translation>
    </message>
    <message>
        <source>Global Hold</source>
        <translation>Attente générale</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Secret</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Fin du secret</translation>
    </message>
    <message>
        <source>Chaining</source>
        <translation>Chaînage</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Transfert</translation>
    </message>
    <message>
        <source>Transfer to Voicemail</source>
        <translation>Transfert vers messagerie</translation>
    </message>
    <message>
        <source>Open a Door</source>
        <translation>Ouvrir une porte</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Acquitter</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Libérer</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Répondre</translation>
    </message>
    <message>
        <source>Unhold</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Rejeter</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Poste</translation>
    </message>
    <message>
        <source>Trunk</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Arrêter l&apos;enreg.</translation>
    </message>
    <message>
        <source>PIN Dialing</source>
        <translation>Numérotation par PIN</translation>
    </message>
    <message>
        <source>Department Call Forward</source>
        <translation>Renvoi du service</translation>
    </message>
    <message>
        <source>SA Mode</source>
        <translation>Mode SA</translation>
    </message>
    <message>
        <source>Open Tolva Door</source>
        <translation>Ouvrir la porte Tolva</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>Phone Settings</source>
        <translation>Réglages du téléphone</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Réglages réseau</translation>
    </message>
    <message>
        <source>Wi-Fi Settings</source>
        <translation>Réglages Wi-Fi</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Débogage</translation>
    </message>
    <message>
        <source>PCAP</source>
        <translation>PCAP</translation>
    </message>
    <message>
        <source>Phone Info</source>
        <translation>Infos téléphone</translation>
    </message>
    <message>
        <source>Corporate Directory</source>
        <translation>Annuaire d&apos;entreprise</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Numéro externe</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>(Poor)</source>
        <translation>(Faible)</translation>
    </message>
    <message>
        <source>(Average)</source>
        <translation>(Moyen)</translation>
    </message>
    <message>
        <source>(Good)</source>
        <translation>(Bon)</translation>
    </message>
    <message>
        <source>(Excellent)</source>
        <translation>(Excellent)</translation>
    </message>
    <message>
        <source>Wi-Fi is disabled</source>
        <translation>Wi-Fi désactivé</translation>
    </message>
    <message>
        <source>Wi-Fi adapter not found</source>
        <translation>Adaptateur Wi-Fi introuvable</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Non configuré</translation>
    </message>
    <message>
        <source>Connecting with </source>
        <translation>Connexion à </translation>
    </message>
    <message>
        <source>Not Connected - </source>
        <translation>Non connecté - </translation>
    </message>
    <message>
        <source>Disconnecting - </source>
        <translation>Déconnexion - </translation>
    </message>
    <message>
        <source>Connected with </source>
        <translation>Connecté à </translation>
    </message>
    <message>
        <source>Detecting Wi-Fi adapter...</source>
        <translation>Détection de l&apos;adaptateur Wi-Fi...</translation>
    </message>
    <message>
        <source>Can&apos;t process this request until the last one is done</source>
        <translation>Requête impossible avant la fin de la précédente</translation>
    </message>
    <message>
        <source>Can&apos;t serve the request. Wait and try again, or restart the phone</source>
        <translation>Requête impossible. Réessayez ou redémarrez le téléphone</translation>
    </message>
    <message>
        <source>Not Allowed</source>
        <translation>Non autorisé</translation>
    </message>
    <message>
        <source>Keypad is locked</source>
        <translation>Clavier verrouillé</translation>
    </message>
    <message>
        <source>Wi-Fi adapter is not connected. Connect Wi-Fi adapter first.</source>
        <translation>Adaptateur Wi-Fi absent. Branchez-le d&apos;abord.</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Traitement...</translation>
    </message>
    <message>
        <source>Applying Language...</source>
        <translation>Application de la langue...</translation>
    </message>
</context>
<context>
    <name>QwertyAlphaNumeric</name>
    <message>
        <source>Done</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QwertyPureNumeric</name>
    <message>
        <source>Done</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Ringer</name>
    <message>
        <source>Ringtones and Alerts</source>
        <translation>Sonneries et alertes</translation>
    </message>
    <message>
        <source>Ringtones</source>
        <translation>Sonneries</translation>
    </message>
    <message>
        <source>Customize the ringer tone for different calls</source>
        <translation>Personnaliser la sonnerie de chaque type d&apos;appel</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Customize the alert tone and notification settings</source>
        <translation>Personnaliser le son d&apos;alerte et les notifications</translation>
    </message>
    <message>
        <source>Play Ring/Notification on</source>
        <translation>Sonnerie/notification sur</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Haut-parleur</translation>
    </message>
    <message>
        <source>Headset</source>
        <translation>Casque</translation>
    </message>
    <message>
        <source>Ringer Volume</source>
        <translation>Volume de sonnerie</translation>
    </message>
    <message>
        <source>Notification Volume</source>
        <translation>Volume des notifications</translation>
    </message>
    <message>
        <source>Play Ring</source>
        <translation>Mode de sonnerie</translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation>Immédiatement</translation>
    </message>
    <message>
        <source>After Delay</source>
        <translation>Après un délai</translation>
    </message>
    <message>
        <source>Ring Off</source>
        <translation>Sonnerie coupée</translation>
    </message>
    <message>
        <source>Ringer Delay Timer</source>
        <translation>Délai de sonnerie</translation>
    </message>
    <message>
        <source>Ring Acknowledge Timer</source>
        <translation>Délai d&apos;acquittement</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Play Key Tone</source>
        <translation>Tonalité des touches</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Invalid Ringer Delay Timer</source>
        <translation>Délai de sonnerie invalide</translation>
    </message>
    <message>
        <source>Invalid Ring Acknowlegde Timer</source>
        <translation>Délai d&apos;acquittement invalide</translation>
    </message>
</context>
<context>
    <name>RingerTune</name>
    <message>
        <source>Internal calls</source>
        <translation>Appels internes</translation>
    </message>
    <message>
        <source>External calls</source>
        <translation>Appels externes</translation>
    </message>
    <message>
        <source>Priority calls</source>
        <translation>Appels prioritaires</translation>
    </message>
    <message>
        <source>Alarm calls</source>
        <translation>Appels d&apos;alarme</translation>
    </message>
    <message>
        <source>Emergency calls</source>
        <translation>Appels d&apos;urgence</translation>
    </message>
    <message>
        <source>Callback and notification calls</source>
        <translation>Rappels et notifications</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Ringtones</source>
        <translation>Sonneries</translation>
    </message>
    <message>
        <source>Ringtone 1</source>
        <translation>Sonnerie 1</translation>
    </message>
    <message>
        <source>Ringtone 2</source>
        <translation>Sonnerie 2</translation>
    </message>
    <message>
        <source>Ringtone 3</source>
        <translation>Sonnerie 3</translation>
    </message>
    <message>
        <source>Ringtone 4</source>
        <translation>Sonnerie 4</translation>
    </message>
    <message>
        <source>Ringtone 5</source>
        <translation>Sonnerie 5</translation>
    </message>
    <message>
        <source>Ringtone 6</source>
        <translation>Sonnerie 6</translation>
    </message>
    <message>
        <source>Ringtone 7</source>
        <translation>Sonnerie 7</translation>
    </message>
    <message>
        <source>Ringtone 8</source>
        <translation>Sonnerie 8</translation>
    </message>
    <message>
        <source>Ringtone 9</source>
        <translation>Sonnerie 9</translation>
    </message>
    <message>
        <source>Ringtone 10</source>
        <translation>Sonnerie 10</translation>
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
        <translation>Saisir le mot de passe SA</translation>
    </message>
    <message>
        <source>Set Day/Night Mode</source>
        <translation>Régler le mode jour/nuit</translation>
    </message>
    <message>
        <source>SA Password</source>
        <translation>Mot de passe SA</translation>
    </message>
    <message>
        <source>SA Commands</source>
        <translation>Commandes SA</translation>
    </message>
    <message>
        <source>Invalid SA Password</source>
        <translation>Mot de passe SA invalide</translation>
    </message>
    <message>
        <source>Password must be 4 to 12 digits long</source>
        <translation>Le mot de passe doit compter 4 à 12 chiffres</translation>
    </message>
    <message>
        <source>Can&apos;t serve your request. Wait and try again, or restart the phone.</source>
        <translation>Requête impossible. Réessayez ou redémarrez le téléphone.</translation>
    </message>
</context>
<context>
    <name>ScanNw</name>
    <message>
        <source>Password must be 10 or 26 Hex (0-9, A-F) digits, or 5 or 13 characters</source>
        <translation>Le mot de passe doit avoir 10 ou 26 chiffres hexa (0-9, A-F), ou 5 ou 13 caractères</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</source>
        <translation>Le mot de passe doit avoir 10 ou 26 chiffres hexa (0-9,A-F), ou 5 ou 13 caractères</translation>
    </message>
    <message>
        <source>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</source>
        <translation>Le mot de passe doit avoir 64 chiffres hexa (0-9, A-F), ou 8 à 63 caractères</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Relancer</translation>
    </message>
    <message>
        <source>Searching for available Wi-Fi Networks...</source>
        <translation>Recherche des réseaux Wi-Fi...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>No Wi-Fi Network found</source>
        <translation>Aucun réseau Wi-Fi trouvé</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Délai de requête dépassé</translation>
    </message>
    <message>
        <source>Scan for Networks</source>
        <translation>Rechercher des réseaux</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Rejoindre</translation>
    </message>
</context>
<context>
    <name>SelectivePortAccess</name>
    <message>
        <source>Call</source>
        <translation>Appel</translation>
    </message>
    <message>
        <source>Port Type</source>
        <translation>Type de port</translation>
    </message>
    <message>
        <source>Port Number</source>
        <translation>Numéro de port</translation>
    </message>
    <message>
        <source>Selective Port Access</source>
        <translation>Accès sélectif au port</translation>
    </message>
    <message>
        <source>Invalid Port Number</source>
        <translation>Numéro de port invalide</translation>
    </message>
</context>
<context>
    <name>ServerSetting</name>
    <message>
        <source>Primary Server Address</source>
        <translation>Adresse du serveur principal</translation>
    </message>
    <message>
        <source>Primary Server Port</source>
        <translation>Port du serveur principal</translation>
    </message>
    <message>
        <source>Secondary Server Address</source>
        <translation>Adresse du serveur secondaire</translation>
    </message>
    <message>
        <source>Secondary Server Port</source>
        <translation>Port du serveur secondaire</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Réglages serveur</translation>
    </message>
    <message>
        <source>Invalid Server Address</source>
        <translation>Adresse du serveur invalide</translation>
    </message>
    <message>
        <source>Invalid Primary Server Port</source>
        <translation>Port du serveur principal invalide</translation>
    </message>
    <message>
        <source>Invalid Secondary Server Port</source>
        <translation>Port du serveur secondaire invalide</translation>
    </message>
</context>
<context>
    <name>SpeedAndDuplexSettings</name>
    <message>
        <source>Auto Negotiation</source>
        <translation>Négociation auto</translation>
    </message>
    <message>
        <source>100 Mbps and Full Duplex</source>
        <translation>100 Mbit/s, duplex intégral</translation>
    </message>
    <message>
        <source>100 Mbps and Half Duplex</source>
        <translation>100 Mbit/s, semi-duplex</translation>
    </message>
    <message>
        <source>10 Mbps and Full Duplex</source>
        <translation>10 Mbit/s, duplex intégral</translation>
    </message>
    <message>
        <source>10 Mbps and Half Duplex</source>
        <translation>10 Mbit/s, semi-duplex</translation>
    </message>
    <message>
        <source>SpeedAndDuplexSettings</source>
        <translation>Débit et duplex</translation>
    </message>
    <message>
        <source>LAN Speed and Duplex</source>
        <translation>Débit et duplex LAN</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>PC Speed and Duplex</source>
        <translation>Débit et duplex PC</translation>
    </message>
    <message>
        <source>Speed and Duplex Settings</source>
        <translation>Débit et duplex</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Rebooting the phone...</source>
        <translation>Redémarrage du téléphone...</translation>
    </message>
    <message>
        <source>Starting DORVAN TK420...</source>
        <translation>Démarrage de DORVAN TK420...</translation>
    </message>
    <message>
        <source>Applying Network Parameters...</source>
        <translation>Application des paramètres réseau...</translation>
    </message>
    <message>
        <source>Obtaining Network Parameters...</source>
        <translation>Obtention des paramètres réseau...</translation>
    </message>
    <message>
        <source>Couldn&apos;t apply Network Parameters.Please Check Network Settings</source>
        <translation>Paramètres réseau non appliqués. Vérifiez les réglages réseau</translation>
    </message>
    <message>
        <source>Server Address not found.Tap &quot;Settings&quot; to configure.</source>
        <translation>Adresse du serveur introuvable. Touchez &quot;Réglages&quot;.</translation>
    </message>
    <message>
        <source>Detecting Wi-Fi Adapter...</source>
        <translation>Détection de l&apos;adaptateur Wi-Fi...</translation>
    </message>
    <message>
        <source>Wi-Fi Network is not configured. Tap &quot;Settings&quot; to configure.</source>
        <translation>Réseau Wi-Fi non configuré. Touchez &quot;Réglages&quot;.</translation>
    </message>
    <message>
        <source>Connecting with </source>
        <translation>Connexion à </translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</source>
        <translation>Connexion Wi-Fi impossible. Vérifiez la configuration.</translation>
    </message>
    <message>
        <source>Disconnecting - </source>
        <translation>Déconnexion - </translation>
    </message>
    <message>
        <source>Wi-Fi Network is not connected. Connect it manually from &quot;Settings&quot;.</source>
        <translation>Wi-Fi non connecté. Connectez-le depuis &quot;Réglages&quot;.</translation>
    </message>
    <message>
        <source>Configuring from </source>
        <translation>Configuration depuis </translation>
    </message>
    <message>
        <source>Updating firmware...</source>
        <translation>Mise à jour du micrologiciel...</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t configure the phone</source>
        <translation>Désolé ! Configuration impossible</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t update firmware</source>
        <translation>Désolé ! Mise à jour impossible</translation>
    </message>
    <message>
        <source>Connecting to </source>
        <translation>Connexion à </translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Délai de requête dépassé</translation>
    </message>
    <message>
        <source>Request failed. Check configuration in Server.</source>
        <translation>Échec. Vérifiez la configuration du serveur.</translation>
    </message>
    <message>
        <source>Request failed. Check firmware in Server.</source>
        <translation>Échec. Vérifiez le micrologiciel du serveur.</translation>
    </message>
    <message>
        <source>Downloading firmware from </source>
        <translation>Téléchargement depuis </translation>
    </message>
    <message>
        <source>Registering with </source>
        <translation>Enregistrement auprès de </translation>
    </message>
    <message>
        <source>Registration failed. Check configuration in Server.</source>
        <translation>Échec de l&apos;enregistrement. Vérifiez le serveur.</translation>
    </message>
    <message>
        <source>Registration timed out</source>
        <translation>Délai d&apos;enregistrement dépassé</translation>
    </message>
    <message>
        <source>A network cable is unplugged</source>
        <translation>Un câble réseau est débranché</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t start the phone.Please contact Kolven Technical Support</source>
        <translation>Désolé ! Démarrage impossible. Contactez le support Kolven</translation>
    </message>
    <message>
        <source>IP Address conflicted with MAC Address </source>
        <translation>Conflit d&apos;adresse IP avec l&apos;adresse MAC </translation>
    </message>
</context>
<context>
    <name>StaticIP</name>
    <message>
        <source>IP Address</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Masque de sous-réseau</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Passerelle</translation>
    </message>
    <message>
        <source>Invalid IP Address</source>
        <translation>Adresse IP invalide</translation>
    </message>
    <message>
        <source>Invalid Subnet Mask</source>
        <translation>Masque de sous-réseau invalide</translation>
    </message>
    <message>
        <source>Invalid Gateway Address</source>
        <translation>Adresse de passerelle invalide</translation>
    </message>
    <message>
        <source>Static IP Parameters</source>
        <translation>Paramètres IP statiques</translation>
    </message>
</context>
<context>
    <name>UserPassword</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Ancien mot de passe</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Nouveau mot de passe</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>Mot de passe utilisateur</translation>
    </message>
    <message>
        <source>Wrong Old Password</source>
        <translation>Ancien mot de passe erroné</translation>
    </message>
    <message>
        <source>Wrong New Password</source>
        <translation>Nouveau mot de passe erroné</translation>
    </message>
    <message>
        <source>Old Password and New Password should not be same</source>
        <translation>L&apos;ancien et le nouveau mot de passe doivent différer</translation>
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
        <translation>ID VLAN LAN invalide</translation>
    </message>
    <message>
        <source>Invalid CoS</source>
        <translation>CoS invalide</translation>
    </message>
    <message>
        <source>Invalid PC VLAN ID</source>
        <translation>ID VLAN PC invalide</translation>
    </message>
    <message>
        <source>VLAN Settings</source>
        <translation>Réglages VLAN</translation>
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
        <translation>Numéro de poste</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Numéro de poste invalide</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Mot de passe erroné</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Mot de passe par défaut %1 interdit</translation>
    </message>
</context>
<context>
    <name>WiFiSetting</name>
    <message>
        <source>Scan for Networks</source>
        <translation>Rechercher des réseaux</translation>
    </message>
    <message>
        <source>Scan for available Wi-Fi Networks and select it</source>
        <translation>Rechercher les réseaux Wi-Fi et en choisir un</translation>
    </message>
    <message>
        <source>Manually Add Network</source>
        <translation>Ajouter un réseau</translation>
    </message>
    <message>
        <source>Configure Wi-Fi Network manually</source>
        <translation>Configurer le réseau Wi-Fi manuellement</translation>
    </message>
    <message>
        <source>Network Parameters</source>
        <translation>Paramètres réseau</translation>
    </message>
    <message>
        <source>Configure DHCP or Static IP Parameters for Wi-Fi Network</source>
        <translation>Configurer DHCP ou IP statique pour le Wi-Fi</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Wi-Fi Connectivity</source>
        <translation>Connexion Wi-Fi</translation>
    </message>
    <message>
        <source>Connection Status</source>
        <translation>État de la connexion</translation>
    </message>
    <message>
        <source>Wi-Fi Settings</source>
        <translation>Réglages Wi-Fi</translation>
    </message>
    <message>
        <source>This will unregister the phone and disconnect any call. Do you want to continue?</source>
        <translation>Le téléphone sera désenregistré et les appels coupés. Continuer ?</translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network</source>
        <translation>Connexion Wi-Fi impossible</translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</source>
        <translation>Connexion Wi-Fi impossible. Vérifiez la configuration.</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Délai de requête dépassé</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
        <translation>Utiliser le casque</translation>
    </message>
    <message>
        <source>Use 24-hour format</source>
        <translation>Format 24 heures</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Accessoires</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Format de l&apos;heure</translation>
    </message>
</context>
<context>
    <name>callAnswerType</name>
    <message>
        <source>Auto Answer</source>
        <translation>Réponse automatique</translation>
    </message>
    <message>
        <source>Auto Answer Timer</source>
        <translation>Délai de réponse automatique</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Play waiting beeps - Internal calls</source>
        <translation>Bips d&apos;attente - internes</translation>
    </message>
    <message>
        <source>Play waiting beeps - External calls</source>
        <translation>Bips d&apos;attente - externes</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Appel</translation>
    </message>
    <message>
        <source>Invalid Timer</source>
        <translation>Délai invalide</translation>
    </message>
</context>
<context>
    <name>debug</name>
    <message>
        <source>Enable Debug?</source>
        <translation>Activer le débogage ?</translation>
    </message>
    <message>
        <source>Syslog Server Address</source>
        <translation>Adresse du serveur syslog</translation>
    </message>
    <message>
        <source>Syslog Server Port</source>
        <translation>Port du serveur syslog</translation>
    </message>
    <message>
        <source>Debug Levels</source>
        <translation>Niveaux de débogage</translation>
    </message>
    <message>
        <source>Configure debug levels here</source>
        <translation>Configurer les niveaux de débogage</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Débogage</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Invalid Syslog Server Address</source>
        <translation>Adresse syslog invalide</translation>
    </message>
    <message>
        <source>Invalid Syslog Server Port</source>
        <translation>Port syslog invalide</translation>
    </message>
</context>
<context>
    <name>notifyCompDelegate</name>
    <message>
        <source>Sync Contacts</source>
        <translation>Synchroniser les contacts</translation>
    </message>
    <message>
        <source>Sync Account Codes</source>
        <translation>Synchroniser les codes</translation>
    </message>
    <message>
        <source>Sync Trunk Names</source>
        <translation>Synchroniser les lignes</translation>
    </message>
    <message>
        <source>Touch to cancel the callback</source>
        <translation>Touchez pour annuler le rappel</translation>
    </message>
    <message>
        <source>Touch to synchronize contacts</source>
        <translation>Touchez pour synchroniser les contacts</translation>
    </message>
    <message>
        <source>Touch to synchronize account codes</source>
        <translation>Touchez pour synchroniser les codes</translation>
    </message>
    <message>
        <source>Touch to synchronize trunk names</source>
        <translation>Touchez pour synchroniser les lignes</translation>
    </message>
</context>
</TS>
