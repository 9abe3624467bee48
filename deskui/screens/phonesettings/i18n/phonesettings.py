# Translations of the phone-settings windows: context -> source -> (fr, gr, sp, pr, it).
LANGS = ("fr", "gr", "sp", "pr", "it")
NATIVE = {
    "English": ("English",) * 5,
    "French": ("Français",) * 5,
    "German": ("Deutsch",) * 5,
    "Spanish": ("Español",) * 5,
    "portuguese": ("Português",) * 5,
    "Italian": ("Italiano",) * 5,
}
T = {
    "PhoneSetting": {
        "Ringtones and Alerts": ("Sonneries et alertes", "Klingeltöne und Hinweise", "Tonos y alertas", "Toques e alertas", "Suonerie e avvisi"),
        "Customize the ringer tunes and alert notifications": ("Personnaliser les sonneries et les alertes", "Klingeltöne und Hinweistöne anpassen", "Personalizar los tonos y las alertas", "Personalizar os toques e os alertas", "Personalizza suonerie e avvisi"),
        "Display": ("Affichage", "Anzeige", "Pantalla", "Ecrã", "Display"),
        "Change display settings": ("Modifier les réglages d'affichage", "Anzeigeeinstellungen ändern", "Cambiar los ajustes de pantalla", "Alterar as definições do ecrã", "Modifica le impostazioni del display"),
        "Time Format": ("Format de l'heure", "Zeitformat", "Formato de hora", "Formato da hora", "Formato ora"),
        "Change time format": ("Modifier le format de l'heure", "Zeitformat ändern", "Cambiar el formato de hora", "Alterar o formato da hora", "Modifica il formato dell'ora"),
        "Call": ("Appel", "Anruf", "Llamada", "Chamada", "Chiamata"),
        "Manage automatic answer of the call ": ("Gérer la réponse automatique aux appels ", "Automatische Anrufannahme verwalten ", "Gestionar la respuesta automática ", "Gerir o atendimento automático ", "Gestisci la risposta automatica "),
        "Fixed Transfer Number": ("Numéro de transfert fixe", "Feste Weiterleitungsnummer", "Número de transferencia fijo", "Número de transferência fixo", "Numero di trasferimento fisso"),
        "Configure the number for one touch transfer": ("Configurer le numéro du transfert en une touche", "Nummer für Weiterleitung per Tastendruck einstellen", "Configurar el número de transferencia con una tecla", "Configurar o número da transferência com um toque", "Configura il numero del trasferimento a un tasto"),
        "Accessories": ("Accessoires", "Zubehör", "Accesorios", "Acessórios", "Accessori"),
        "Manage Headset connectivity": ("Gérer la connexion du casque", "Headset-Verbindung verwalten", "Gestionar la conexión de los auriculares", "Gerir a ligação dos auscultadores", "Gestisci il collegamento della cuffia"),
        "Language": ("Langue", "Sprache", "Idioma", "Idioma", "Lingua"),
        "Default": ("Par défaut", "Standard", "Predeterminado", "Predefinido", "Predefinito"),
        "Advanced Settings": ("Réglages avancés", "Erweiterte Einstellungen", "Ajustes avanzados", "Definições avançadas", "Impostazioni avanzate"),
        "Change advanced audio settings like MIC Volume etc.": ("Modifier les réglages audio avancés (volume du micro, etc.)", "Erweiterte Audioeinstellungen wie Mikrofonlautstärke ändern", "Cambiar ajustes de audio avanzados como el volumen del micrófono", "Alterar definições de áudio avançadas como o volume do microfone", "Modifica le impostazioni audio avanzate come il volume del microfono"),
        "Save": ("Enregistrer", "Speichern", "Guardar", "Guardar", "Salva"),
        "Phone Settings": ("Paramètres du téléphone", "Telefoneinstellungen", "Ajustes del teléfono", "Definições do telefone", "Impostazioni telefono"),
    },
    "DisplaySetting": {
        "Brightness Level": ("Niveau de luminosité", "Helligkeitsstufe", "Nivel de brillo", "Nível de brilho", "Livello di luminosità"),
        "Backlight Off Timer": ("Extinction du rétroéclairage", "Beleuchtung aus nach", "Apagado de retroiluminación", "Desligar retroiluminação", "Spegnimento retroilluminazione"),
        "(sec)": ("(s)", "(s)", "(s)", "(s)", "(s)"),
        "Inactivity Timer": ("Délai d'inactivité", "Inaktivitätszeit", "Tiempo de inactividad", "Tempo de inatividade", "Timer di inattività"),
        "(min)": ("(min)", "(Min.)", "(min)", "(min)", "(min)"),
        "Display": ("Affichage", "Anzeige", "Pantalla", "Ecrã", "Display"),
        "Invalid Backlight Off Timer": ("Délai d'extinction du rétroéclairage invalide", "Ungültige Zeit für Beleuchtung aus", "Tiempo de apagado no válido", "Tempo de desligar inválido", "Timer di spegnimento non valido"),
        "Invalid Inactivity Timer value": ("Délai d'inactivité invalide", "Ungültige Inaktivitätszeit", "Tiempo de inactividad no válido", "Tempo de inatividade inválido", "Timer di inattività non valido"),
    },
    "callAnswerType": {
        "Auto Answer": ("Réponse automatique", "Automatische Annahme", "Respuesta automática", "Atendimento automático", "Risposta automatica"),
        "Auto Answer Timer": ("Délai de réponse automatique", "Annahmeverzögerung", "Retardo de respuesta", "Atraso do atendimento", "Ritardo risposta"),
        "(sec)": ("(s)", "(s)", "(s)", "(s)", "(s)"),
        "Play waiting beeps - Internal calls": ("Bips d'attente - appels internes", "Wartetöne - interne Anrufe", "Pitidos de espera - llamadas internas", "Bipes de espera - chamadas internas", "Toni di attesa - chiamate interne"),
        "Play waiting beeps - External calls": ("Bips d'attente - appels externes", "Wartetöne - externe Anrufe", "Pitidos de espera - llamadas externas", "Bipes de espera - chamadas externas", "Toni di attesa - chiamate esterne"),
        "Call": ("Appel", "Anruf", "Llamada", "Chamada", "Chiamata"),
        "Invalid Timer": ("Délai invalide", "Ungültige Zeit", "Tiempo no válido", "Tempo inválido", "Timer non valido"),
    },
    "accessories": {
        "Use Headset": ("Utiliser le casque", "Headset verwenden", "Usar auriculares", "Usar auscultadores", "Usa cuffia"),
        "Use 24-hour format": ("Format 24 heures", "24-Stunden-Format", "Formato de 24 horas", "Formato de 24 horas", "Formato 24 ore"),
        "Accessories": ("Accessoires", "Zubehör", "Accesorios", "Acessórios", "Accessori"),
        "Time Format": ("Format de l'heure", "Zeitformat", "Formato de hora", "Formato da hora", "Formato ora"),
    },
    "Advance": {
        "Speaker MIC Volume": ("Volume micro haut-parleur", "Mikrofon Lautsprecher", "Micrófono del altavoz", "Microfone do altifalante", "Microfono vivavoce"),
        "Headset MIC Volume": ("Volume micro casque", "Mikrofon Headset", "Micrófono de auriculares", "Microfone dos auscultadores", "Microfono cuffia"),
        "Handset MIC Volume": ("Volume micro combiné", "Mikrofon Hörer", "Micrófono del auricular", "Microfone do auscultador", "Microfono ricevitore"),
        "Advanced Settings": ("Réglages avancés", "Erweiterte Einstellungen", "Ajustes avanzados", "Definições avançadas", "Impostazioni avanzate"),
    },
    "OneTouchXfer": {
        "Extension Number": ("Numéro de poste", "Nebenstellennummer", "Número de extensión", "Número de extensão", "Numero interno"),
        "Fixed Transfer Number": ("Numéro de transfert fixe", "Feste Weiterleitungsnummer", "Número de transferencia fijo", "Número de transferência fixo", "Numero di trasferimento fisso"),
        "Invalid Extension Number": ("Numéro de poste invalide", "Ungültige Nebenstellennummer", "Número de extensión no válido", "Número de extensão inválido", "Numero interno non valido"),
    },
}
T["PhoneSetting"].update(NATIVE)
