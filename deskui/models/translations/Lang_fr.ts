<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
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
        <translation>Modifier les réglages d'affichage</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Format de l'heure</translation>
    </message>
    <message>
        <source>Change time format</source>
        <translation>Modifier le format de l'heure</translation>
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
        <translation>Paramètres du téléphone</translation>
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
        <translation>Délai d'inactivité</translation>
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
        <translation>Délai d'extinction du rétroéclairage invalide</translation>
    </message>
    <message>
        <source>Invalid Inactivity Timer value</source>
        <translation>Délai d'inactivité invalide</translation>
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
        <translation>Bips d'attente - appels internes</translation>
    </message>
    <message>
        <source>Play waiting beeps - External calls</source>
        <translation>Bips d'attente - appels externes</translation>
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
        <translation>Format de l'heure</translation>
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
        <translation>Personnaliser la sonnerie de chaque type d'appel</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Customize the alert tone and notification settings</source>
        <translation>Personnaliser le son d'alerte et les notifications</translation>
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
        <translation>Délai d'acquittement</translation>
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
        <translation>Délai d'acquittement invalide</translation>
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
        <translation>Appels d'alarme</translation>
    </message>
    <message>
        <source>Emergency calls</source>
        <translation>Appels d'urgence</translation>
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
</TS>
