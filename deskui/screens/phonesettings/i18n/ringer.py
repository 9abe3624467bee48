# Translations of the ringtones and alerts windows: context -> source -> (fr, gr, sp, pr, it).
LANGS = ("fr", "gr", "sp", "pr", "it")
RINGTONES = ("Sonneries", "Klingeltöne", "Tonos de llamada", "Toques", "Suonerie")
NOTIFICATIONS = ("Notifications", "Benachrichtigungen", "Notificaciones", "Notificações", "Notifiche")
T = {
    "Ringer": {
        "Ringtones and Alerts": ("Sonneries et alertes", "Klingeltöne und Hinweise", "Tonos y alertas", "Toques e alertas", "Suonerie e avvisi"),
        "Ringtones": RINGTONES,
        "Customize the ringer tone for different calls": ("Personnaliser la sonnerie de chaque type d'appel", "Klingelton je Anrufart anpassen", "Personalizar el tono de cada tipo de llamada", "Personalizar o toque de cada tipo de chamada", "Personalizza la suoneria per ogni tipo di chiamata"),
        "Notifications": NOTIFICATIONS,
        "Customize the alert tone and notification settings": ("Personnaliser le son d'alerte et les notifications", "Hinweiston und Benachrichtigungen anpassen", "Personalizar el tono de alerta y las notificaciones", "Personalizar o tom de alerta e as notificações", "Personalizza il tono di avviso e le notifiche"),
        "Play Ring/Notification on": ("Sonnerie/notification sur", "Klingeln/Hinweis über", "Tono/notificación en", "Toque/notificação em", "Suoneria/notifica su"),
        "Default": ("Par défaut", "Standard", "Predeterminado", "Predefinido", "Predefinito"),
        "Speaker": ("Haut-parleur", "Lautsprecher", "Altavoz", "Altifalante", "Altoparlante"),
        "Headset": ("Casque", "Headset", "Auriculares", "Auscultadores", "Cuffia"),
        "Ringer Volume": ("Volume de sonnerie", "Klingellautstärke", "Volumen del timbre", "Volume do toque", "Volume suoneria"),
        "Notification Volume": ("Volume des notifications", "Hinweislautstärke", "Volumen de notificación", "Volume das notificações", "Volume notifiche"),
        "Play Ring": ("Mode de sonnerie", "Klingeln", "Sonar", "Tocar", "Squillo"),
        "Immediately": ("Immédiatement", "Sofort", "Inmediatamente", "Imediatamente", "Subito"),
        "After Delay": ("Après un délai", "Verzögert", "Con retardo", "Com atraso", "Dopo un ritardo"),
        "Ring Off": ("Sonnerie coupée", "Aus", "Sin tono", "Sem toque", "Suoneria disattivata"),
        "Ringer Delay Timer": ("Délai de sonnerie", "Klingelverzögerung", "Retardo del timbre", "Atraso do toque", "Ritardo suoneria"),
        "Ring Acknowledge Timer": ("Délai d'acquittement", "Quittierungszeit", "Tiempo de confirmación", "Tempo de confirmação", "Tempo di conferma"),
        "(sec)": ("(s)", "(s)", "(s)", "(s)", "(s)"),
        "Play Key Tone": ("Tonalité des touches", "Tastenton", "Tono de teclas", "Som das teclas", "Tono tasti"),
        "Save": ("Enregistrer", "Speichern", "Guardar", "Guardar", "Salva"),
        "Invalid Ringer Delay Timer": ("Délai de sonnerie invalide", "Ungültige Klingelverzögerung", "Retardo del timbre no válido", "Atraso do toque inválido", "Ritardo suoneria non valido"),
        "Invalid Ring Acknowlegde Timer": ("Délai d'acquittement invalide", "Ungültige Quittierungszeit", "Tiempo de confirmación no válido", "Tempo de confirmação inválido", "Tempo di conferma non valido"),
    },
    "RingerTune": {
        "Internal calls": ("Appels internes", "Interne Anrufe", "Llamadas internas", "Chamadas internas", "Chiamate interne"),
        "External calls": ("Appels externes", "Externe Anrufe", "Llamadas externas", "Chamadas externas", "Chiamate esterne"),
        "Priority calls": ("Appels prioritaires", "Prioritätsanrufe", "Llamadas prioritarias", "Chamadas prioritárias", "Chiamate prioritarie"),
        "Alarm calls": ("Appels d'alarme", "Alarmanrufe", "Llamadas de alarma", "Chamadas de alarme", "Chiamate di allarme"),
        "Emergency calls": ("Appels d'urgence", "Notrufe", "Llamadas de emergencia", "Chamadas de emergência", "Chiamate di emergenza"),
        "Callback and notification calls": ("Rappels et notifications", "Rückrufe und Benachrichtigungen", "Devoluciones y notificaciones", "Rechamadas e notificações", "Richiamate e notifiche"),
        "Default": ("Par défaut", "Standard", "Predeterminado", "Predefinido", "Predefinito"),
        "Ringtones": RINGTONES,
    },
    "Notifications": {
        "Notification tone": ("Son de notification", "Hinweiston", "Tono de notificación", "Tom de notificação", "Tono di notifica"),
        "Default": ("Par défaut", "Standard", "Predeterminado", "Predefinido", "Predefinito"),
        "Play Notification tone": ("Jouer le son de notification", "Hinweiston abspielen", "Reproducir tono de notificación", "Tocar tom de notificação", "Riproduci tono di notifica"),
        "Notifications": NOTIFICATIONS,
    },
}
for i in range(1, 11):
    T["RingerTune"]["Ringtone %d" % i] = tuple("%s %d" % (w, i) for w in ("Sonnerie", "Klingelton", "Tono", "Toque", "Suoneria"))
for i in range(1, 5):
    T["Notifications"]["Alert %d" % i] = tuple("%s %d" % (w, i) for w in ("Alerte", "Hinweis", "Alerta", "Alerta", "Avviso"))
