<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT">
<context>
    <name>AccountCodeScreen</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Select Account Code</source>
        <translation>Escolher código de conta</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Pesquisar</translation>
    </message>
    <message>
        <source>Assign account code</source>
        <translation>Atribuir código de conta</translation>
    </message>
    <message>
        <source>No account codes</source>
        <translation>Sem códigos de conta</translation>
    </message>
    <message>
        <source>Account Code cannot be blank</source>
        <translation>O código de conta não pode estar vazio</translation>
    </message>
    <message>
        <source>Invalid Account Code</source>
        <translation>Código de conta inválido</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Sem resultados</translation>
    </message>
</context>
<context>
    <name>ActiveCallBox</name>
    <message>
        <source>Conference</source>
        <translation>Conferência</translation>
    </message>
    <message>
        <source>Alarm call</source>
        <translation>Chamada de alarme</translation>
    </message>
    <message>
        <source>Paging call</source>
        <translation>Chamada geral</translation>
    </message>
    <message>
        <source>Reminder call</source>
        <translation>Chamada de lembrete</translation>
    </message>
    <message>
        <source>Trunk Reservation call</source>
        <translation>Chamada de reserva de linha</translation>
    </message>
    <message>
        <source>Message Wait Notification</source>
        <translation>Aviso de mensagem em espera</translation>
    </message>
    <message>
        <source>Security Alarm</source>
        <translation>Alarme de segurança</translation>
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
        <translation>A tocar...</translation>
    </message>
    <message>
        <source>Callback call</source>
        <translation>Chamada de rechamada</translation>
    </message>
    <message>
        <source>Auto Redial call</source>
        <translation>Remarcação automática</translation>
    </message>
    <message>
        <source>Held call return</source>
        <translation>Retorno de chamada em espera</translation>
    </message>
    <message>
        <source>Chained call</source>
        <translation>Chamada encadeada</translation>
    </message>
    <message>
        <source>Emergency Reporting call</source>
        <translation>Chamada de alerta de emergência</translation>
    </message>
    <message>
        <source>Message Wait call</source>
        <translation>Chamada de mensagem em espera</translation>
    </message>
    <message>
        <source>Door Phone call</source>
        <translation>Chamada do porteiro</translation>
    </message>
    <message>
        <source>Emergency Conference call</source>
        <translation>Conferência de emergência</translation>
    </message>
    <message>
        <source>Standby Alert call</source>
        <translation>Chamada de alerta em espera</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Chamada recebida</translation>
    </message>
    <message>
        <source>On hold</source>
        <translation>Em espera</translation>
    </message>
    <message>
        <source>Remote hold</source>
        <translation>Espera remota</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Ocupado</translation>
    </message>
    <message>
        <source>Calling...</source>
        <translation>A ligar...</translation>
    </message>
    <message>
        <source>Remote park</source>
        <translation>Estacionada remota</translation>
    </message>
    <message>
        <source>In conference</source>
        <translation>Em conferência</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
    <message>
        <source>Wait, processing the call</source>
        <translation>Aguarde, a processar a chamada</translation>
    </message>
    <message>
        <source>Request failed</source>
        <translation>Pedido falhou</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Pedido expirou</translation>
    </message>
    <message>
        <source>Can&apos;t serve the request</source>
        <translation>Pedido impossível</translation>
    </message>
</context>
<context>
    <name>Advance</name>
    <message>
        <source>Speaker MIC Volume</source>
        <translation>Microfone do altifalante</translation>
    </message>
    <message>
        <source>Headset MIC Volume</source>
        <translation>Microfone do auricular</translation>
    </message>
    <message>
        <source>Handset MIC Volume</source>
        <translation>Microfone do auscultador</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Definições avançadas</translation>
    </message>
</context>
<context>
    <name>AlarmAndReminder</name>
    <message>
        <source>Once only</source>
        <translation>Só uma vez</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Diário</translation>
    </message>
    <message>
        <source>Operator assisted</source>
        <translation>Por operador</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarme</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Lembrete</translation>
    </message>
    <message>
        <source>No alarms</source>
        <translation>Sem alarmes</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>Sem lembretes</translation>
    </message>
    <message>
        <source>New Alarm</source>
        <translation>Novo alarme</translation>
    </message>
    <message>
        <source>New Reminder</source>
        <translation>Novo lembrete</translation>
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
        <translation>Número de índice inválido</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Número de extensão inválido</translation>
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
        <translation>Impossível configurar. Contacto indisponível.</translation>
    </message>
    <message>
        <source>Already configured</source>
        <translation>Já configurado</translation>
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
        <translation>Nome</translation>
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
        <translation>Nome inválido. &lt;, &gt;, &quot; e caracteres especiais não permitidos.</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número inválido</translation>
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
        <translation>Tipo de porta</translation>
    </message>
    <message>
        <source>Port Number</source>
        <translation>Número da porta</translation>
    </message>
    <message>
        <source>Channel Number</source>
        <translation>Número do canal</translation>
    </message>
    <message>
        <source>Call Appearance</source>
        <translation>Apresentação de chamada</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Invalid Port Number</source>
        <translation>Número de porta inválido</translation>
    </message>
    <message>
        <source>Invalid Channel Number</source>
        <translation>Número do canal inválido</translation>
    </message>
    <message>
        <source>Already configured</source>
        <translation>Já configurado</translation>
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
        <translation>OK</translation>
    </message>
    <message>
        <source>General Orbit</source>
        <translation>Órbita geral</translation>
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
        <translation>Chamada</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Número de extensão</translation>
    </message>
    <message>
        <source>Page Zone</source>
        <translation>Zona de chamada</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Número de extensão inválido</translation>
    </message>
    <message>
        <source>Wrong Page Zone</source>
        <translation>Zona de chamada errada</translation>
    </message>
    <message>
        <source>Invalid Orbit Number</source>
        <translation>Número de órbita inválido</translation>
    </message>
    <message>
        <source>Page Zones</source>
        <translation>Zonas de chamada</translation>
    </message>
</context>
<context>
    <name>CallFeatureDelegate</name>
    <message>
        <source>Page Zone - </source>
        <translation>Zona de chamada - </translation>
    </message>
</context>
<context>
    <name>CallFeatureOptions</name>
    <message>
        <source>Call Park</source>
        <translation>Estacionar chamada</translation>
    </message>
    <message>
        <source>Personal Park</source>
        <translation>Parque pessoal</translation>
    </message>
    <message>
        <source>General Park</source>
        <translation>Parque geral</translation>
    </message>
    <message>
        <source>Call Retrieve</source>
        <translation>Recuperar chamada</translation>
    </message>
    <message>
        <source>Personal Orbit</source>
        <translation>Órbita pessoal</translation>
    </message>
    <message>
        <source>General Orbit</source>
        <translation>Órbita geral</translation>
    </message>
</context>
<context>
    <name>CallForward</name>
    <message>
        <source>Forward on Voicemail</source>
        <translation>Desvio para correio de voz</translation>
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
        <translation>Não configurado</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Sempre</translation>
    </message>
    <message>
        <source>When busy</source>
        <translation>Se ocupado</translation>
    </message>
    <message>
        <source>When no-reply</source>
        <translation>Se sem resposta</translation>
    </message>
    <message>
        <source>When busy or no-reply</source>
        <translation>Se ocupado ou sem resposta</translation>
    </message>
    <message>
        <source>When not registered</source>
        <translation>Se não registado</translation>
    </message>
    <message>
        <source>Forwarded External Number will use Trunk Access Code </source>
        <translation>O número externo usará o código de acesso </translation>
    </message>
    <message>
        <source>. Tap here to change.</source>
        <translation>. Toque aqui para alterar.</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Desvio</translation>
    </message>
    <message>
        <source>to Voicemail</source>
        <translation>para correio de voz</translation>
    </message>
    <message>
        <source>to </source>
        <translation>para </translation>
    </message>
    <message>
        <source>Forward - Day Time</source>
        <translation>Desvio - Dia</translation>
    </message>
    <message>
        <source>Forward - Working hours</source>
        <translation>Desvio - Horário laboral</translation>
    </message>
    <message>
        <source>Forward - Break hours</source>
        <translation>Desvio - Pausa</translation>
    </message>
    <message>
        <source>Forward - Night/Break Time</source>
        <translation>Desvio - Noite/pausa</translation>
    </message>
    <message>
        <source>Forward - Non-working hours</source>
        <translation>Desvio - Fora de horas</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Código de acesso à linha</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número inválido</translation>
    </message>
</context>
<context>
    <name>CallLog</name>
    <message>
        <source>Delete All</source>
        <translation>Apagar tudo</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Código de acesso à linha</translation>
    </message>
    <message>
        <source>To use another trunk</source>
        <translation>Para usar outra linha</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Call Logs - Missed</source>
        <translation>Registo - Perdidas</translation>
    </message>
    <message>
        <source>Call Logs - Received</source>
        <translation>Registo - Recebidas</translation>
    </message>
    <message>
        <source>Call Logs - Dialed</source>
        <translation>Registo - Efetuadas</translation>
    </message>
    <message>
        <source>No missed calls</source>
        <translation>Sem chamadas perdidas</translation>
    </message>
    <message>
        <source>No received calls</source>
        <translation>Sem chamadas recebidas</translation>
    </message>
    <message>
        <source>No dialed calls</source>
        <translation>Sem chamadas efetuadas</translation>
    </message>
    <message>
        <source>Number is absent. Can&apos;t make call.</source>
        <translation>Sem número. Impossível ligar.</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Chamada</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Missed Calls?</source>
        <translation>Apagar todas as chamadas perdidas?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Received Calls?</source>
        <translation>Apagar todas as chamadas recebidas?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Dialed Calls?</source>
        <translation>Apagar todas as chamadas efetuadas?</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número inválido</translation>
    </message>
    <message>
        <source>Invalid Trunk Access Code</source>
        <translation>Código de acesso inválido</translation>
    </message>
    <message>
        <source>Edit Number</source>
        <translation>Editar número</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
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
        <translation>Número de extensão</translation>
    </message>
    <message>
        <source>No call to pickup</source>
        <translation>Sem chamadas para captar</translation>
    </message>
    <message>
        <source>No message wait</source>
        <translation>Sem mensagens em espera</translation>
    </message>
    <message>
        <source>Pickup</source>
        <translation>Captura</translation>
    </message>
    <message>
        <source>Message Wait</source>
        <translation>Mensagem em espera</translation>
    </message>
    <message>
        <source>Getting list of incoming call in your group...</source>
        <translation>A obter chamadas recebidas do grupo...</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Definir</translation>
    </message>
    <message>
        <source>Can&apos;t serve. Wait and try again, or restart the phone.</source>
        <translation>Impossível. Tente de novo ou reinicie o telefone.</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Número de extensão inválido</translation>
    </message>
</context>
<context>
    <name>CallScreen</name>
    <message>
        <source>Can&apos;t serve the request</source>
        <translation>Pedido impossível</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Transfer to</source>
        <translation>Transferir para</translation>
    </message>
    <message>
        <source>Conference with</source>
        <translation>Conferência com</translation>
    </message>
</context>
<context>
    <name>ConferenceCallView</name>
    <message>
        <source>Conference</source>
        <translation>Conferência</translation>
    </message>
    <message>
        <source>No party</source>
        <translation>Sem participantes</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privado</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
</context>
<context>
    <name>ConfirmationDialog</name>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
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
        <translation>Pesquisar</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>Sem contactos</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Select the contact</source>
        <translation>Escolher o contacto</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>Add Contact</source>
        <translation>Adicionar contacto</translation>
    </message>
    <message>
        <source>Edit Contact</source>
        <translation>Editar contacto</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Sem resultados</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Chamada</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Remover dos favoritos</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Adicionar aos favoritos</translation>
    </message>
    <message>
        <source>Disable Presence</source>
        <translation>Desativar presença</translation>
    </message>
    <message>
        <source>Enable Presence</source>
        <translation>Ativar presença</translation>
    </message>
    <message>
        <source>Can&apos;t add. Favorites is full.</source>
        <translation>Impossível. Favoritos cheios.</translation>
    </message>
    <message>
        <source>Invalid Name</source>
        <translation>Nome inválido</translation>
    </message>
    <message>
        <source>Invalid name. &lt;,&gt;,</source>
        <translation>Nome inválido. &lt;,&gt;,</translation>
    </message>
    <message>
        <source> and special characters are not allowed.</source>
        <translation> e caracteres especiais não permitidos.</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número inválido</translation>
    </message>
    <message>
        <source>Presence Subscription not allowed. Presence Status will not be updated.</source>
        <translation>Subscrição de presença não permitida. O estado não será atualizado.</translation>
    </message>
    <message>
        <source>Request rejected. Presence Status will not be updated.</source>
        <translation>Pedido rejeitado. O estado de presença não será atualizado.</translation>
    </message>
    <message>
        <source>Can&apos;t enable presence. Not enough resources.</source>
        <translation>Impossível ativar presença. Sem recursos.</translation>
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
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Primary DNS Address</source>
        <translation>DNS primário</translation>
    </message>
    <message>
        <source>Secondary DNS Address</source>
        <translation>DNS secundário</translation>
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
        <translation>DNS primário inválido</translation>
    </message>
    <message>
        <source>Invalid Secondary DNS Server Address</source>
        <translation>DNS secundário inválido</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>Definições DNS</translation>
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
        <translation>Interface do utilizador</translation>
    </message>
    <message>
        <source>UI Advance</source>
        <translation>IU avançada</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Chamada</translation>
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
        <translation>Multimédia</translation>
    </message>
    <message>
        <source>DBus</source>
        <translation>DBus</translation>
    </message>
    <message>
        <source>Debug Levels</source>
        <translation>Níveis de depuração</translation>
    </message>
</context>
<context>
    <name>DepGrpCallFwdScreen</name>
    <message>
        <source>Department Group Number</source>
        <translation>Número do grupo</translation>
    </message>
    <message>
        <source>Select the contact</source>
        <translation>Escolher o contacto</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Pesquisar</translation>
    </message>
    <message>
        <source>Forward on Voicemail</source>
        <translation>Desvio para correio de voz</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Sempre</translation>
    </message>
    <message>
        <source>When busy</source>
        <translation>Se ocupado</translation>
    </message>
    <message>
        <source>When no-reply</source>
        <translation>Se sem resposta</translation>
    </message>
    <message>
        <source>When busy or no-reply</source>
        <translation>Se ocupado ou sem resposta</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>Sem contactos</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Sem resultados</translation>
    </message>
    <message>
        <source>Can&apos;t serve your request. Wait and try again, or restart the phone.</source>
        <translation>Impossível. Tente de novo ou reinicie o telefone.</translation>
    </message>
    <message>
        <source>to Voicemail</source>
        <translation>para correio de voz</translation>
    </message>
    <message>
        <source>to </source>
        <translation>para </translation>
    </message>
    <message>
        <source>Invalid Department Group Number</source>
        <translation>Número de grupo inválido</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número inválido</translation>
    </message>
</context>
<context>
    <name>DialInConference</name>
    <message>
        <source>Schedule Conference</source>
        <translation>Agendar conferência</translation>
    </message>
    <message>
        <source>Cancel Conference</source>
        <translation>Cancelar conferência</translation>
    </message>
    <message>
        <source>Join Conference</source>
        <translation>Entrar na conferência</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Conference Number</source>
        <translation>Número da conferência</translation>
    </message>
    <message>
        <source>Conference Password</source>
        <translation>Palavra-passe da conferência</translation>
    </message>
    <message>
        <source>Dial-In Conference</source>
        <translation>Conferência por marcação</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>Invalid Conference Number</source>
        <translation>Número de conferência inválido</translation>
    </message>
    <message>
        <source>Wrong Conference Password</source>
        <translation>Palavra-passe da conferência errada</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Palavra-passe errada</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Palavra-passe predefinida %1 não permitida</translation>
    </message>
</context>
<context>
    <name>DisplaySetting</name>
    <message>
        <source>Brightness Level</source>
        <translation>Nível de brilho</translation>
    </message>
    <message>
        <source>Backlight Off Timer</source>
        <translation>Desligar retroiluminação</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Inactivity Timer</source>
        <translation>Tempo de inatividade</translation>
    </message>
    <message>
        <source>(min)</source>
        <translation>(min)</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Ecrã</translation>
    </message>
    <message>
        <source>Invalid Backlight Off Timer</source>
        <translation>Tempo de desligar inválido</translation>
    </message>
    <message>
        <source>Invalid Inactivity Timer value</source>
        <translation>Tempo de inatividade inválido</translation>
    </message>
</context>
<context>
    <name>DoNotDisturbScreen</name>
    <message>
        <source>Set</source>
        <translation>Definir</translation>
    </message>
    <message>
        <source>DND Messages are not configured</source>
        <translation>Mensagens de Não incomodar por configurar</translation>
    </message>
    <message>
        <source>DND for</source>
        <translation>Não incomodar para</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>DND Message</source>
        <translation>Mensagem Não incomodar</translation>
    </message>
    <message>
        <source>All Calls</source>
        <translation>Todas as chamadas</translation>
    </message>
    <message>
        <source>Internal Calls</source>
        <translation>Chamadas internas</translation>
    </message>
    <message>
        <source>External Calls</source>
        <translation>Chamadas externas</translation>
    </message>
    <message>
        <source>DND</source>
        <translation>Não incomodar</translation>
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
        <translation>Nível de bloqueio</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Lock Timer</source>
        <translation>Tempo de bloqueio</translation>
    </message>
    <message>
        <source>(min)</source>
        <translation>(min)</translation>
    </message>
    <message>
        <source>No Calls</source>
        <translation>Nenhuma chamada</translation>
    </message>
    <message>
        <source>Local Calls</source>
        <translation>Chamadas locais</translation>
    </message>
    <message>
        <source>Regional Calls</source>
        <translation>Chamadas regionais</translation>
    </message>
    <message>
        <source>National Calls</source>
        <translation>Chamadas nacionais</translation>
    </message>
    <message>
        <source>International Calls</source>
        <translation>Chamadas internacionais</translation>
    </message>
    <message>
        <source>All Calls</source>
        <translation>Todas as chamadas</translation>
    </message>
    <message>
        <source>Limited Calls 1</source>
        <translation>Chamadas limitadas 1</translation>
    </message>
    <message>
        <source>Limited Calls 2</source>
        <translation>Chamadas limitadas 2</translation>
    </message>
    <message>
        <source>Limited Calls 3</source>
        <translation>Chamadas limitadas 3</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Bloqueio dinâmico</translation>
    </message>
    <message>
        <source>Invalid Lock Timer</source>
        <translation>Tempo de bloqueio inválido</translation>
    </message>
</context>
<context>
    <name>FollowMe</name>
    <message>
        <source>Follow Me</source>
        <translation>Siga-me</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Número de extensão</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Número de extensão inválido</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Palavra-passe errada</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Palavra-passe predefinida %1 não permitida</translation>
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
        <translation>A atualizar contactos...</translation>
    </message>
    <message>
        <source>Updating Account Codes...</source>
        <translation>A atualizar códigos de conta...</translation>
    </message>
    <message>
        <source>DSS Call Pickup not allowed</source>
        <translation>Captura DSS não permitida</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Extensão</translation>
    </message>
    <message>
        <source>Extension with Intercom</source>
        <translation>Ext. com interfone</translation>
    </message>
    <message>
        <source>Trunk</source>
        <translation>Linha</translation>
    </message>
    <message>
        <source>Corporate Directory</source>
        <translation>Diretório da empresa</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Número externo</translation>
    </message>
    <message>
        <source>Assign Softkey</source>
        <translation>Atribuir tecla</translation>
    </message>
    <message>
        <source>BLF Subscription not allowed. BLF Status will not be updated.</source>
        <translation>Subscrição BLF não permitida. O estado BLF não será atualizado.</translation>
    </message>
    <message>
        <source>Request rejected. BLF Status will not be updated.</source>
        <translation>Pedido rejeitado. O estado BLF não será atualizado.</translation>
    </message>
    <message>
        <source>Shorcut not available to swap</source>
        <translation>Atalho não disponível para trocar</translation>
    </message>
    <message>
        <source>Can&apos;t remove the shortcut.</source>
        <translation>Não é possível remover o atalho.</translation>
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
        <translation>Linha direta para</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Código de acesso à linha</translation>
    </message>
    <message>
        <source>Hotline Timer</source>
        <translation>Tempo da linha direta</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Extensão</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Número externo</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Não configurado</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Linha direta</translation>
    </message>
    <message>
        <source>Invalid Trunk Access Code</source>
        <translation>Código de acesso inválido</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número inválido</translation>
    </message>
    <message>
        <source>Invalid Hotline Timer</source>
        <translation>Tempo da linha direta inválido</translation>
    </message>
    <message>
        <source>Invalid Timer</source>
        <translation>Tempo inválido</translation>
    </message>
</context>
<context>
    <name>KeypadLockScreen</name>
    <message>
        <source>Processing...</source>
        <translation>A processar...</translation>
    </message>
</context>
<context>
    <name>LockScreen</name>
    <message>
        <source>User Password</source>
        <translation>Palavra-passe do utilizador</translation>
    </message>
    <message>
        <source>Keypad Lock</source>
        <translation>Bloqueio do teclado</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Bloqueio dinâmico</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Palavra-passe predefinida %1 não permitida</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Palavra-passe errada</translation>
    </message>
</context>
<context>
    <name>MACCloning</name>
    <message>
        <source>Use Clone MAC</source>
        <translation>Usar MAC clonado</translation>
    </message>
    <message>
        <source>Clone MAC Address</source>
        <translation>Endereço MAC clonado</translation>
    </message>
    <message>
        <source>MAC Cloning</source>
        <translation>Clonagem MAC</translation>
    </message>
    <message>
        <source>Invalid MAC Address</source>
        <translation>Endereço MAC inválido</translation>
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
        <translation>Aberta</translation>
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
        <translation>A palavra-passe deve ter 10 ou 26 dígitos hex (0-9, A-F), ou 5 ou 13 caracteres</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</source>
        <translation>A palavra-passe deve ter 10 ou 26 dígitos hex (0-9,A-F), ou 5 ou 13 caracteres</translation>
    </message>
    <message>
        <source>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</source>
        <translation>A palavra-passe deve ter 64 dígitos hex (0-9, A-F), ou 8 a 63 caracteres</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>SSID</source>
        <translation>SSID</translation>
    </message>
    <message>
        <source>Security Mode</source>
        <translation>Modo de segurança</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>Manually Add Network</source>
        <translation>Adicionar rede manualmente</translation>
    </message>
    <message>
        <source>Invalid SSID</source>
        <translation>SSID inválido</translation>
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
        <translation>Não é possível iniciar PCAP</translation>
    </message>
    <message>
        <source>PCAP Started</source>
        <translation>PCAP iniciado</translation>
    </message>
    <message>
        <source>PCAP stopped</source>
        <translation>PCAP parado</translation>
    </message>
    <message>
        <source>Sorry! Can&apos;t serve your request right now</source>
        <translation>Lamento! Agora não é possível</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Correio de voz</translation>
    </message>
    <message>
        <source>Retrieve Message Wait</source>
        <translation>Obter mensagem em espera</translation>
    </message>
    <message>
        <source>Select option</source>
        <translation>Escolher opção</translation>
    </message>
    <message>
        <source>No new messages</source>
        <translation>Sem mensagens novas</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the contact?</source>
        <translation>Apagar mesmo o contacto?</translation>
    </message>
    <message>
        <source>SA Mode not allowed</source>
        <translation>Modo SA não permitido</translation>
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
        <translation>Definições</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Manutenção</translation>
    </message>
    <message>
        <source>Shortcut is full</source>
        <translation>Atalhos cheios</translation>
    </message>
</context>
<context>
    <name>NetworkSetting</name>
    <message>
        <source>Static IP Parameters</source>
        <translation>Parâmetros de IP estático</translation>
    </message>
    <message>
        <source>Configure IP Address, Subnet Mask and Gateway Address</source>
        <translation>Configurar IP, máscara e gateway</translation>
    </message>
    <message>
        <source>PPPoE Parameters</source>
        <translation>Parâmetros PPPoE</translation>
    </message>
    <message>
        <source>Configure PPPoE User ID, Password</source>
        <translation>Configurar utilizador e palavra-passe PPPoE</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>Definições DNS</translation>
    </message>
    <message>
        <source>Configure DNS Server</source>
        <translation>Configurar o servidor DNS</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Definições do servidor</translation>
    </message>
    <message>
        <source>Configure Server Address and Port</source>
        <translation>Configurar endereço e porta do servidor</translation>
    </message>
    <message>
        <source>VLAN Settings</source>
        <translation>Definições VLAN</translation>
    </message>
    <message>
        <source>Configure VLAN ID and CoS</source>
        <translation>Configurar ID de VLAN e CoS</translation>
    </message>
    <message>
        <source>Speed and Duplex Settings</source>
        <translation>Velocidade e duplex</translation>
    </message>
    <message>
        <source>Configure Link Speed and Duplex Mode</source>
        <translation>Configurar velocidade e duplex</translation>
    </message>
    <message>
        <source>MAC Cloning</source>
        <translation>Clonagem MAC</translation>
    </message>
    <message>
        <source>Configure Clone MAC Address</source>
        <translation>Configurar o MAC clonado</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>Endereço MAC</translation>
    </message>
    <message>
        <source>Connection Type</source>
        <translation>Tipo de ligação</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Estático</translation>
    </message>
    <message>
        <source>PPPoE</source>
        <translation>PPPoE</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Definições de rede</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>Não disponível</translation>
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
        <translation>Tom de notificação</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Play Notification tone</source>
        <translation>Tocar tom de notificação</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notificações</translation>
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
        <translation>Estático</translation>
    </message>
    <message>
        <source>Static IP Parameters</source>
        <translation>Parâmetros de IP estático</translation>
    </message>
    <message>
        <source>Configure IP Address, Subnet Mask and Gateway Address</source>
        <translation>Configurar IP, máscara e gateway</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>Definições DNS</translation>
    </message>
    <message>
        <source>Configure DNS Server</source>
        <translation>Configurar o servidor DNS</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Definições do servidor</translation>
    </message>
    <message>
        <source>Configure Server Address and Port</source>
        <translation>Configurar endereço e porta do servidor</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Connection Type</source>
        <translation>Tipo de ligação</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Network Parameters</source>
        <translation>Parâmetros de rede</translation>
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
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Set Day/Night Mode</source>
        <translation>Definir modo dia/noite</translation>
    </message>
    <message>
        <source>Day/Night Mode</source>
        <translation>Modo dia/noite</translation>
    </message>
    <message>
        <source>Working Hours</source>
        <translation>Horário de trabalho</translation>
    </message>
    <message>
        <source>Non-Working Hours</source>
        <translation>Fora de horas</translation>
    </message>
    <message>
        <source>Break Hours</source>
        <translation>Horário de pausa</translation>
    </message>
    <message>
        <source>As per System Time Table</source>
        <translation>Segundo horário do sistema</translation>
    </message>
</context>
<context>
    <name>OneTouchXfer</name>
    <message>
        <source>Extension Number</source>
        <translation>Número de extensão</translation>
    </message>
    <message>
        <source>Fixed Transfer Number</source>
        <translation>Número de transferência fixo</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Número de extensão inválido</translation>
    </message>
</context>
<context>
    <name>PPPoe</name>
    <message>
        <source>User ID</source>
        <translation>ID do utilizador</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>Service Name</source>
        <translation>Nome do serviço</translation>
    </message>
    <message>
        <source>PPPoE Parameters</source>
        <translation>Parâmetros PPPoE</translation>
    </message>
    <message>
        <source>Invalid User ID</source>
        <translation>ID do utilizador inválido</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Palavra-passe errada</translation>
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
        <translation>Conferência</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Ativa</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarme</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Lembrete</translation>
    </message>
    <message>
        <source>Trunk Reservation call</source>
        <translation>Chamada de reserva de linha</translation>
    </message>
    <message>
        <source>Message Wait Notification</source>
        <translation>Aviso de mensagem em espera</translation>
    </message>
    <message>
        <source>Security Alarm</source>
        <translation>Alarme de segurança</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
</context>
<context>
    <name>PhoneSetting</name>
    <message>
        <source>Ringtones and Alerts</source>
        <translation>Toques e alertas</translation>
    </message>
    <message>
        <source>Customize the ringer tunes and alert notifications</source>
        <translation>Personalizar os toques e os alertas</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Ecrã</translation>
    </message>
    <message>
        <source>Change display settings</source>
        <translation>Alterar as definições do ecrã</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Formato da hora</translation>
    </message>
    <message>
        <source>Change time format</source>
        <translation>Alterar o formato da hora</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Chamada</translation>
    </message>
    <message>
        <source>Manage automatic answer of the call </source>
        <translation>Gerir o atendimento automático </translation>
    </message>
    <message>
        <source>Fixed Transfer Number</source>
        <translation>Número de transferência fixo</translation>
    </message>
    <message>
        <source>Configure the number for one touch transfer</source>
        <translation>Configurar o número da transferência com um toque</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Acessórios</translation>
    </message>
    <message>
        <source>Manage Headset connectivity</source>
        <translation>Gerir a ligação do auricular</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Definições avançadas</translation>
    </message>
    <message>
        <source>Change advanced audio settings like MIC Volume etc.</source>
        <translation>Alterar definições de áudio avançadas como o volume do microfone</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Phone Settings</source>
        <translation>Definições do telefone</translation>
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
        <translation>Não disponível</translation>
    </message>
    <message>
        <source>MAC Address: </source>
        <translation>Endereço MAC: </translation>
    </message>
    <message>
        <source>Current Connection: </source>
        <translation>Ligação atual: </translation>
    </message>
    <message>
        <source>On Ethernet</source>
        <translation>Por Ethernet</translation>
    </message>
    <message>
        <source>Firmware Version: </source>
        <translation>Versão do firmware: </translation>
    </message>
    <message>
        <source>Kernel Date: </source>
        <translation>Data do kernel: </translation>
    </message>
    <message>
        <source>IP Address: </source>
        <translation>Endereço IP: </translation>
    </message>
    <message>
        <source>Subnet Mask: </source>
        <translation>Máscara de sub-rede: </translation>
    </message>
    <message>
        <source>Gateway: </source>
        <translation>Gateway: </translation>
    </message>
    <message>
        <source>Primary DNS Address: </source>
        <translation>DNS primário: </translation>
    </message>
    <message>
        <source>Secondary DNS Address: </source>
        <translation>DNS secundário: </translation>
    </message>
    <message>
        <source>Server Address: </source>
        <translation>Endereço do servidor: </translation>
    </message>
    <message>
        <source>Server Port: </source>
        <translation>Porta do servidor: </translation>
    </message>
    <message>
        <source>Wi-Fi Connection Status: </source>
        <translation>Estado da ligação Wi-Fi: </translation>
    </message>
    <message>
        <source>Wi-Fi Signal Strength: </source>
        <translation>Intensidade do sinal Wi-Fi: </translation>
    </message>
    <message>
        <source>Wi-Fi MAC Address: </source>
        <translation>Endereço MAC Wi-Fi: </translation>
    </message>
    <message>
        <source>SIP ID: </source>
        <translation>ID SIP: </translation>
    </message>
    <message>
        <source>Registrar Server Address: </source>
        <translation>Servidor de registo: </translation>
    </message>
    <message>
        <source>Registration Time: </source>
        <translation>Hora do registo: </translation>
    </message>
    <message>
        <source>Active Server Address: </source>
        <translation>Servidor ativo: </translation>
    </message>
    <message>
        <source>Phone Info</source>
        <translation>Info do telefone</translation>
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
        <translation>OK</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message>
        <source>Enter PIN</source>
        <translation>Introduzir PIN</translation>
    </message>
    <message>
        <source>Invalid PIN</source>
        <translation>PIN inválido</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Jan</source>
        <translation>jan</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>fev</translation>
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
        <translation>mai</translation>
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
        <translation>set</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>out</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>nov</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>dez</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>seg</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>ter</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>qua</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>qui</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>sex</translation>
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
        <translation>Nenhum</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Aberta</translation>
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
        <translation>Marcação rápida</translation>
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
        <translation>Grupo de linhas</translation>
    </message>
    <message>
        <source>VMS</source>
        <translation>Correio de voz</translation>
    </message>
    <message>
        <source>SIP Trunk</source>
        <translation>Linha SIP</translation>
    </message>
    <message>
        <source>SIP Extension</source>
        <translation>Extensão SIP</translation>
    </message>
    <message>
        <source>Virtual Extension</source>
        <translation>Extensão virtual</translation>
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
        <translation>Móvel</translation>
    </message>
    <message>
        <source>ISDN Terminal</source>
        <translation>Terminal RDIS</translation>
    </message>
    <message>
        <source>Magneto</source>
        <translation>Magneto</translation>
    </message>
    <message>
        <source>Door Phone</source>
        <translation>Porteiro</translation>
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
        <translation>Registo de chamadas</translation>
    </message>
    <message>
        <source>Redial</source>
        <translation>Remarcar</translation>
    </message>
    <message>
        <source>Pickup</source>
        <translation>Captura</translation>
    </message>
    <message>
        <source>Selective Pickup</source>
        <translation>Captura seletiva</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Desvio</translation>
    </message>
    <message>
        <source>Follow Me</source>
        <translation>Siga-me</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Bloqueio dinâmico</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Linha direta</translation>
    </message>
    <message>
        <source>Alarm &amp; Reminder</source>
        <translation>Alarme e lembrete</translation>
    </message>
    <message>
        <source>DND</source>
        <translation>Não incomodar</translation>
    </message>
    <message>
        <source>Dial-In Conference</source>
        <translation>Conferência por marcação</translation>
    </message>
    <message>
        <source>Call Retrieve</source>
        <translation>Recuperar chamada</translation>
    </message>
    <message>
        <source>Room Monitoring</source>
        <translation>Vigilância de sala</translation>
    </message>
    <message>
        <source>Last Caller Recall</source>
        <translation>Ligar ao último</translation>
    </message>
    <message>
        <source>Call Supervision</source>
        <translation>Supervisão de chamada</translation>
    </message>
    <message>
        <source>Live Call Screening</source>
        <translation>Filtragem em direto</translation>
    </message>
    <message>
        <source>Walk-In</source>
        <translation>Walk-In</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>Palavra-passe do utilizador</translation>
    </message>
    <message>
        <source>Paging</source>
        <translation>Chamada geral</translation>
    </message>
    <message>
        <source>Meet Me Paging</source>
        <translation>Chamada geral Meet Me</translation>
    </message>
    <message>
        <source>Cancel All Features</source>
        <translation>Cancelar funções</translation>
    </message>
    <message>
        <source>Selective Port Access</source>
        <translation>Seleção de porta</translation>
    </message>
    <message>
        <source>Account Code</source>
        <translation>Código de conta</translation>
    </message>
    <message>
        <source>Keypad Lock</source>
        <translation>Bloqueio do teclado</translation>
    </message>
    <message>
        <source>CLIR</source>
        <translation>CLIR</translation>
    </message>
    <message>
        <source>Call Cost Display</source>
        <translation>Custo da chamada</translation>
    </message>
    <message>
        <source>Message Wait</source>
        <translation>Mensagem em espera</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Mensagens</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Correio de voz</translation>
    </message>
    <message>
        <source>Extension with Intercom</source>
        <translation>Ext. com interfone</translation>
    </message>
    <message>
        <source>Callback</source>
        <translation>Rechamada</translation>
    </message>
    <message>
        <source>Auto Redial</source>
        <translation>Remarcação automática</translation>
    </message>
    <message>
        <source>DND - Override</source>
        <translation>Ignorar Não incomodar</translation>
    </message>
    <message>
        <source>Interrupt Request</source>
        <translation>Pedido de interrupção</translation>
    </message>
    <message>
        <source>Barge-In</source>
        <translation>Intrusão</translation>
    </message>
    <message>
        <source>Raid</source>
        <translation>Raid</translation>
    </message>
    <message>
        <source>Trunk Reservation</source>
        <translation>Reserva de linha</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Conferência</translation>
    </message>
    <message>
        <source>Add Party</source>
        <translation>Adicionar participante</translation>
    </message>
    <message>
        <source>Include Party</source>
        <translation>Incluir participante</translation>
    </message>
    <message>
        <source>Rejoin Conference</source>
        <translation>Voltar à conferência</translation>
    </message>
    <message>
        <source>Terminate Conference</source>
        <translation>Terminar conferência</translation>
    </message>
    <message>
        <source>Leave Temporarily</source>
        <translation>Sair um momento</translation>
    </message>
    <message>
        <source>Personal Park</source>
        <translation>Parque pessoal</translation>
    </message>
    <message>
        <source>General Park</source>
        <translation>Parque geral</translation>
    </message>
    <message>
        <source>Flashing on Trunk</source>
        <translation>Flash na linha</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Gravar</translation>
    </message>
    <message>
        <source>Forced Answer</source>
        <translation>Atendimento forçado</translation>
    </message>
    <message>
        <source>Forced Disconnection</source>
        <translation>Desligação forçada</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Espera</translation>
    </message>
    <message>
        <source>Global Hold</source>
        <translation>Espera global</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silêncio</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Tirar silêncio</translation>
    </message>
    <message>
        <source>Chaining</source>
        <translation>Encadear</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Transferir</translation>
    </message>
    <message>
        <source>Transfer to Voicemail</source>
        <translation>Transferir p/ correio de voz</translation>
    </message>
    <message>
        <source>Open a Door</source>
        <translation>Abrir uma porta</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Libertar</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Atender</translation>
    </message>
    <message>
        <source>Unhold</source>
        <translation>Retomar</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Rejeitar</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Extensão</translation>
    </message>
    <message>
        <source>Trunk</source>
        <translation>Linha</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Parar gravação</translation>
    </message>
    <message>
        <source>PIN Dialing</source>
        <translation>Marcação com PIN</translation>
    </message>
    <message>
        <source>Department Call Forward</source>
        <translation>Desvio do departamento</translation>
    </message>
    <message>
        <source>SA Mode</source>
        <translation>Modo SA</translation>
    </message>
    <message>
        <source>Open Tolva Door</source>
        <translation>Abrir porta Tolva</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Definições</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Manutenção</translation>
    </message>
    <message>
        <source>Phone Settings</source>
        <translation>Definições do telefone</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Definições de rede</translation>
    </message>
    <message>
        <source>Wi-Fi Settings</source>
        <translation>Definições Wi-Fi</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Depuração</translation>
    </message>
    <message>
        <source>PCAP</source>
        <translation>PCAP</translation>
    </message>
    <message>
        <source>Phone Info</source>
        <translation>Info do telefone</translation>
    </message>
    <message>
        <source>Corporate Directory</source>
        <translation>Diretório da empresa</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>Número externo</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mais</translation>
    </message>
    <message>
        <source>(Poor)</source>
        <translation>(Fraco)</translation>
    </message>
    <message>
        <source>(Average)</source>
        <translation>(Médio)</translation>
    </message>
    <message>
        <source>(Good)</source>
        <translation>(Bom)</translation>
    </message>
    <message>
        <source>(Excellent)</source>
        <translation>(Excelente)</translation>
    </message>
    <message>
        <source>Wi-Fi is disabled</source>
        <translation>Wi-Fi desativado</translation>
    </message>
    <message>
        <source>Wi-Fi adapter not found</source>
        <translation>Adaptador Wi-Fi não encontrado</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Não configurado</translation>
    </message>
    <message>
        <source>Connecting with </source>
        <translation>A ligar a </translation>
    </message>
    <message>
        <source>Not Connected - </source>
        <translation>Não ligado - </translation>
    </message>
    <message>
        <source>Disconnecting - </source>
        <translation>A desligar - </translation>
    </message>
    <message>
        <source>Connected with </source>
        <translation>Ligado a </translation>
    </message>
    <message>
        <source>Detecting Wi-Fi adapter...</source>
        <translation>A detetar adaptador Wi-Fi...</translation>
    </message>
    <message>
        <source>Can&apos;t process this request until the last one is done</source>
        <translation>Aguarde o fim do pedido anterior</translation>
    </message>
    <message>
        <source>Can&apos;t serve the request. Wait and try again, or restart the phone</source>
        <translation>Impossível. Tente de novo ou reinicie o telefone</translation>
    </message>
    <message>
        <source>Not Allowed</source>
        <translation>Não permitido</translation>
    </message>
    <message>
        <source>Keypad is locked</source>
        <translation>Teclado bloqueado</translation>
    </message>
    <message>
        <source>Wi-Fi adapter is not connected. Connect Wi-Fi adapter first.</source>
        <translation>Adaptador Wi-Fi não ligado. Ligue-o primeiro.</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>A processar...</translation>
    </message>
    <message>
        <source>Applying Language...</source>
        <translation>A aplicar idioma...</translation>
    </message>
</context>
<context>
    <name>QwertyAlphaNumeric</name>
    <message>
        <source>Done</source>
        <translation>Feito</translation>
    </message>
</context>
<context>
    <name>QwertyPureNumeric</name>
    <message>
        <source>Done</source>
        <translation>Feito</translation>
    </message>
</context>
<context>
    <name>Ringer</name>
    <message>
        <source>Ringtones and Alerts</source>
        <translation>Toques e alertas</translation>
    </message>
    <message>
        <source>Ringtones</source>
        <translation>Toques</translation>
    </message>
    <message>
        <source>Customize the ringer tone for different calls</source>
        <translation>Personalizar o toque de cada tipo de chamada</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notificações</translation>
    </message>
    <message>
        <source>Customize the alert tone and notification settings</source>
        <translation>Personalizar o tom de alerta e as notificações</translation>
    </message>
    <message>
        <source>Play Ring/Notification on</source>
        <translation>Toque/notificação em</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Altifalante</translation>
    </message>
    <message>
        <source>Headset</source>
        <translation>Auricular</translation>
    </message>
    <message>
        <source>Ringer Volume</source>
        <translation>Volume do toque</translation>
    </message>
    <message>
        <source>Notification Volume</source>
        <translation>Volume das notificações</translation>
    </message>
    <message>
        <source>Play Ring</source>
        <translation>Tocar</translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation>Imediatamente</translation>
    </message>
    <message>
        <source>After Delay</source>
        <translation>Com atraso</translation>
    </message>
    <message>
        <source>Ring Off</source>
        <translation>Sem toque</translation>
    </message>
    <message>
        <source>Ringer Delay Timer</source>
        <translation>Atraso do toque</translation>
    </message>
    <message>
        <source>Ring Acknowledge Timer</source>
        <translation>Tempo de confirmação</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Play Key Tone</source>
        <translation>Som das teclas</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Invalid Ringer Delay Timer</source>
        <translation>Atraso do toque inválido</translation>
    </message>
    <message>
        <source>Invalid Ring Acknowlegde Timer</source>
        <translation>Tempo de confirmação inválido</translation>
    </message>
</context>
<context>
    <name>RingerTune</name>
    <message>
        <source>Internal calls</source>
        <translation>Chamadas internas</translation>
    </message>
    <message>
        <source>External calls</source>
        <translation>Chamadas externas</translation>
    </message>
    <message>
        <source>Priority calls</source>
        <translation>Chamadas prioritárias</translation>
    </message>
    <message>
        <source>Alarm calls</source>
        <translation>Chamadas de alarme</translation>
    </message>
    <message>
        <source>Emergency calls</source>
        <translation>Chamadas de emergência</translation>
    </message>
    <message>
        <source>Callback and notification calls</source>
        <translation>Rechamadas e notificações</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Ringtones</source>
        <translation>Toques</translation>
    </message>
    <message>
        <source>Ringtone 1</source>
        <translation>Toque 1</translation>
    </message>
    <message>
        <source>Ringtone 2</source>
        <translation>Toque 2</translation>
    </message>
    <message>
        <source>Ringtone 3</source>
        <translation>Toque 3</translation>
    </message>
    <message>
        <source>Ringtone 4</source>
        <translation>Toque 4</translation>
    </message>
    <message>
        <source>Ringtone 5</source>
        <translation>Toque 5</translation>
    </message>
    <message>
        <source>Ringtone 6</source>
        <translation>Toque 6</translation>
    </message>
    <message>
        <source>Ringtone 7</source>
        <translation>Toque 7</translation>
    </message>
    <message>
        <source>Ringtone 8</source>
        <translation>Toque 8</translation>
    </message>
    <message>
        <source>Ringtone 9</source>
        <translation>Toque 9</translation>
    </message>
    <message>
        <source>Ringtone 10</source>
        <translation>Toque 10</translation>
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
        <translation>Introduzir palavra-passe SA</translation>
    </message>
    <message>
        <source>Set Day/Night Mode</source>
        <translation>Definir modo dia/noite</translation>
    </message>
    <message>
        <source>SA Password</source>
        <translation>Palavra-passe SA</translation>
    </message>
    <message>
        <source>SA Commands</source>
        <translation>Comandos SA</translation>
    </message>
    <message>
        <source>Invalid SA Password</source>
        <translation>Palavra-passe SA inválida</translation>
    </message>
    <message>
        <source>Password must be 4 to 12 digits long</source>
        <translation>A palavra-passe deve ter 4 a 12 dígitos</translation>
    </message>
    <message>
        <source>Can&apos;t serve your request. Wait and try again, or restart the phone.</source>
        <translation>Impossível. Tente de novo ou reinicie o telefone.</translation>
    </message>
</context>
<context>
    <name>ScanNw</name>
    <message>
        <source>Password must be 10 or 26 Hex (0-9, A-F) digits, or 5 or 13 characters</source>
        <translation>A palavra-passe deve ter 10 ou 26 dígitos hex (0-9, A-F), ou 5 ou 13 caracteres</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</source>
        <translation>A palavra-passe deve ter 10 ou 26 dígitos hex (0-9,A-F), ou 5 ou 13 caracteres</translation>
    </message>
    <message>
        <source>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</source>
        <translation>A palavra-passe deve ter 64 dígitos hex (0-9, A-F), ou 8 a 63 caracteres</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Procurar</translation>
    </message>
    <message>
        <source>Searching for available Wi-Fi Networks...</source>
        <translation>A procurar redes Wi-Fi...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>No Wi-Fi Network found</source>
        <translation>Nenhuma rede Wi-Fi encontrada</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Pedido expirou</translation>
    </message>
    <message>
        <source>Scan for Networks</source>
        <translation>Procurar redes</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Entrar</translation>
    </message>
</context>
<context>
    <name>SelectivePortAccess</name>
    <message>
        <source>Call</source>
        <translation>Chamada</translation>
    </message>
    <message>
        <source>Port Type</source>
        <translation>Tipo de porta</translation>
    </message>
    <message>
        <source>Port Number</source>
        <translation>Número da porta</translation>
    </message>
    <message>
        <source>Selective Port Access</source>
        <translation>Seleção de porta</translation>
    </message>
    <message>
        <source>Invalid Port Number</source>
        <translation>Número de porta inválido</translation>
    </message>
</context>
<context>
    <name>ServerSetting</name>
    <message>
        <source>Primary Server Address</source>
        <translation>Endereço servidor principal</translation>
    </message>
    <message>
        <source>Primary Server Port</source>
        <translation>Porta servidor principal</translation>
    </message>
    <message>
        <source>Secondary Server Address</source>
        <translation>Endereço servidor secundário</translation>
    </message>
    <message>
        <source>Secondary Server Port</source>
        <translation>Porta servidor secundário</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Definições do servidor</translation>
    </message>
    <message>
        <source>Invalid Server Address</source>
        <translation>Endereço do servidor inválido</translation>
    </message>
    <message>
        <source>Invalid Primary Server Port</source>
        <translation>Porta principal inválida</translation>
    </message>
    <message>
        <source>Invalid Secondary Server Port</source>
        <translation>Porta secundária inválida</translation>
    </message>
</context>
<context>
    <name>SpeedAndDuplexSettings</name>
    <message>
        <source>Auto Negotiation</source>
        <translation>Negociação automática</translation>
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
        <translation>Velocidade e duplex</translation>
    </message>
    <message>
        <source>LAN Speed and Duplex</source>
        <translation>Velocidade e duplex LAN</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>PC Speed and Duplex</source>
        <translation>Velocidade e duplex PC</translation>
    </message>
    <message>
        <source>Speed and Duplex Settings</source>
        <translation>Velocidade e duplex</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Rebooting the phone...</source>
        <translation>A reiniciar o telefone...</translation>
    </message>
    <message>
        <source>Starting DORVAN TK420...</source>
        <translation>A iniciar DORVAN TK420...</translation>
    </message>
    <message>
        <source>Applying Network Parameters...</source>
        <translation>A aplicar parâmetros de rede...</translation>
    </message>
    <message>
        <source>Obtaining Network Parameters...</source>
        <translation>A obter parâmetros de rede...</translation>
    </message>
    <message>
        <source>Couldn&apos;t apply Network Parameters.Please Check Network Settings</source>
        <translation>Parâmetros de rede não aplicados. Verifique a rede</translation>
    </message>
    <message>
        <source>Server Address not found.Tap &quot;Settings&quot; to configure.</source>
        <translation>Endereço do servidor em falta. Toque em &quot;Definições&quot;.</translation>
    </message>
    <message>
        <source>Detecting Wi-Fi Adapter...</source>
        <translation>A detetar adaptador Wi-Fi...</translation>
    </message>
    <message>
        <source>Wi-Fi Network is not configured. Tap &quot;Settings&quot; to configure.</source>
        <translation>Rede Wi-Fi por configurar. Toque em &quot;Definições&quot;.</translation>
    </message>
    <message>
        <source>Connecting with </source>
        <translation>A ligar a </translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</source>
        <translation>Impossível ligar ao Wi-Fi. Verifique a configuração.</translation>
    </message>
    <message>
        <source>Disconnecting - </source>
        <translation>A desligar - </translation>
    </message>
    <message>
        <source>Wi-Fi Network is not connected. Connect it manually from &quot;Settings&quot;.</source>
        <translation>Wi-Fi não ligado. Ligue-o em &quot;Definições&quot;.</translation>
    </message>
    <message>
        <source>Configuring from </source>
        <translation>A configurar a partir de </translation>
    </message>
    <message>
        <source>Updating firmware...</source>
        <translation>A atualizar firmware...</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t configure the phone</source>
        <translation>Lamento! Não foi possível configurar</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t update firmware</source>
        <translation>Lamento! Não foi possível atualizar</translation>
    </message>
    <message>
        <source>Connecting to </source>
        <translation>A ligar a </translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Pedido expirou</translation>
    </message>
    <message>
        <source>Request failed. Check configuration in Server.</source>
        <translation>Falhou. Verifique a configuração no servidor.</translation>
    </message>
    <message>
        <source>Request failed. Check firmware in Server.</source>
        <translation>Falhou. Verifique o firmware no servidor.</translation>
    </message>
    <message>
        <source>Downloading firmware from </source>
        <translation>A transferir firmware de </translation>
    </message>
    <message>
        <source>Registering with </source>
        <translation>A registar em </translation>
    </message>
    <message>
        <source>Registration failed. Check configuration in Server.</source>
        <translation>Registo falhou. Verifique o servidor.</translation>
    </message>
    <message>
        <source>Registration timed out</source>
        <translation>Registo expirou</translation>
    </message>
    <message>
        <source>A network cable is unplugged</source>
        <translation>Um cabo de rede está desligado</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t start the phone.Please contact Kolven Technical Support</source>
        <translation>Lamento! Não arranca. Contacte o suporte Kolven</translation>
    </message>
    <message>
        <source>IP Address conflicted with MAC Address </source>
        <translation>Conflito de IP com o endereço MAC </translation>
    </message>
</context>
<context>
    <name>StaticIP</name>
    <message>
        <source>IP Address</source>
        <translation>Endereço IP</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Máscara de sub-rede</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>Invalid IP Address</source>
        <translation>Endereço IP inválido</translation>
    </message>
    <message>
        <source>Invalid Subnet Mask</source>
        <translation>Máscara de sub-rede inválida</translation>
    </message>
    <message>
        <source>Invalid Gateway Address</source>
        <translation>Gateway inválido</translation>
    </message>
    <message>
        <source>Static IP Parameters</source>
        <translation>Parâmetros de IP estático</translation>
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
        <translation>Palavra-passe antiga</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Palavra-passe nova</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>Palavra-passe do utilizador</translation>
    </message>
    <message>
        <source>Wrong Old Password</source>
        <translation>Palavra-passe antiga errada</translation>
    </message>
    <message>
        <source>Wrong New Password</source>
        <translation>Palavra-passe nova errada</translation>
    </message>
    <message>
        <source>Old Password and New Password should not be same</source>
        <translation>A nova palavra-passe deve ser diferente</translation>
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
        <translation>ID de VLAN LAN inválido</translation>
    </message>
    <message>
        <source>Invalid CoS</source>
        <translation>CoS inválido</translation>
    </message>
    <message>
        <source>Invalid PC VLAN ID</source>
        <translation>ID de VLAN PC inválido</translation>
    </message>
    <message>
        <source>VLAN Settings</source>
        <translation>Definições VLAN</translation>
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
        <translation>Número de extensão</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Número de extensão inválido</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Palavra-passe errada</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Palavra-passe predefinida %1 não permitida</translation>
    </message>
</context>
<context>
    <name>WiFiSetting</name>
    <message>
        <source>Scan for Networks</source>
        <translation>Procurar redes</translation>
    </message>
    <message>
        <source>Scan for available Wi-Fi Networks and select it</source>
        <translation>Procurar redes Wi-Fi e escolher uma</translation>
    </message>
    <message>
        <source>Manually Add Network</source>
        <translation>Adicionar rede manualmente</translation>
    </message>
    <message>
        <source>Configure Wi-Fi Network manually</source>
        <translation>Configurar a rede Wi-Fi manualmente</translation>
    </message>
    <message>
        <source>Network Parameters</source>
        <translation>Parâmetros de rede</translation>
    </message>
    <message>
        <source>Configure DHCP or Static IP Parameters for Wi-Fi Network</source>
        <translation>Configurar DHCP ou IP estático para Wi-Fi</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Ligar</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desligar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Wi-Fi Connectivity</source>
        <translation>Conectividade Wi-Fi</translation>
    </message>
    <message>
        <source>Connection Status</source>
        <translation>Estado da ligação</translation>
    </message>
    <message>
        <source>Wi-Fi Settings</source>
        <translation>Definições Wi-Fi</translation>
    </message>
    <message>
        <source>This will unregister the phone and disconnect any call. Do you want to continue?</source>
        <translation>O telefone será desregistado e as chamadas desligadas. Continuar?</translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network</source>
        <translation>Impossível ligar ao Wi-Fi</translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</source>
        <translation>Impossível ligar ao Wi-Fi. Verifique a configuração.</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Pedido expirou</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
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
        <translation>Usar auricular</translation>
    </message>
    <message>
        <source>Use 24-hour format</source>
        <translation>Formato de 24 horas</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Acessórios</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Formato da hora</translation>
    </message>
</context>
<context>
    <name>callAnswerType</name>
    <message>
        <source>Auto Answer</source>
        <translation>Atendimento automático</translation>
    </message>
    <message>
        <source>Auto Answer Timer</source>
        <translation>Atraso do atendimento</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>Play waiting beeps - Internal calls</source>
        <translation>Bipes de espera - internas</translation>
    </message>
    <message>
        <source>Play waiting beeps - External calls</source>
        <translation>Bipes de espera - externas</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Chamada</translation>
    </message>
    <message>
        <source>Invalid Timer</source>
        <translation>Tempo inválido</translation>
    </message>
</context>
<context>
    <name>debug</name>
    <message>
        <source>Enable Debug?</source>
        <translation>Ativar depuração?</translation>
    </message>
    <message>
        <source>Syslog Server Address</source>
        <translation>Endereço do servidor syslog</translation>
    </message>
    <message>
        <source>Syslog Server Port</source>
        <translation>Porta do servidor syslog</translation>
    </message>
    <message>
        <source>Debug Levels</source>
        <translation>Níveis de depuração</translation>
    </message>
    <message>
        <source>Configure debug levels here</source>
        <translation>Configurar níveis de depuração</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Depuração</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Invalid Syslog Server Address</source>
        <translation>Endereço syslog inválido</translation>
    </message>
    <message>
        <source>Invalid Syslog Server Port</source>
        <translation>Porta syslog inválida</translation>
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
        <translation>Sincronizar linhas</translation>
    </message>
    <message>
        <source>Touch to cancel the callback</source>
        <translation>Toque para cancelar a rechamada</translation>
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
        <translation>Toque para sincronizar linhas</translation>
    </message>
</context>
</TS>
