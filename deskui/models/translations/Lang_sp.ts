<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>AccountCodeScreen</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Select Account Code</source>
        <translation>Elegir código de cuenta</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Assign account code</source>
        <translation>Asignar código de cuenta</translation>
    </message>
    <message>
        <source>No account codes</source>
        <translation>Sin códigos de cuenta</translation>
    </message>
    <message>
        <source>Account Code cannot be blank</source>
        <translation>El código de cuenta no puede estar vacío</translation>
    </message>
    <message>
        <source>Invalid Account Code</source>
        <translation>Código de cuenta no válido</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Sin resultados</translation>
    </message>
</context>
<context>
    <name>ActiveCallBox</name>
    <message>
        <source>Conference</source>
        <translation>Conferencia</translation>
    </message>
    <message>
        <source>Alarm call</source>
        <translation>Llamada de alarma</translation>
    </message>
    <message>
        <source>Paging call</source>
        <translation>Llamada de megafonía</translation>
    </message>
    <message>
        <source>Reminder call</source>
        <translation>Llamada recordatorio</translation>
    </message>
    <message>
        <source>Trunk Reservation call</source>
        <translation>Llamada de reserva de troncal</translation>
    </message>
    <message>
        <source>Message Wait Notification</source>
        <translation>Aviso de mensaje en espera</translation>
    </message>
    <message>
        <source>Security Alarm</source>
        <translation>Alarma de seguridad</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privado</translation>
    </message>
    <message>
        <source>From </source>
        <translation>De </translation>
    </message>
    <message>
        <source>Ringing...</source>
        <translation>Sonando...</translation>
    </message>
    <message>
        <source>Callback call</source>
        <translation>Llamada de devolución</translation>
    </message>
    <message>
        <source>Auto Redial call</source>
        <translation>Rellamada automática</translation>
    </message>
    <message>
        <source>Held call return</source>
        <translation>Retorno de llamada retenida</translation>
    </message>
    <message>
        <source>Chained call</source>
        <translation>Llamada encadenada</translation>
    </message>
    <message>
        <source>Emergency Reporting call</source>
        <translation>Llamada de aviso de emergencia</translation>
    </message>
    <message>
        <source>Message Wait call</source>
        <translation>Llamada de mensaje en espera</translation>
    </message>
    <message>
        <source>Door Phone call</source>
        <translation>Llamada del portero</translation>
    </message>
    <message>
        <source>Emergency Conference call</source>
        <translation>Conferencia de emergencia</translation>
    </message>
    <message>
        <source>Standby Alert call</source>
        <translation>Llamada de alerta en espera</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Llamada entrante</translation>
    </message>
    <message>
        <source>On hold</source>
        <translation>En espera</translation>
    </message>
    <message>
        <source>Remote hold</source>
        <translation>En espera remota</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Ocupado</translation>
    </message>
    <message>
        <source>Calling...</source>
        <translation>Llamando...</translation>
    </message>
    <message>
        <source>Remote park</source>
        <translation>Aparcada remota</translation>
    </message>
    <message>
        <source>In conference</source>
        <translation>En conferencia</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>Wait, processing the call</source>
        <translation>Espere, procesando la llamada</translation>
    </message>
    <message>
        <source>Request failed</source>
        <translation>Solicitud fallida</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Solicitud caducada</translation>
    </message>
    <message>
        <source>Can&apos;t serve the request</source>
        <translation>No se puede atender</translation>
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
        <translation>Micrófono del microteléfono</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Ajustes avanzados</translation>
    </message>
</context>
<context>
    <name>AlarmAndReminder</name>
    <message>
        <source>Once only</source>
        <translation>Una vez</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Diario</translation>
    </message>
    <message>
        <source>Operator assisted</source>
        <translation>Por operador</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarma</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Recordatorio</translation>
    </message>
    <message>
        <source>No alarms</source>
        <translation>Sin alarmas</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>Sin recordatorios</translation>
    </message>
    <message>
        <source>New Alarm</source>
        <translation>Nueva alarma</translation>
    </message>
    <message>
        <source>New Reminder</source>
        <translation>Nuevo recordatorio</translation>
    </message>
</context>
<context>
    <name>BlfExtensionIntercom</name>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Invalid Index Number</source>
        <translation>Número de índice no válido</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Número de extensión no válido</translation>
    </message>
    <message>
        <source>Index Number</source>
        <translation>Número de índice</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Can&apos;t configured. Contact not available.</source>
        <translation>No se puede configurar. Contacto no disponible.</translation>
    </message>
    <message>
        <source>Already configured</source>
        <translation>Ya configurado</translation>
    </message>
</context>
<context>
    <name>BlfExternalNumber</name>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Número externo</translation>
    </message>
    <message>
        <source>Invalid name. &lt;,&gt;,&quot; and special characters are not allowed.</source>
        <translation>Nombre no válido. No se permiten &lt;, &gt;, &quot; ni caracteres especiales.</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número no válido</translation>
    </message>
</context>
<context>
    <name>BlfTrunk</name>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Port Type</source>
        <translation>Tipo de puerto</translation>
    </message>
    <message>
        <source>Port Number</source>
        <translation>Número de puerto</translation>
    </message>
    <message>
        <source>Channel Number</source>
        <translation>Número de canal</translation>
    </message>
    <message>
        <source>Call Appearance</source>
        <translation>Presentación de llamada</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Invalid Port Number</source>
        <translation>Número de puerto no válido</translation>
    </message>
    <message>
        <source>Invalid Channel Number</source>
        <translation>Número de canal no válido</translation>
    </message>
    <message>
        <source>Already configured</source>
        <translation>Ya configurado</translation>
    </message>
</context>
<context>
    <name>CallEditBox</name>
    <message>
        <source>Dial...</source>
        <translation>Marcar...</translation>
    </message>
</context>
<context>
    <name>CallFeature</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>General Orbit</source>
        <translation>Órbita general</translation>
    </message>
    <message>
        <source>Orbit Number</source>
        <translation>Número de órbita</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Llamada</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Número de extensión</translation>
    </message>
    <message>
        <source>Page Zone</source>
        <translation>Zona de megafonía</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Número de extensión no válido</translation>
    </message>
    <message>
        <source>Wrong Page Zone</source>
        <translation>Zona de megafonía errónea</translation>
    </message>
    <message>
        <source>Invalid Orbit Number</source>
        <translation>Número de órbita no válido</translation>
    </message>
    <message>
        <source>Page Zones</source>
        <translation>Zonas de megafonía</translation>
    </message>
</context>
<context>
    <name>CallFeatureDelegate</name>
    <message>
        <source>Page Zone - </source>
        <translation>Zona de megafonía - </translation>
    </message>
</context>
<context>
    <name>CallFeatureOptions</name>
    <message>
        <source>Call Park</source>
        <translation>Aparcar llamada</translation>
    </message>
    <message>
        <source>Personal Park</source>
        <translation>Aparcamiento personal</translation>
    </message>
    <message>
        <source>General Park</source>
        <translation>Aparcamiento general</translation>
    </message>
    <message>
        <source>Call Retrieve</source>
        <translation>Recuperar llamada</translation>
    </message>
    <message>
        <source>Personal Orbit</source>
        <translation>Órbita personal</translation>
    </message>
    <message>
        <source>General Orbit</source>
        <translation>Órbita general</translation>
    </message>
</context>
<context>
    <name>CallForward</name>
    <message>
        <source>Forward on Voicemail</source>
        <translation>Desvío al buzón de voz</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>No configurado</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Siempre</translation>
    </message>
    <message>
        <source>When busy</source>
        <translation>Si ocupado</translation>
    </message>
    <message>
        <source>When no-reply</source>
        <translation>Si no contesta</translation>
    </message>
    <message>
        <source>When busy or no-reply</source>
        <translation>Si ocupado o sin respuesta</translation>
    </message>
    <message>
        <source>When not registered</source>
        <translation>Si no registrado</translation>
    </message>
    <message>
        <source>Forwarded External Number will use Trunk Access Code </source>
        <translation>El número externo usará el código de acceso </translation>
    </message>
    <message>
        <source>. Tap here to change.</source>
        <translation>. Toque aquí para cambiarlo.</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Desvío</translation>
    </message>
    <message>
        <source>to Voicemail</source>
        <translation>al buzón de voz</translation>
    </message>
    <message>
        <source>to </source>
        <translation>a </translation>
    </message>
    <message>
        <source>Forward - Day Time</source>
        <translation>Desvío - Día</translation>
    </message>
    <message>
        <source>Forward - Working hours</source>
        <translation>Desvío - Horario laboral</translation>
    </message>
    <message>
        <source>Forward - Break hours</source>
        <translation>Desvío - Pausa</translation>
    </message>
    <message>
        <source>Forward - Night/Break Time</source>
        <translation>Desvío - Noche/pausa</translation>
    </message>
    <message>
        <source>Forward - Non-working hours</source>
        <translation>Desvío - Fuera de horario</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Código de acceso a troncal</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número no válido</translation>
    </message>
</context>
<context>
    <name>CallLog</name>
    <message>
        <source>Delete All</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Código de acceso a troncal</translation>
    </message>
    <message>
        <source>To use another trunk</source>
        <translation>Para usar otra troncal</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Call Logs - Missed</source>
        <translation>Registro - Perdidas</translation>
    </message>
    <message>
        <source>Call Logs - Received</source>
        <translation>Registro - Recibidas</translation>
    </message>
    <message>
        <source>Call Logs - Dialed</source>
        <translation>Registro - Realizadas</translation>
    </message>
    <message>
        <source>No missed calls</source>
        <translation>Sin llamadas perdidas</translation>
    </message>
    <message>
        <source>No received calls</source>
        <translation>Sin llamadas recibidas</translation>
    </message>
    <message>
        <source>No dialed calls</source>
        <translation>Sin llamadas realizadas</translation>
    </message>
    <message>
        <source>Number is absent. Can&apos;t make call.</source>
        <translation>Falta el número. No se puede llamar.</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Llamada</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Missed Calls?</source>
        <translation>¿Borrar todas las llamadas perdidas?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Received Calls?</source>
        <translation>¿Borrar todas las llamadas recibidas?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Dialed Calls?</source>
        <translation>¿Borrar todas las llamadas realizadas?</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número no válido</translation>
    </message>
    <message>
        <source>Invalid Trunk Access Code</source>
        <translation>Código de acceso no válido</translation>
    </message>
    <message>
        <source>Edit Number</source>
        <translation>Editar número</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privado</translation>
    </message>
</context>
<context>
    <name>CallPickUpScreen</name>
    <message>
        <source>Extension Number</source>
        <translation>Número de extensión</translation>
    </message>
    <message>
        <source>No call to pickup</source>
        <translation>No hay llamadas para capturar</translation>
    </message>
    <message>
        <source>No message wait</source>
        <translation>Sin mensajes en espera</translation>
    </message>
    <message>
        <source>Pickup</source>
        <translation>Captura</translation>
    </message>
    <message>
        <source>Message Wait</source>
        <translation>Mensaje en espera</translation>
    </message>
    <message>
        <source>Getting list of incoming call in your group...</source>
        <translation>Obteniendo llamadas entrantes del grupo...</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Fijar</translation>
    </message>
    <message>
        <source>Can&apos;t serve. Wait and try again, or restart the phone.</source>
        <translation>No se puede. Reintente o reinicie el teléfono.</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Número de extensión no válido</translation>
    </message>
</context>
<context>
    <name>CallScreen</name>
    <message>
        <source>Can&apos;t serve the request</source>
        <translation>No se puede atender</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Transfer to</source>
        <translation>Transferir a</translation>
    </message>
    <message>
        <source>Conference with</source>
        <translation>Conferencia con</translation>
    </message>
</context>
<context>
    <name>ConferenceCallView</name>
    <message>
        <source>Conference</source>
        <translation>Conferencia</translation>
    </message>
    <message>
        <source>No party</source>
        <translation>Sin participantes</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privado</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
</context>
<context>
    <name>ConfirmationDialog</name>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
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
        <translation>Contactos</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>Sin contactos</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Select the contact</source>
        <translation>Elegir el contacto</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>Add Contact</source>
        <translation>Añadir contacto</translation>
    </message>
    <message>
        <source>Edit Contact</source>
        <translation>Editar contacto</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Sin resultados</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Llamada</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Quitar de favoritos</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Añadir a favoritos</translation>
    </message>
    <message>
        <source>Disable Presence</source>
        <translation>Desactivar presencia</translation>
    </message>
    <message>
        <source>Enable Presence</source>
        <translation>Activar presencia</translation>
    </message>
    <message>
        <source>Can&apos;t add. Favorites is full.</source>
        <translation>No se puede. Favoritos llenos.</translation>
    </message>
    <message>
        <source>Invalid Name</source>
        <translation>Nombre no válido</translation>
    </message>
    <message>
        <source>Invalid name. &lt;,&gt;,</source>
        <translation>Nombre no válido. No se permiten &lt;,&gt;,</translation>
    </message>
    <message>
        <source> and special characters are not allowed.</source>
        <translation> ni caracteres especiales.</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número no válido</translation>
    </message>
    <message>
        <source>Presence Subscription not allowed. Presence Status will not be updated.</source>
        <translation>Suscripción de presencia no permitida. El estado no se actualizará.</translation>
    </message>
    <message>
        <source>Request rejected. Presence Status will not be updated.</source>
        <translation>Solicitud rechazada. El estado de presencia no se actualizará.</translation>
    </message>
    <message>
        <source>Can&apos;t enable presence. Not enough resources.</source>
        <translation>No se puede activar la presencia. Sin recursos.</translation>
    </message>
</context>
<context>
    <name>DNSSetting</name>
    <message>
        <source>DNS Server</source>
        <translation>Servidor DNS</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Primary DNS Address</source>
        <translation>DNS primario</translation>
    </message>
    <message>
        <source>Secondary DNS Address</source>
        <translation>DNS secundario</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Invalid Primary DNS Server Address</source>
        <translation>DNS primario no válido</translation>
    </message>
    <message>
        <source>Invalid Secondary DNS Server Address</source>
        <translation>DNS secundario no válido</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>Ajustes DNS</translation>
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
        <translation>Interfaz de usuario</translation>
    </message>
    <message>
        <source>UI Advance</source>
        <translation>IU avanzada</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Llamada</translation>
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
        <translation>Medios</translation>
    </message>
    <message>
        <source>DBus</source>
        <translation>DBus</translation>
    </message>
    <message>
        <source>Debug Levels</source>
        <translation>Niveles de depuración</translation>
    </message>
</context>
<context>
    <name>DepGrpCallFwdScreen</name>
    <message>
        <source>Department Group Number</source>
        <translation>Número del grupo</translation>
    </message>
    <message>
        <source>Select the contact</source>
        <translation>Elegir el contacto</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Forward on Voicemail</source>
        <translation>Desvío al buzón de voz</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Siempre</translation>
    </message>
    <message>
        <source>When busy</source>
        <translation>Si ocupado</translation>
    </message>
    <message>
        <source>When no-reply</source>
        <translation>Si no contesta</translation>
    </message>
    <message>
        <source>When busy or no-reply</source>
        <translation>Si ocupado o sin respuesta</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>Sin contactos</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Sin resultados</translation>
    </message>
    <message>
        <source>Can&apos;t serve your request. Wait and try again, or restart the phone.</source>
        <translation>No se puede. Reintente o reinicie el teléfono.</translation>
    </message>
    <message>
        <source>to Voicemail</source>
        <translation>al buzón de voz</translation>
    </message>
    <message>
        <source>to </source>
        <translation>a </translation>
    </message>
    <message>
        <source>Invalid Department Group Number</source>
        <translation>Número de grupo no válido</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número no válido</translation>
    </message>
</context>
<context>
    <name>DialInConference</name>
    <message>
        <source>Schedule Conference</source>
        <translation>Programar conferencia</translation>
    </message>
    <message>
        <source>Cancel Conference</source>
        <translation>Cancelar conferencia</translation>
    </message>
    <message>
        <source>Join Conference</source>
        <translation>Unirse a conferencia</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Conference Number</source>
        <translation>Número de conferencia</translation>
    </message>
    <message>
        <source>Conference Password</source>
        <translation>Contraseña de conferencia</translation>
    </message>
    <message>
        <source>Dial-In Conference</source>
        <translation>Conferencia por marcación</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Unirse</translation>
    </message>
    <message>
        <source>Invalid Conference Number</source>
        <translation>Número de conferencia no válido</translation>
    </message>
    <message>
        <source>Wrong Conference Password</source>
        <translation>Contraseña de conferencia errónea</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Contraseña errónea</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Contraseña predeterminada %1 no permitida</translation>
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
    <name>DoNotDisturbScreen</name>
    <message>
        <source>Set</source>
        <translation>Fijar</translation>
    </message>
    <message>
        <source>DND Messages are not configured</source>
        <translation>Mensajes de No molestar sin configurar</translation>
    </message>
    <message>
        <source>DND for</source>
        <translation>No molestar para</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>DND Message</source>
        <translation>Mensaje No molestar</translation>
    </message>
    <message>
        <source>All Calls</source>
        <translation>Todas las llamadas</translation>
    </message>
    <message>
        <source>Internal Calls</source>
        <translation>Llamadas internas</translation>
    </message>
    <message>
        <source>External Calls</source>
        <translation>Llamadas externas</translation>
    </message>
    <message>
        <source>DND</source>
        <translation>No molestar</translation>
    </message>
</context>
<context>
    <name>DynamicLockScreen</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Lock Level</source>
        <translation>Nivel de bloqueo</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Lock Timer</source>
        <translation>Tiempo de bloqueo</translation>
    </message>
    <message>
        <source>(min)</source>
        <translation>(min)</translation>
    </message>
    <message>
        <source>No Calls</source>
        <translation>Ninguna llamada</translation>
    </message>
    <message>
        <source>Local Calls</source>
        <translation>Llamadas locales</translation>
    </message>
    <message>
        <source>Regional Calls</source>
        <translation>Llamadas regionales</translation>
    </message>
    <message>
        <source>National Calls</source>
        <translation>Llamadas nacionales</translation>
    </message>
    <message>
        <source>International Calls</source>
        <translation>Llamadas internacionales</translation>
    </message>
    <message>
        <source>All Calls</source>
        <translation>Todas las llamadas</translation>
    </message>
    <message>
        <source>Limited Calls 1</source>
        <translation>Llamadas limitadas 1</translation>
    </message>
    <message>
        <source>Limited Calls 2</source>
        <translation>Llamadas limitadas 2</translation>
    </message>
    <message>
        <source>Limited Calls 3</source>
        <translation>Llamadas limitadas 3</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Bloqueo dinámico</translation>
    </message>
    <message>
        <source>Invalid Lock Timer</source>
        <translation>Tiempo de bloqueo no válido</translation>
    </message>
</context>
<context>
    <name>FollowMe</name>
    <message>
        <source>Follow Me</source>
        <translation>Sígueme</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Número de extensión</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Número de extensión no válido</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Contraseña errónea</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Contraseña predeterminada %1 no permitida</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>Keypad is locked</source>
        <translation>Teclado bloqueado</translation>
    </message>
    <message>
        <source>Updating Contacts...</source>
        <translation>Actualizando contactos...</translation>
    </message>
    <message>
        <source>Updating Account Codes...</source>
        <translation>Actualizando códigos de cuenta...</translation>
    </message>
    <message>
        <source>DSS Call Pickup not allowed</source>
        <translation>Captura DSS no permitida</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Extensión</translation>
    </message>
    <message>
        <source>Extension with Intercom</source>
        <translation>Ext. con interfono</translation>
    </message>
    <message>
        <source>Trunk</source>
        <translation>Troncal</translation>
    </message>
    <message>
        <source>Corporate Directory</source>
        <translation>Directorio corporativo</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Número externo</translation>
    </message>
    <message>
        <source>Assign Softkey</source>
        <translation>Asignar tecla</translation>
    </message>
    <message>
        <source>BLF Subscription not allowed. BLF Status will not be updated.</source>
        <translation>Suscripción BLF no permitida. El estado BLF no se actualizará.</translation>
    </message>
    <message>
        <source>Request rejected. BLF Status will not be updated.</source>
        <translation>Solicitud rechazada. El estado BLF no se actualizará.</translation>
    </message>
    <message>
        <source>Shorcut not available to swap</source>
        <translation>Acceso directo no disponible para cambiar</translation>
    </message>
    <message>
        <source>Can&apos;t remove the shortcut.</source>
        <translation>No se puede quitar el acceso directo.</translation>
    </message>
</context>
<context>
    <name>HotlineScreen</name>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Hotline on</source>
        <translation>Línea directa a</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Código de acceso a troncal</translation>
    </message>
    <message>
        <source>Hotline Timer</source>
        <translation>Tiempo de línea directa</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Extensión</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Número externo</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>No configurado</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Línea directa</translation>
    </message>
    <message>
        <source>Invalid Trunk Access Code</source>
        <translation>Código de acceso no válido</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número no válido</translation>
    </message>
    <message>
        <source>Invalid Hotline Timer</source>
        <translation>Tiempo de línea directa no válido</translation>
    </message>
    <message>
        <source>Invalid Timer</source>
        <translation>Tiempo no válido</translation>
    </message>
</context>
<context>
    <name>KeypadLockScreen</name>
    <message>
        <source>Processing...</source>
        <translation>Procesando...</translation>
    </message>
</context>
<context>
    <name>LockScreen</name>
    <message>
        <source>User Password</source>
        <translation>Contraseña de usuario</translation>
    </message>
    <message>
        <source>Keypad Lock</source>
        <translation>Bloqueo de teclado</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Bloqueo dinámico</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Contraseña predeterminada %1 no permitida</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Contraseña errónea</translation>
    </message>
</context>
<context>
    <name>MACCloning</name>
    <message>
        <source>Use Clone MAC</source>
        <translation>Usar MAC clonada</translation>
    </message>
    <message>
        <source>Clone MAC Address</source>
        <translation>Dirección MAC clonada</translation>
    </message>
    <message>
        <source>MAC Cloning</source>
        <translation>Clonación MAC</translation>
    </message>
    <message>
        <source>Invalid MAC Address</source>
        <translation>Dirección MAC no válida</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Menu</source>
        <translation>Menú</translation>
    </message>
</context>
<context>
    <name>ManuallyAddNw</name>
    <message>
        <source>Open</source>
        <translation>Abierta</translation>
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
        <translation>La contraseña debe tener 10 o 26 dígitos hex (0-9, A-F), o 5 o 13 caracteres</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</source>
        <translation>La contraseña debe tener 10 o 26 dígitos hex (0-9,A-F), o 5 o 13 caracteres</translation>
    </message>
    <message>
        <source>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</source>
        <translation>La contraseña debe tener 64 dígitos hex (0-9, A-F), o de 8 a 63 caracteres</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Unirse</translation>
    </message>
    <message>
        <source>SSID</source>
        <translation>SSID</translation>
    </message>
    <message>
        <source>Security Mode</source>
        <translation>Modo de seguridad</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Manually Add Network</source>
        <translation>Añadir red manualmente</translation>
    </message>
    <message>
        <source>Invalid SSID</source>
        <translation>SSID no válido</translation>
    </message>
</context>
<context>
    <name>MenuScreen</name>
    <message>
        <source>Keypad is locked</source>
        <translation>Teclado bloqueado</translation>
    </message>
    <message>
        <source>Can&apos;t start PCAP</source>
        <translation>No se puede iniciar PCAP</translation>
    </message>
    <message>
        <source>PCAP Started</source>
        <translation>PCAP iniciado</translation>
    </message>
    <message>
        <source>PCAP stopped</source>
        <translation>PCAP detenido</translation>
    </message>
    <message>
        <source>Sorry! Can&apos;t serve your request right now</source>
        <translation>¡Lo siento! Ahora no es posible</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Buzón de voz</translation>
    </message>
    <message>
        <source>Retrieve Message Wait</source>
        <translation>Recuperar mensaje en espera</translation>
    </message>
    <message>
        <source>Select option</source>
        <translation>Elegir opción</translation>
    </message>
    <message>
        <source>No new messages</source>
        <translation>Sin mensajes nuevos</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the contact?</source>
        <translation>¿Seguro que desea borrar el contacto?</translation>
    </message>
    <message>
        <source>SA Mode not allowed</source>
        <translation>Modo SA no permitido</translation>
    </message>
</context>
<context>
    <name>MenuView</name>
    <message>
        <source>Menu</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Mantenimiento</translation>
    </message>
    <message>
        <source>Shortcut is full</source>
        <translation>Accesos directos llenos</translation>
    </message>
</context>
<context>
    <name>NetworkSetting</name>
    <message>
        <source>Static IP Parameters</source>
        <translation>Parámetros de IP estática</translation>
    </message>
    <message>
        <source>Configure IP Address, Subnet Mask and Gateway Address</source>
        <translation>Configurar IP, máscara y puerta de enlace</translation>
    </message>
    <message>
        <source>PPPoE Parameters</source>
        <translation>Parámetros PPPoE</translation>
    </message>
    <message>
        <source>Configure PPPoE User ID, Password</source>
        <translation>Configurar usuario y contraseña PPPoE</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>Ajustes DNS</translation>
    </message>
    <message>
        <source>Configure DNS Server</source>
        <translation>Configurar el servidor DNS</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Ajustes del servidor</translation>
    </message>
    <message>
        <source>Configure Server Address and Port</source>
        <translation>Configurar dirección y puerto del servidor</translation>
    </message>
    <message>
        <source>VLAN Settings</source>
        <translation>Ajustes VLAN</translation>
    </message>
    <message>
        <source>Configure VLAN ID and CoS</source>
        <translation>Configurar ID de VLAN y CoS</translation>
    </message>
    <message>
        <source>Speed and Duplex Settings</source>
        <translation>Velocidad y dúplex</translation>
    </message>
    <message>
        <source>Configure Link Speed and Duplex Mode</source>
        <translation>Configurar velocidad y dúplex</translation>
    </message>
    <message>
        <source>MAC Cloning</source>
        <translation>Clonación MAC</translation>
    </message>
    <message>
        <source>Configure Clone MAC Address</source>
        <translation>Configurar la MAC clonada</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>Dirección MAC</translation>
    </message>
    <message>
        <source>Connection Type</source>
        <translation>Tipo de conexión</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Estática</translation>
    </message>
    <message>
        <source>PPPoE</source>
        <translation>PPPoE</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Ajustes de red</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>No disponible</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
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
        <translation>Emitir tono de notificación</translation>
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
<context>
    <name>NwParameters</name>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Estática</translation>
    </message>
    <message>
        <source>Static IP Parameters</source>
        <translation>Parámetros de IP estática</translation>
    </message>
    <message>
        <source>Configure IP Address, Subnet Mask and Gateway Address</source>
        <translation>Configurar IP, máscara y puerta de enlace</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>Ajustes DNS</translation>
    </message>
    <message>
        <source>Configure DNS Server</source>
        <translation>Configurar el servidor DNS</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Ajustes del servidor</translation>
    </message>
    <message>
        <source>Configure Server Address and Port</source>
        <translation>Configurar dirección y puerto del servidor</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Connection Type</source>
        <translation>Tipo de conexión</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Network Parameters</source>
        <translation>Parámetros de red</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>OneComboBox</name>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Set Day/Night Mode</source>
        <translation>Fijar modo día/noche</translation>
    </message>
    <message>
        <source>Day/Night Mode</source>
        <translation>Modo día/noche</translation>
    </message>
    <message>
        <source>Working Hours</source>
        <translation>Horario laboral</translation>
    </message>
    <message>
        <source>Non-Working Hours</source>
        <translation>Fuera de horario</translation>
    </message>
    <message>
        <source>Break Hours</source>
        <translation>Horario de pausa</translation>
    </message>
    <message>
        <source>As per System Time Table</source>
        <translation>Según horario del sistema</translation>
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
    <name>PPPoe</name>
    <message>
        <source>User ID</source>
        <translation>ID de usuario</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Service Name</source>
        <translation>Nombre del servicio</translation>
    </message>
    <message>
        <source>PPPoE Parameters</source>
        <translation>Parámetros PPPoE</translation>
    </message>
    <message>
        <source>Invalid User ID</source>
        <translation>ID de usuario no válido</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Contraseña errónea</translation>
    </message>
</context>
<context>
    <name>PendingCallView</name>
    <message>
        <source>Private</source>
        <translation>Privado</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Conferencia</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Activa</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarma</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Recordatorio</translation>
    </message>
    <message>
        <source>Trunk Reservation call</source>
        <translation>Llamada de reserva de troncal</translation>
    </message>
    <message>
        <source>Message Wait Notification</source>
        <translation>Aviso de mensaje en espera</translation>
    </message>
    <message>
        <source>Security Alarm</source>
        <translation>Alarma de seguridad</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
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
    <name>PhoneStatus</name>
    <message>
        <source>Not available</source>
        <translation>No disponible</translation>
    </message>
    <message>
        <source>MAC Address: </source>
        <translation>Dirección MAC: </translation>
    </message>
    <message>
        <source>Current Connection: </source>
        <translation>Conexión actual: </translation>
    </message>
    <message>
        <source>On Ethernet</source>
        <translation>Por Ethernet</translation>
    </message>
    <message>
        <source>Firmware Version: </source>
        <translation>Versión de firmware: </translation>
    </message>
    <message>
        <source>Kernel Date: </source>
        <translation>Fecha del kernel: </translation>
    </message>
    <message>
        <source>IP Address: </source>
        <translation>Dirección IP: </translation>
    </message>
    <message>
        <source>Subnet Mask: </source>
        <translation>Máscara de subred: </translation>
    </message>
    <message>
        <source>Gateway: </source>
        <translation>Puerta de enlace: </translation>
    </message>
    <message>
        <source>Primary DNS Address: </source>
        <translation>DNS primario: </translation>
    </message>
    <message>
        <source>Secondary DNS Address: </source>
        <translation>DNS secundario: </translation>
    </message>
    <message>
        <source>Server Address: </source>
        <translation>Dirección del servidor: </translation>
    </message>
    <message>
        <source>Server Port: </source>
        <translation>Puerto del servidor: </translation>
    </message>
    <message>
        <source>Wi-Fi Connection Status: </source>
        <translation>Estado de conexión Wi-Fi: </translation>
    </message>
    <message>
        <source>Wi-Fi Signal Strength: </source>
        <translation>Intensidad de señal Wi-Fi: </translation>
    </message>
    <message>
        <source>Wi-Fi MAC Address: </source>
        <translation>Dirección MAC Wi-Fi: </translation>
    </message>
    <message>
        <source>SIP ID: </source>
        <translation>ID SIP: </translation>
    </message>
    <message>
        <source>Registrar Server Address: </source>
        <translation>Servidor de registro: </translation>
    </message>
    <message>
        <source>Registration Time: </source>
        <translation>Hora de registro: </translation>
    </message>
    <message>
        <source>Active Server Address: </source>
        <translation>Servidor activo: </translation>
    </message>
    <message>
        <source>Phone Info</source>
        <translation>Info del teléfono</translation>
    </message>
    <message>
        <source>On Wi-Fi</source>
        <translation>Por Wi-Fi</translation>
    </message>
</context>
<context>
    <name>PinDialing</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message>
        <source>Enter PIN</source>
        <translation>Introducir PIN</translation>
    </message>
    <message>
        <source>Invalid PIN</source>
        <translation>PIN no válido</translation>
    </message>
</context>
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
    <message>
        <source>Open</source>
        <translation>Abierta</translation>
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
        <translation>Grupo de departamento</translation>
    </message>
    <message>
        <source>Quick Dial</source>
        <translation>Marcación rápida</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Bucle</translation>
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
        <translation>Grupo de troncales</translation>
    </message>
    <message>
        <source>VMS</source>
        <translation>Buzón</translation>
    </message>
    <message>
        <source>SIP Trunk</source>
        <translation>Troncal SIP</translation>
    </message>
    <message>
        <source>SIP Extension</source>
        <translation>Extensión SIP</translation>
    </message>
    <message>
        <source>Virtual Extension</source>
        <translation>Extensión virtual</translation>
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
        <translation>Móvil</translation>
    </message>
    <message>
        <source>ISDN Terminal</source>
        <translation>Terminal RDSI</translation>
    </message>
    <message>
        <source>Magneto</source>
        <translation>Magneto</translation>
    </message>
    <message>
        <source>Door Phone</source>
        <translation>Portero</translation>
    </message>
    <message>
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Contactos</translation>
    </message>
    <message>
        <source>Call Logs</source>
        <translation>Registro de llamadas</translation>
    </message>
    <message>
        <source>Redial</source>
        <translation>Rellamada</translation>
    </message>
    <message>
        <source>Pickup</source>
        <translation>Captura</translation>
    </message>
    <message>
        <source>Selective Pickup</source>
        <translation>Captura selectiva</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Desvío</translation>
    </message>
    <message>
        <source>Follow Me</source>
        <translation>Sígueme</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Bloqueo dinámico</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Línea directa</translation>
    </message>
    <message>
        <source>Alarm &amp; Reminder</source>
        <translation>Alarma y recordatorio</translation>
    </message>
    <message>
        <source>DND</source>
        <translation>No molestar</translation>
    </message>
    <message>
        <source>Dial-In Conference</source>
        <translation>Conferencia por marcación</translation>
    </message>
    <message>
        <source>Call Retrieve</source>
        <translation>Recuperar llamada</translation>
    </message>
    <message>
        <source>Room Monitoring</source>
        <translation>Vigilancia de sala</translation>
    </message>
    <message>
        <source>Last Caller Recall</source>
        <translation>Llamar al último</translation>
    </message>
    <message>
        <source>Call Supervision</source>
        <translation>Supervisión de llamada</translation>
    </message>
    <message>
        <source>Live Call Screening</source>
        <translation>Filtrado en directo</translation>
    </message>
    <message>
        <source>Walk-In</source>
        <translation>Walk-In</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>Contraseña de usuario</translation>
    </message>
    <message>
        <source>Paging</source>
        <translation>Megafonía</translation>
    </message>
    <message>
        <source>Meet Me Paging</source>
        <translation>Megafonía Meet Me</translation>
    </message>
    <message>
        <source>Cancel All Features</source>
        <translation>Cancelar funciones</translation>
    </message>
    <message>
        <source>Selective Port Access</source>
        <translation>Selección de puerto</translation>
    </message>
    <message>
        <source>Account Code</source>
        <translation>Código de cuenta</translation>
    </message>
    <message>
        <source>Keypad Lock</source>
        <translation>Bloqueo de teclado</translation>
    </message>
    <message>
        <source>CLIR</source>
        <translation>CLIR</translation>
    </message>
    <message>
        <source>Call Cost Display</source>
        <translation>Coste de llamada</translation>
    </message>
    <message>
        <source>Message Wait</source>
        <translation>Mensaje en espera</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Mensajes</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Buzón de voz</translation>
    </message>
    <message>
        <source>Extension with Intercom</source>
        <translation>Ext. con interfono</translation>
    </message>
    <message>
        <source>Callback</source>
        <translation>Devolver llamada</translation>
    </message>
    <message>
        <source>Auto Redial</source>
        <translation>Rellamada automática</translation>
    </message>
    <message>
        <source>DND - Override</source>
        <translation>Anular No molestar</translation>
    </message>
    <message>
        <source>Interrupt Request</source>
        <translation>Solicitud de interrupción</translation>
    </message>
    <message>
        <source>Barge-In</source>
        <translation>Intrusión</translation>
    </message>
    <message>
        <source>Raid</source>
        <translation>Raid</translation>
    </message>
    <message>
        <source>Trunk Reservation</source>
        <translation>Reserva de troncal</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Conferencia</translation>
    </message>
    <message>
        <source>Add Party</source>
        <translation>Añadir participante</translation>
    </message>
    <message>
        <source>Include Party</source>
        <translation>Incluir participante</translation>
    </message>
    <message>
        <source>Rejoin Conference</source>
        <translation>Volver a la conferencia</translation>
    </message>
    <message>
        <source>Terminate Conference</source>
        <translation>Terminar conferencia</translation>
    </message>
    <message>
        <source>Leave Temporarily</source>
        <translation>Salir un momento</translation>
    </message>
    <message>
        <source>Personal Park</source>
        <translation>Aparcamiento personal</translation>
    </message>
    <message>
        <source>General Park</source>
        <translation>Aparcamiento general</translation>
    </message>
    <message>
        <source>Flashing on Trunk</source>
        <translation>Flash en troncal</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Grabar</translation>
    </message>
    <message>
        <source>Forced Answer</source>
        <translation>Respuesta forzada</translation>
    </message>
    <message>
        <source>Forced Disconnection</source>
        <translation>Desconexión forzada</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Retener</translation>
    </message>
    <message>
        <source>Global Hold</source>
        <translation>Retención global</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silencio</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Quitar silencio</translation>
    </message>
    <message>
        <source>Chaining</source>
        <translation>Encadenar</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Transferir</translation>
    </message>
    <message>
        <source>Transfer to Voicemail</source>
        <translation>Transferir al buzón</translation>
    </message>
    <message>
        <source>Open a Door</source>
        <translation>Abrir una puerta</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Liberar</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Contestar</translation>
    </message>
    <message>
        <source>Unhold</source>
        <translation>Recuperar</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Rechazar</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Extensión</translation>
    </message>
    <message>
        <source>Trunk</source>
        <translation>Troncal</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Detener grabación</translation>
    </message>
    <message>
        <source>PIN Dialing</source>
        <translation>Marcación con PIN</translation>
    </message>
    <message>
        <source>Department Call Forward</source>
        <translation>Desvío de departamento</translation>
    </message>
    <message>
        <source>SA Mode</source>
        <translation>Modo SA</translation>
    </message>
    <message>
        <source>Open Tolva Door</source>
        <translation>Abrir puerta Tolva</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Servicio técnico</translation>
    </message>
    <message>
        <source>Phone Settings</source>
        <translation>Ajustes del teléfono</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Ajustes de red</translation>
    </message>
    <message>
        <source>Wi-Fi Settings</source>
        <translation>Ajustes Wi-Fi</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Depuración</translation>
    </message>
    <message>
        <source>PCAP</source>
        <translation>PCAP</translation>
    </message>
    <message>
        <source>Phone Info</source>
        <translation>Info del teléfono</translation>
    </message>
    <message>
        <source>Corporate Directory</source>
        <translation>Directorio corporativo</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Número externo</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Más</translation>
    </message>
    <message>
        <source>(Poor)</source>
        <translation>(Débil)</translation>
    </message>
    <message>
        <source>(Average)</source>
        <translation>(Media)</translation>
    </message>
    <message>
        <source>(Good)</source>
        <translation>(Buena)</translation>
    </message>
    <message>
        <source>(Excellent)</source>
        <translation>(Excelente)</translation>
    </message>
    <message>
        <source>Wi-Fi is disabled</source>
        <translation>Wi-Fi desactivado</translation>
    </message>
    <message>
        <source>Wi-Fi adapter not found</source>
        <translation>Adaptador Wi-Fi no encontrado</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>No configurado</translation>
    </message>
    <message>
        <source>Connecting with </source>
        <translation>Conectando con </translation>
    </message>
    <message>
        <source>Not Connected - </source>
        <translation>No conectado - </translation>
    </message>
    <message>
        <source>Disconnecting - </source>
        <translation>Desconectando - </translation>
    </message>
    <message>
        <source>Connected with </source>
        <translation>Conectado con </translation>
    </message>
    <message>
        <source>Detecting Wi-Fi adapter...</source>
        <translation>Detectando adaptador Wi-Fi...</translation>
    </message>
    <message>
        <source>Can&apos;t process this request until the last one is done</source>
        <translation>Espere a que termine la solicitud anterior</translation>
    </message>
    <message>
        <source>Can&apos;t serve the request. Wait and try again, or restart the phone</source>
        <translation>No se puede. Reintente o reinicie el teléfono</translation>
    </message>
    <message>
        <source>Not Allowed</source>
        <translation>No permitido</translation>
    </message>
    <message>
        <source>Keypad is locked</source>
        <translation>Teclado bloqueado</translation>
    </message>
    <message>
        <source>Wi-Fi adapter is not connected. Connect Wi-Fi adapter first.</source>
        <translation>Adaptador Wi-Fi no conectado. Conéctelo primero.</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Procesando...</translation>
    </message>
    <message>
        <source>Applying Language...</source>
        <translation>Aplicando idioma...</translation>
    </message>
</context>
<context>
    <name>QwertyAlphaNumeric</name>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
</context>
<context>
    <name>QwertyPureNumeric</name>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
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
    <name>SAModeScreen</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Enter SA Password</source>
        <translation>Introducir contraseña SA</translation>
    </message>
    <message>
        <source>Set Day/Night Mode</source>
        <translation>Fijar modo día/noche</translation>
    </message>
    <message>
        <source>SA Password</source>
        <translation>Contraseña SA</translation>
    </message>
    <message>
        <source>SA Commands</source>
        <translation>Comandos SA</translation>
    </message>
    <message>
        <source>Invalid SA Password</source>
        <translation>Contraseña SA no válida</translation>
    </message>
    <message>
        <source>Password must be 4 to 12 digits long</source>
        <translation>La contraseña debe tener de 4 a 12 dígitos</translation>
    </message>
    <message>
        <source>Can&apos;t serve your request. Wait and try again, or restart the phone.</source>
        <translation>No se puede. Reintente o reinicie el teléfono.</translation>
    </message>
</context>
<context>
    <name>ScanNw</name>
    <message>
        <source>Password must be 10 or 26 Hex (0-9, A-F) digits, or 5 or 13 characters</source>
        <translation>La contraseña debe tener 10 o 26 dígitos hex (0-9, A-F), o 5 o 13 caracteres</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</source>
        <translation>La contraseña debe tener 10 o 26 dígitos hex (0-9,A-F), o 5 o 13 caracteres</translation>
    </message>
    <message>
        <source>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</source>
        <translation>La contraseña debe tener 64 dígitos hex (0-9, A-F), o de 8 a 63 caracteres</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Searching for available Wi-Fi Networks...</source>
        <translation>Buscando redes Wi-Fi...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>No Wi-Fi Network found</source>
        <translation>No se encontraron redes Wi-Fi</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Solicitud caducada</translation>
    </message>
    <message>
        <source>Scan for Networks</source>
        <translation>Buscar redes</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Unirse</translation>
    </message>
</context>
<context>
    <name>SelectivePortAccess</name>
    <message>
        <source>Call</source>
        <translation>Llamada</translation>
    </message>
    <message>
        <source>Port Type</source>
        <translation>Tipo de puerto</translation>
    </message>
    <message>
        <source>Port Number</source>
        <translation>Número de puerto</translation>
    </message>
    <message>
        <source>Selective Port Access</source>
        <translation>Selección de puerto</translation>
    </message>
    <message>
        <source>Invalid Port Number</source>
        <translation>Número de puerto no válido</translation>
    </message>
</context>
<context>
    <name>ServerSetting</name>
    <message>
        <source>Primary Server Address</source>
        <translation>Dirección servidor principal</translation>
    </message>
    <message>
        <source>Primary Server Port</source>
        <translation>Puerto servidor principal</translation>
    </message>
    <message>
        <source>Secondary Server Address</source>
        <translation>Dirección servidor secundario</translation>
    </message>
    <message>
        <source>Secondary Server Port</source>
        <translation>Puerto servidor secundario</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Ajustes del servidor</translation>
    </message>
    <message>
        <source>Invalid Server Address</source>
        <translation>Dirección de servidor no válida</translation>
    </message>
    <message>
        <source>Invalid Primary Server Port</source>
        <translation>Puerto principal no válido</translation>
    </message>
    <message>
        <source>Invalid Secondary Server Port</source>
        <translation>Puerto secundario no válido</translation>
    </message>
</context>
<context>
    <name>SpeedAndDuplexSettings</name>
    <message>
        <source>Auto Negotiation</source>
        <translation>Negociación automática</translation>
    </message>
    <message>
        <source>100 Mbps and Full Duplex</source>
        <translation>100 Mbps dúplex completo</translation>
    </message>
    <message>
        <source>100 Mbps and Half Duplex</source>
        <translation>100 Mbps semidúplex</translation>
    </message>
    <message>
        <source>10 Mbps and Full Duplex</source>
        <translation>10 Mbps dúplex completo</translation>
    </message>
    <message>
        <source>10 Mbps and Half Duplex</source>
        <translation>10 Mbps semidúplex</translation>
    </message>
    <message>
        <source>SpeedAndDuplexSettings</source>
        <translation>Velocidad y dúplex</translation>
    </message>
    <message>
        <source>LAN Speed and Duplex</source>
        <translation>Velocidad y dúplex LAN</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>PC Speed and Duplex</source>
        <translation>Velocidad y dúplex PC</translation>
    </message>
    <message>
        <source>Speed and Duplex Settings</source>
        <translation>Velocidad y dúplex</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Rebooting the phone...</source>
        <translation>Reiniciando el teléfono...</translation>
    </message>
    <message>
        <source>Starting DORVAN TK420...</source>
        <translation>Iniciando DORVAN TK420...</translation>
    </message>
    <message>
        <source>Applying Network Parameters...</source>
        <translation>Aplicando parámetros de red...</translation>
    </message>
    <message>
        <source>Obtaining Network Parameters...</source>
        <translation>Obteniendo parámetros de red...</translation>
    </message>
    <message>
        <source>Couldn&apos;t apply Network Parameters.Please Check Network Settings</source>
        <translation>No se aplicaron los parámetros de red. Revise la red</translation>
    </message>
    <message>
        <source>Server Address not found.Tap &quot;Settings&quot; to configure.</source>
        <translation>Falta la dirección del servidor. Toque &quot;Ajustes&quot;.</translation>
    </message>
    <message>
        <source>Detecting Wi-Fi Adapter...</source>
        <translation>Detectando adaptador Wi-Fi...</translation>
    </message>
    <message>
        <source>Wi-Fi Network is not configured. Tap &quot;Settings&quot; to configure.</source>
        <translation>Red Wi-Fi sin configurar. Toque &quot;Ajustes&quot;.</translation>
    </message>
    <message>
        <source>Connecting with </source>
        <translation>Conectando con </translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</source>
        <translation>No se puede conectar al Wi-Fi. Revise la configuración.</translation>
    </message>
    <message>
        <source>Disconnecting - </source>
        <translation>Desconectando - </translation>
    </message>
    <message>
        <source>Wi-Fi Network is not connected. Connect it manually from &quot;Settings&quot;.</source>
        <translation>Wi-Fi no conectado. Conéctelo desde &quot;Ajustes&quot;.</translation>
    </message>
    <message>
        <source>Configuring from </source>
        <translation>Configurando desde </translation>
    </message>
    <message>
        <source>Updating firmware...</source>
        <translation>Actualizando firmware...</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t configure the phone</source>
        <translation>¡Lo siento! No se pudo configurar</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t update firmware</source>
        <translation>¡Lo siento! No se pudo actualizar</translation>
    </message>
    <message>
        <source>Connecting to </source>
        <translation>Conectando a </translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Solicitud caducada</translation>
    </message>
    <message>
        <source>Request failed. Check configuration in Server.</source>
        <translation>Error. Revise la configuración del servidor.</translation>
    </message>
    <message>
        <source>Request failed. Check firmware in Server.</source>
        <translation>Error. Revise el firmware del servidor.</translation>
    </message>
    <message>
        <source>Downloading firmware from </source>
        <translation>Descargando firmware de </translation>
    </message>
    <message>
        <source>Registering with </source>
        <translation>Registrando en </translation>
    </message>
    <message>
        <source>Registration failed. Check configuration in Server.</source>
        <translation>Error de registro. Revise el servidor.</translation>
    </message>
    <message>
        <source>Registration timed out</source>
        <translation>Tiempo de registro agotado</translation>
    </message>
    <message>
        <source>A network cable is unplugged</source>
        <translation>Hay un cable de red desconectado</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t start the phone.Please contact Kolven Technical Support</source>
        <translation>¡Lo siento! No arranca. Contacte con soporte Kolven</translation>
    </message>
    <message>
        <source>IP Address conflicted with MAC Address </source>
        <translation>Conflicto de IP con la dirección MAC </translation>
    </message>
</context>
<context>
    <name>StaticIP</name>
    <message>
        <source>IP Address</source>
        <translation>Dirección IP</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Máscara de subred</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Puerta de enlace</translation>
    </message>
    <message>
        <source>Invalid IP Address</source>
        <translation>Dirección IP no válida</translation>
    </message>
    <message>
        <source>Invalid Subnet Mask</source>
        <translation>Máscara de subred no válida</translation>
    </message>
    <message>
        <source>Invalid Gateway Address</source>
        <translation>Puerta de enlace no válida</translation>
    </message>
    <message>
        <source>Static IP Parameters</source>
        <translation>Parámetros de IP estática</translation>
    </message>
</context>
<context>
    <name>UserPassword</name>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Contraseña anterior</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Contraseña nueva</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>Contraseña de usuario</translation>
    </message>
    <message>
        <source>Wrong Old Password</source>
        <translation>Contraseña anterior errónea</translation>
    </message>
    <message>
        <source>Wrong New Password</source>
        <translation>Contraseña nueva errónea</translation>
    </message>
    <message>
        <source>Old Password and New Password should not be same</source>
        <translation>La contraseña nueva debe ser distinta</translation>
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
        <translation>ID de VLAN</translation>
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
        <translation>ID de VLAN LAN no válido</translation>
    </message>
    <message>
        <source>Invalid CoS</source>
        <translation>CoS no válido</translation>
    </message>
    <message>
        <source>Invalid PC VLAN ID</source>
        <translation>ID de VLAN PC no válido</translation>
    </message>
    <message>
        <source>VLAN Settings</source>
        <translation>Ajustes VLAN</translation>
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
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Número de extensión</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Número de extensión no válido</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Contraseña errónea</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Contraseña predeterminada %1 no permitida</translation>
    </message>
</context>
<context>
    <name>WiFiSetting</name>
    <message>
        <source>Scan for Networks</source>
        <translation>Buscar redes</translation>
    </message>
    <message>
        <source>Scan for available Wi-Fi Networks and select it</source>
        <translation>Buscar redes Wi-Fi y elegir una</translation>
    </message>
    <message>
        <source>Manually Add Network</source>
        <translation>Añadir red manualmente</translation>
    </message>
    <message>
        <source>Configure Wi-Fi Network manually</source>
        <translation>Configurar la red Wi-Fi a mano</translation>
    </message>
    <message>
        <source>Network Parameters</source>
        <translation>Parámetros de red</translation>
    </message>
    <message>
        <source>Configure DHCP or Static IP Parameters for Wi-Fi Network</source>
        <translation>Configurar DHCP o IP estática para Wi-Fi</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Wi-Fi Connectivity</source>
        <translation>Conectividad Wi-Fi</translation>
    </message>
    <message>
        <source>Connection Status</source>
        <translation>Estado de conexión</translation>
    </message>
    <message>
        <source>Wi-Fi Settings</source>
        <translation>Ajustes Wi-Fi</translation>
    </message>
    <message>
        <source>This will unregister the phone and disconnect any call. Do you want to continue?</source>
        <translation>El teléfono se dará de baja y se cortarán las llamadas. ¿Continuar?</translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network</source>
        <translation>No se puede conectar al Wi-Fi</translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</source>
        <translation>No se puede conectar al Wi-Fi. Revise la configuración.</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Solicitud caducada</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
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
        <translation>Pitidos de espera - internas</translation>
    </message>
    <message>
        <source>Play waiting beeps - External calls</source>
        <translation>Pitidos de espera - externas</translation>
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
    <name>debug</name>
    <message>
        <source>Enable Debug?</source>
        <translation>¿Activar depuración?</translation>
    </message>
    <message>
        <source>Syslog Server Address</source>
        <translation>Dirección del servidor syslog</translation>
    </message>
    <message>
        <source>Syslog Server Port</source>
        <translation>Puerto del servidor syslog</translation>
    </message>
    <message>
        <source>Debug Levels</source>
        <translation>Niveles de depuración</translation>
    </message>
    <message>
        <source>Configure debug levels here</source>
        <translation>Configurar niveles de depuración</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Depuración</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Invalid Syslog Server Address</source>
        <translation>Dirección syslog no válida</translation>
    </message>
    <message>
        <source>Invalid Syslog Server Port</source>
        <translation>Puerto syslog no válido</translation>
    </message>
</context>
<context>
    <name>notifyCompDelegate</name>
    <message>
        <source>Sync Contacts</source>
        <translation>Sincronizar contactos</translation>
    </message>
    <message>
        <source>Sync Account Codes</source>
        <translation>Sincronizar códigos</translation>
    </message>
    <message>
        <source>Sync Trunk Names</source>
        <translation>Sincronizar troncales</translation>
    </message>
    <message>
        <source>Touch to cancel the callback</source>
        <translation>Toque para cancelar la devolución</translation>
    </message>
    <message>
        <source>Touch to synchronize contacts</source>
        <translation>Toque para sincronizar contactos</translation>
    </message>
    <message>
        <source>Touch to synchronize account codes</source>
        <translation>Toque para sincronizar códigos</translation>
    </message>
    <message>
        <source>Touch to synchronize trunk names</source>
        <translation>Toque para sincronizar troncales</translation>
    </message>
</context>
</TS>
