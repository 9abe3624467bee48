<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>QObject</name>
    <message>
        <source>Jan</source>
        <translation>ene</translation>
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
        <translation>abr</translation>
    </message>
    <message>
        <source>May</source>
        <translation>may</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>jun</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>jul</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>ago</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>sep</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>oct</translation>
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
        <translation>mié</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>jue</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>vie</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sáb</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>dom</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
</context>
<context>
    <name>PhoneSetting</name>
    <message>
        <source>Ringtones and Alerts</source>
        <translation>Tonos y alertas</translation>
    </message>
    <message>
        <source>Customize the ringer tunes and alert notifications</source>
        <translation>Personalizar los tonos y las alertas</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>Change display settings</source>
        <translation>Cambiar los ajustes de pantalla</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Formato de hora</translation>
    </message>
    <message>
        <source>Change time format</source>
        <translation>Cambiar el formato de hora</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Llamada</translation>
    </message>
    <message>
        <source>Manage automatic answer of the call </source>
        <translation>Gestionar la respuesta automática </translation>
    </message>
    <message>
        <source>Fixed Transfer Number</source>
        <translation>Número de transferencia fijo</translation>
    </message>
    <message>
        <source>Configure the number for one touch transfer</source>
        <translation>Configurar el número de transferencia con una tecla</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Accesorios</translation>
    </message>
    <message>
        <source>Manage Headset connectivity</source>
        <translation>Gestionar la conexión de los auriculares</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Ajustes avanzados</translation>
    </message>
    <message>
        <source>Change advanced audio settings like MIC Volume etc.</source>
        <translation>Cambiar ajustes de audio avanzados como el volumen del micrófono</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Phone Settings</source>
        <translation>Ajustes del teléfono</translation>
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
        <translation>Nivel de brillo</translation>
    </message>
    <message>
        <source>Backlight Off Timer</source>
        <translation>Apagado de retroiluminación</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Inactivity Timer</source>
        <translation>Tiempo de inactividad</translation>
    </message>
    <message>
        <source>(min)</source>
        <translation>(min)</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>Invalid Backlight Off Timer</source>
        <translation>Tiempo de apagado no válido</translation>
    </message>
    <message>
        <source>Invalid Inactivity Timer value</source>
        <translation>Tiempo de inactividad no válido</translation>
    </message>
</context>
<context>
    <name>callAnswerType</name>
    <message>
        <source>Auto Answer</source>
        <translation>Respuesta automática</translation>
    </message>
    <message>
        <source>Auto Answer Timer</source>
        <translation>Retardo de respuesta</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Play waiting beeps - Internal calls</source>
        <translation>Pitidos de espera - llamadas internas</translation>
    </message>
    <message>
        <source>Play waiting beeps - External calls</source>
        <translation>Pitidos de espera - llamadas externas</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Llamada</translation>
    </message>
    <message>
        <source>Invalid Timer</source>
        <translation>Tiempo no válido</translation>
    </message>
</context>
<context>
    <name>accessories</name>
    <message>
        <source>Use Headset</source>
        <translation>Usar auriculares</translation>
    </message>
    <message>
        <source>Use 24-hour format</source>
        <translation>Formato de 24 horas</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Accesorios</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Formato de hora</translation>
    </message>
</context>
<context>
    <name>Advance</name>
    <message>
        <source>Speaker MIC Volume</source>
        <translation>Micrófono del altavoz</translation>
    </message>
    <message>
        <source>Headset MIC Volume</source>
        <translation>Micrófono de auriculares</translation>
    </message>
    <message>
        <source>Handset MIC Volume</source>
        <translation>Micrófono del auricular</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Ajustes avanzados</translation>
    </message>
</context>
<context>
    <name>OneTouchXfer</name>
    <message>
        <source>Extension Number</source>
        <translation>Número de extensión</translation>
    </message>
    <message>
        <source>Fixed Transfer Number</source>
        <translation>Número de transferencia fijo</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Número de extensión no válido</translation>
    </message>
</context>
<context>
    <name>Ringer</name>
    <message>
        <source>Ringtones and Alerts</source>
        <translation>Tonos y alertas</translation>
    </message>
    <message>
        <source>Ringtones</source>
        <translation>Tonos de llamada</translation>
    </message>
    <message>
        <source>Customize the ringer tone for different calls</source>
        <translation>Personalizar el tono de cada tipo de llamada</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notificaciones</translation>
    </message>
    <message>
        <source>Customize the alert tone and notification settings</source>
        <translation>Personalizar el tono de alerta y las notificaciones</translation>
    </message>
    <message>
        <source>Play Ring/Notification on</source>
        <translation>Tono/notificación en</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Altavoz</translation>
    </message>
    <message>
        <source>Headset</source>
        <translation>Auriculares</translation>
    </message>
    <message>
        <source>Ringer Volume</source>
        <translation>Volumen del timbre</translation>
    </message>
    <message>
        <source>Notification Volume</source>
        <translation>Volumen de notificación</translation>
    </message>
    <message>
        <source>Play Ring</source>
        <translation>Sonar</translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation>Inmediatamente</translation>
    </message>
    <message>
        <source>After Delay</source>
        <translation>Con retardo</translation>
    </message>
    <message>
        <source>Ring Off</source>
        <translation>Sin tono</translation>
    </message>
    <message>
        <source>Ringer Delay Timer</source>
        <translation>Retardo del timbre</translation>
    </message>
    <message>
        <source>Ring Acknowledge Timer</source>
        <translation>Tiempo de confirmación</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Play Key Tone</source>
        <translation>Tono de teclas</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Invalid Ringer Delay Timer</source>
        <translation>Retardo del timbre no válido</translation>
    </message>
    <message>
        <source>Invalid Ring Acknowlegde Timer</source>
        <translation>Tiempo de confirmación no válido</translation>
    </message>
</context>
<context>
    <name>RingerTune</name>
    <message>
        <source>Internal calls</source>
        <translation>Llamadas internas</translation>
    </message>
    <message>
        <source>External calls</source>
        <translation>Llamadas externas</translation>
    </message>
    <message>
        <source>Priority calls</source>
        <translation>Llamadas prioritarias</translation>
    </message>
    <message>
        <source>Alarm calls</source>
        <translation>Llamadas de alarma</translation>
    </message>
    <message>
        <source>Emergency calls</source>
        <translation>Llamadas de emergencia</translation>
    </message>
    <message>
        <source>Callback and notification calls</source>
        <translation>Devoluciones y notificaciones</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Ringtones</source>
        <translation>Tonos de llamada</translation>
    </message>
    <message>
        <source>Ringtone 1</source>
        <translation>Tono 1</translation>
    </message>
    <message>
        <source>Ringtone 2</source>
        <translation>Tono 2</translation>
    </message>
    <message>
        <source>Ringtone 3</source>
        <translation>Tono 3</translation>
    </message>
    <message>
        <source>Ringtone 4</source>
        <translation>Tono 4</translation>
    </message>
    <message>
        <source>Ringtone 5</source>
        <translation>Tono 5</translation>
    </message>
    <message>
        <source>Ringtone 6</source>
        <translation>Tono 6</translation>
    </message>
    <message>
        <source>Ringtone 7</source>
        <translation>Tono 7</translation>
    </message>
    <message>
        <source>Ringtone 8</source>
        <translation>Tono 8</translation>
    </message>
    <message>
        <source>Ringtone 9</source>
        <translation>Tono 9</translation>
    </message>
    <message>
        <source>Ringtone 10</source>
        <translation>Tono 10</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Notification tone</source>
        <translation>Tono de notificación</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Play Notification tone</source>
        <translation>Reproducir tono de notificación</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notificaciones</translation>
    </message>
    <message>
        <source>Alert 1</source>
        <translation>Alerta 1</translation>
    </message>
    <message>
        <source>Alert 2</source>
        <translation>Alerta 2</translation>
    </message>
    <message>
        <source>Alert 3</source>
        <translation>Alerta 3</translation>
    </message>
    <message>
        <source>Alert 4</source>
        <translation>Alerta 4</translation>
    </message>
</context>
</TS>
