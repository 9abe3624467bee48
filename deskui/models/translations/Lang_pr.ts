<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT">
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
        <translation>Gerir a ligação dos auscultadores</translation>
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
        <translation>Bipes de espera - chamadas internas</translation>
    </message>
    <message>
        <source>Play waiting beeps - External calls</source>
        <translation>Bipes de espera - chamadas externas</translation>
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
    <name>accessories</name>
    <message>
        <source>Use Headset</source>
        <translation>Usar auscultadores</translation>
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
    <name>Advance</name>
    <message>
        <source>Speaker MIC Volume</source>
        <translation>Microfone do altifalante</translation>
    </message>
    <message>
        <source>Headset MIC Volume</source>
        <translation>Microfone dos auscultadores</translation>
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
        <translation>Auscultadores</translation>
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
</TS>
