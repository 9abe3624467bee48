<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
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
        <translation>Select Account Code</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Assign account code</source>
        <translation>Assign account code</translation>
    </message>
    <message>
        <source>No account codes</source>
        <translation>No account codes</translation>
    </message>
    <message>
        <source>Account Code cannot be blank</source>
        <translation>Account Code cannot be blank</translation>
    </message>
    <message>
        <source>Invalid Account Code</source>
        <translation>Invalid Account Code</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>No results</translation>
    </message>
</context>
<context>
    <name>ActiveCallBox</name>
    <message>
        <source>Conference</source>
        <translation>Conference</translation>
    </message>
    <message>
        <source>Alarm call</source>
        <translation>Alarm call</translation>
    </message>
    <message>
        <source>Paging call</source>
        <translation>Paging call</translation>
    </message>
    <message>
        <source>Reminder call</source>
        <translation>Reminder call</translation>
    </message>
    <message>
        <source>Trunk Reservation call</source>
        <translation>Trunk Reservation call</translation>
    </message>
    <message>
        <source>Message Wait Notification</source>
        <translation>Message Wait Notification</translation>
    </message>
    <message>
        <source>Security Alarm</source>
        <translation>Security Alarm</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>From </source>
        <translation>From </translation>
    </message>
    <message>
        <source>Ringing...</source>
        <translation>Ringing...</translation>
    </message>
    <message>
        <source>Callback call</source>
        <translation>Callback call</translation>
    </message>
    <message>
        <source>Auto Redial call</source>
        <translation>Auto Redial call</translation>
    </message>
    <message>
        <source>Held call return</source>
        <translation>Held call return</translation>
    </message>
    <message>
        <source>Chained call</source>
        <translation>Chained call</translation>
    </message>
    <message>
        <source>Emergency Reporting call</source>
        <translation>Emergency Reporting call</translation>
    </message>
    <message>
        <source>Message Wait call</source>
        <translation>Message Wait call</translation>
    </message>
    <message>
        <source>Door Phone call</source>
        <translation>Door Phone call</translation>
    </message>
    <message>
        <source>Emergency Conference call</source>
        <translation>Emergency Conference call</translation>
    </message>
    <message>
        <source>Standby Alert call</source>
        <translation>Standby Alert call</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Incoming call</translation>
    </message>
    <message>
        <source>On hold</source>
        <translation>On hold</translation>
    </message>
    <message>
        <source>Remote hold</source>
        <translation>Remote hold</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Busy</translation>
    </message>
    <message>
        <source>Calling...</source>
        <translation>Calling...</translation>
    </message>
    <message>
        <source>Remote park</source>
        <translation>Remote park</translation>
    </message>
    <message>
        <source>In conference</source>
        <translation>In conference</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Wait, processing the call</source>
        <translation>Wait, processing the call</translation>
    </message>
    <message>
        <source>Request failed</source>
        <translation>Request failed</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Request timed out</translation>
    </message>
    <message>
        <source>Can&apos;t serve the request</source>
        <translation>Can&apos;t serve the request</translation>
    </message>
</context>
<context>
    <name>Advance</name>
    <message>
        <source>Speaker MIC Volume</source>
        <translation>Speaker MIC Volume</translation>
    </message>
    <message>
        <source>Headset MIC Volume</source>
        <translation>Headset MIC Volume</translation>
    </message>
    <message>
        <source>Handset MIC Volume</source>
        <translation>Handset MIC Volume</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Advanced Settings</translation>
    </message>
</context>
<context>
    <name>AlarmAndReminder</name>
    <message>
        <source>Once only</source>
        <translation>Once only</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>Operator assisted</source>
        <translation>Operator assisted</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>No alarms</source>
        <translation>No alarms</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>No reminders</translation>
    </message>
    <message>
        <source>New Alarm</source>
        <translation>New Alarm</translation>
    </message>
    <message>
        <source>New Reminder</source>
        <translation>New Reminder</translation>
    </message>
</context>
<context>
    <name>BlfExtensionIntercom</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Invalid Index Number</source>
        <translation>Invalid Index Number</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Invalid Extension Number</translation>
    </message>
    <message>
        <source>Index Number</source>
        <translation>Index Number</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Can&apos;t configured. Contact not available.</source>
        <translation>Can&apos;t configured. Contact not available.</translation>
    </message>
    <message>
        <source>Already configured</source>
        <translation>Already configured</translation>
    </message>
</context>
<context>
    <name>BlfExternalNumber</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>External Number</translation>
    </message>
    <message>
        <source>Invalid name. &lt;,&gt;,&quot; and special characters are not allowed.</source>
        <translation>Invalid name. &lt;,&gt;,&quot; and special characters are not allowed.</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Invalid Number</translation>
    </message>
</context>
<context>
    <name>BlfTrunk</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Port Type</source>
        <translation>Port Type</translation>
    </message>
    <message>
        <source>Port Number</source>
        <translation>Port Number</translation>
    </message>
    <message>
        <source>Channel Number</source>
        <translation>Channel Number</translation>
    </message>
    <message>
        <source>Call Appearance</source>
        <translation>Call Appearance</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Invalid Port Number</source>
        <translation>Invalid Port Number</translation>
    </message>
    <message>
        <source>Invalid Channel Number</source>
        <translation>Invalid Channel Number</translation>
    </message>
    <message>
        <source>Already configured</source>
        <translation>Already configured</translation>
    </message>
</context>
<context>
    <name>CallEditBox</name>
    <message>
        <source>Dial...</source>
        <translation>Dial...</translation>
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
        <translation>General Orbit</translation>
    </message>
    <message>
        <source>Orbit Number</source>
        <translation>Orbit Number</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Extension Number</translation>
    </message>
    <message>
        <source>Page Zone</source>
        <translation>Page Zone</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Invalid Extension Number</translation>
    </message>
    <message>
        <source>Wrong Page Zone</source>
        <translation>Wrong Page Zone</translation>
    </message>
    <message>
        <source>Invalid Orbit Number</source>
        <translation>Invalid Orbit Number</translation>
    </message>
    <message>
        <source>Page Zones</source>
        <translation>Page Zones</translation>
    </message>
</context>
<context>
    <name>CallFeatureDelegate</name>
    <message>
        <source>Page Zone - </source>
        <translation>Page Zone - </translation>
    </message>
</context>
<context>
    <name>CallFeatureOptions</name>
    <message>
        <source>Call Park</source>
        <translation>Call Park</translation>
    </message>
    <message>
        <source>Personal Park</source>
        <translation>Personal Park</translation>
    </message>
    <message>
        <source>General Park</source>
        <translation>General Park</translation>
    </message>
    <message>
        <source>Call Retrieve</source>
        <translation>Call Retrieve</translation>
    </message>
    <message>
        <source>Personal Orbit</source>
        <translation>Personal Orbit</translation>
    </message>
    <message>
        <source>General Orbit</source>
        <translation>General Orbit</translation>
    </message>
</context>
<context>
    <name>CallForward</name>
    <message>
        <source>Forward on Voicemail</source>
        <translation>Forward on Voicemail</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Not Configured</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Always</translation>
    </message>
    <message>
        <source>When busy</source>
        <translation>When busy</translation>
    </message>
    <message>
        <source>When no-reply</source>
        <translation>When no-reply</translation>
    </message>
    <message>
        <source>When busy or no-reply</source>
        <translation>When busy or no-reply</translation>
    </message>
    <message>
        <source>When not registered</source>
        <translation>When not registered</translation>
    </message>
    <message>
        <source>Forwarded External Number will use Trunk Access Code </source>
        <translation>Forwarded External Number will use Trunk Access Code </translation>
    </message>
    <message>
        <source>. Tap here to change.</source>
        <translation>. Tap here to change.</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>to Voicemail</source>
        <translation>to Voicemail</translation>
    </message>
    <message>
        <source>to </source>
        <translation>to </translation>
    </message>
    <message>
        <source>Forward - Day Time</source>
        <translation>Forward - Day Time</translation>
    </message>
    <message>
        <source>Forward - Working hours</source>
        <translation>Forward - Working hours</translation>
    </message>
    <message>
        <source>Forward - Break hours</source>
        <translation>Forward - Break hours</translation>
    </message>
    <message>
        <source>Forward - Night/Break Time</source>
        <translation>Forward - Night/Break Time</translation>
    </message>
    <message>
        <source>Forward - Non-working hours</source>
        <translation>Forward - Non-working hours</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Trunk Access Code</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Invalid Number</translation>
    </message>
</context>
<context>
    <name>CallLog</name>
    <message>
        <source>Delete All</source>
        <translation>Delete All</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Trunk Access Code</translation>
    </message>
    <message>
        <source>To use another trunk</source>
        <translation>To use another trunk</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Call Logs - Missed</source>
        <translation>Call Logs - Missed</translation>
    </message>
    <message>
        <source>Call Logs - Received</source>
        <translation>Call Logs - Received</translation>
    </message>
    <message>
        <source>Call Logs - Dialed</source>
        <translation>Call Logs - Dialed</translation>
    </message>
    <message>
        <source>No missed calls</source>
        <translation>No missed calls</translation>
    </message>
    <message>
        <source>No received calls</source>
        <translation>No received calls</translation>
    </message>
    <message>
        <source>No dialed calls</source>
        <translation>No dialed calls</translation>
    </message>
    <message>
        <source>Number is absent. Can&apos;t make call.</source>
        <translation>Number is absent. Can&apos;t make call.</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Missed Calls?</source>
        <translation>Are you sure you want to delete all Missed Calls?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Received Calls?</source>
        <translation>Are you sure you want to delete all Received Calls?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Dialed Calls?</source>
        <translation>Are you sure you want to delete all Dialed Calls?</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Invalid Number</translation>
    </message>
    <message>
        <source>Invalid Trunk Access Code</source>
        <translation>Invalid Trunk Access Code</translation>
    </message>
    <message>
        <source>Edit Number</source>
        <translation>Edit Number</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Private</translation>
    </message>
</context>
<context>
    <name>CallPickUpScreen</name>
    <message>
        <source>Extension Number</source>
        <translation>Extension Number</translation>
    </message>
    <message>
        <source>No call to pickup</source>
        <translation>No call to pickup</translation>
    </message>
    <message>
        <source>No message wait</source>
        <translation>No message wait</translation>
    </message>
    <message>
        <source>Pickup</source>
        <translation>Pickup</translation>
    </message>
    <message>
        <source>Message Wait</source>
        <translation>Message Wait</translation>
    </message>
    <message>
        <source>Getting list of incoming call in your group...</source>
        <translation>Getting list of incoming call in your group...</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Can&apos;t serve. Wait and try again, or restart the phone.</source>
        <translation>Can&apos;t serve. Wait and try again, or restart the phone.</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Invalid Extension Number</translation>
    </message>
</context>
<context>
    <name>CallScreen</name>
    <message>
        <source>Can&apos;t serve the request</source>
        <translation>Can&apos;t serve the request</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Transfer to</source>
        <translation>Transfer to</translation>
    </message>
    <message>
        <source>Conference with</source>
        <translation>Conference with</translation>
    </message>
</context>
<context>
    <name>ConferenceCallView</name>
    <message>
        <source>Conference</source>
        <translation>Conference</translation>
    </message>
    <message>
        <source>No party</source>
        <translation>No party</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>ConfirmationDialog</name>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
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
        <translation>Contacts</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>No contacts</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Select the contact</source>
        <translation>Select the contact</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>Add Contact</source>
        <translation>Add Contact</translation>
    </message>
    <message>
        <source>Edit Contact</source>
        <translation>Edit Contact</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>No results</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Remove from Favorites</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Add to Favorites</translation>
    </message>
    <message>
        <source>Disable Presence</source>
        <translation>Disable Presence</translation>
    </message>
    <message>
        <source>Enable Presence</source>
        <translation>Enable Presence</translation>
    </message>
    <message>
        <source>Can&apos;t add. Favorites is full.</source>
        <translation>Can&apos;t add. Favorites is full.</translation>
    </message>
    <message>
        <source>Invalid Name</source>
        <translation>Invalid Name</translation>
    </message>
    <message>
        <source>Invalid name. &lt;,&gt;,</source>
        <translation>Invalid name. &lt;,&gt;,</translation>
    </message>
    <message>
        <source> and special characters are not allowed.</source>
        <translation> and special characters are not allowed.</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Invalid Number</translation>
    </message>
    <message>
        <source>Presence Subscription not allowed. Presence Status will not be updated.</source>
        <translation>Presence Subscription not allowed. Presence Status will not be updated.</translation>
    </message>
    <message>
        <source>Request rejected. Presence Status will not be updated.</source>
        <translation>Request rejected. Presence Status will not be updated.</translation>
    </message>
    <message>
        <source>Can&apos;t enable presence. Not enough resources.</source>
        <translation>Can&apos;t enable presence. Not enough resources.</translation>
    </message>
</context>
<context>
    <name>DNSSetting</name>
    <message>
        <source>DNS Server</source>
        <translation>DNS Server</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Primary DNS Address</source>
        <translation>Primary DNS Address</translation>
    </message>
    <message>
        <source>Secondary DNS Address</source>
        <translation>Secondary DNS Address</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Invalid Primary DNS Server Address</source>
        <translation>Invalid Primary DNS Server Address</translation>
    </message>
    <message>
        <source>Invalid Secondary DNS Server Address</source>
        <translation>Invalid Secondary DNS Server Address</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>DNS Settings</translation>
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
        <translation>User Interface</translation>
    </message>
    <message>
        <source>UI Advance</source>
        <translation>UI Advance</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Call</translation>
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
        <translation>Debug Levels</translation>
    </message>
</context>
<context>
    <name>DepGrpCallFwdScreen</name>
    <message>
        <source>Department Group Number</source>
        <translation>Department Group Number</translation>
    </message>
    <message>
        <source>Select the contact</source>
        <translation>Select the contact</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Forward on Voicemail</source>
        <translation>Forward on Voicemail</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Always</translation>
    </message>
    <message>
        <source>When busy</source>
        <translation>When busy</translation>
    </message>
    <message>
        <source>When no-reply</source>
        <translation>When no-reply</translation>
    </message>
    <message>
        <source>When busy or no-reply</source>
        <translation>When busy or no-reply</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No contacts</source>
        <translation>No contacts</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>No results</translation>
    </message>
    <message>
        <source>Can&apos;t serve your request. Wait and try again, or restart the phone.</source>
        <translation>Can&apos;t serve your request. Wait and try again, or restart the phone.</translation>
    </message>
    <message>
        <source>to Voicemail</source>
        <translation>to Voicemail</translation>
    </message>
    <message>
        <source>to </source>
        <translation>to </translation>
    </message>
    <message>
        <source>Invalid Department Group Number</source>
        <translation>Invalid Department Group Number</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Invalid Number</translation>
    </message>
</context>
<context>
    <name>DialInConference</name>
    <message>
        <source>Schedule Conference</source>
        <translation>Schedule Conference</translation>
    </message>
    <message>
        <source>Cancel Conference</source>
        <translation>Cancel Conference</translation>
    </message>
    <message>
        <source>Join Conference</source>
        <translation>Join Conference</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Conference Number</source>
        <translation>Conference Number</translation>
    </message>
    <message>
        <source>Conference Password</source>
        <translation>Conference Password</translation>
    </message>
    <message>
        <source>Dial-In Conference</source>
        <translation>Dial-In Conference</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>Invalid Conference Number</source>
        <translation>Invalid Conference Number</translation>
    </message>
    <message>
        <source>Wrong Conference Password</source>
        <translation>Wrong Conference Password</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Wrong Password</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Default password %1 not allowed</translation>
    </message>
</context>
<context>
    <name>DisplaySetting</name>
    <message>
        <source>Brightness Level</source>
        <translation>Brightness Level</translation>
    </message>
    <message>
        <source>Backlight Off Timer</source>
        <translation>Backlight Off Timer</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(sec)</translation>
    </message>
    <message>
        <source>Inactivity Timer</source>
        <translation>Inactivity Timer</translation>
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
        <translation>Invalid Backlight Off Timer</translation>
    </message>
    <message>
        <source>Invalid Inactivity Timer value</source>
        <translation>Invalid Inactivity Timer value</translation>
    </message>
</context>
<context>
    <name>DoNotDisturbScreen</name>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>DND Messages are not configured</source>
        <translation>DND Messages are not configured</translation>
    </message>
    <message>
        <source>DND for</source>
        <translation>DND for</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>DND Message</source>
        <translation>DND Message</translation>
    </message>
    <message>
        <source>All Calls</source>
        <translation>All Calls</translation>
    </message>
    <message>
        <source>Internal Calls</source>
        <translation>Internal Calls</translation>
    </message>
    <message>
        <source>External Calls</source>
        <translation>External Calls</translation>
    </message>
    <message>
        <source>DND</source>
        <translation>DND</translation>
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
        <translation>Lock Level</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Lock Timer</source>
        <translation>Lock Timer</translation>
    </message>
    <message>
        <source>(min)</source>
        <translation>(min)</translation>
    </message>
    <message>
        <source>No Calls</source>
        <translation>No Calls</translation>
    </message>
    <message>
        <source>Local Calls</source>
        <translation>Local Calls</translation>
    </message>
    <message>
        <source>Regional Calls</source>
        <translation>Regional Calls</translation>
    </message>
    <message>
        <source>National Calls</source>
        <translation>National Calls</translation>
    </message>
    <message>
        <source>International Calls</source>
        <translation>International Calls</translation>
    </message>
    <message>
        <source>All Calls</source>
        <translation>All Calls</translation>
    </message>
    <message>
        <source>Limited Calls 1</source>
        <translation>Limited Calls 1</translation>
    </message>
    <message>
        <source>Limited Calls 2</source>
        <translation>Limited Calls 2</translation>
    </message>
    <message>
        <source>Limited Calls 3</source>
        <translation>Limited Calls 3</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Dynamic Lock</translation>
    </message>
    <message>
        <source>Invalid Lock Timer</source>
        <translation>Invalid Lock Timer</translation>
    </message>
</context>
<context>
    <name>FollowMe</name>
    <message>
        <source>Follow Me</source>
        <translation>Follow Me</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Extension Number</source>
        <translation>Extension Number</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Invalid Extension Number</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Wrong Password</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Default password %1 not allowed</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>Keypad is locked</source>
        <translation>Keypad is locked</translation>
    </message>
    <message>
        <source>Updating Contacts...</source>
        <translation>Updating Contacts...</translation>
    </message>
    <message>
        <source>Updating Account Codes...</source>
        <translation>Updating Account Codes...</translation>
    </message>
    <message>
        <source>DSS Call Pickup not allowed</source>
        <translation>DSS Call Pickup not allowed</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>Extension with Intercom</source>
        <translation>Extension with Intercom</translation>
    </message>
    <message>
        <source>Trunk</source>
        <translation>Trunk</translation>
    </message>
    <message>
        <source>Corporate Directory</source>
        <translation>Corporate Directory</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>External Number</translation>
    </message>
    <message>
        <source>Assign Softkey</source>
        <translation>Assign Softkey</translation>
    </message>
    <message>
        <source>BLF Subscription not allowed. BLF Status will not be updated.</source>
        <translation>BLF Subscription not allowed. BLF Status will not be updated.</translation>
    </message>
    <message>
        <source>Request rejected. BLF Status will not be updated.</source>
        <translation>Request rejected. BLF Status will not be updated.</translation>
    </message>
    <message>
        <source>Shorcut not available to swap</source>
        <translation>Shorcut not available to swap</translation>
    </message>
    <message>
        <source>Can&apos;t remove the shortcut.</source>
        <translation>Can&apos;t remove the shortcut.</translation>
    </message>
</context>
<context>
    <name>HotlineScreen</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Hotline on</source>
        <translation>Hotline on</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Trunk Access Code</source>
        <translation>Trunk Access Code</translation>
    </message>
    <message>
        <source>Hotline Timer</source>
        <translation>Hotline Timer</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(sec)</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>External Number</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Not Configured</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Hotline</translation>
    </message>
    <message>
        <source>Invalid Trunk Access Code</source>
        <translation>Invalid Trunk Access Code</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Invalid Number</translation>
    </message>
    <message>
        <source>Invalid Hotline Timer</source>
        <translation>Invalid Hotline Timer</translation>
    </message>
    <message>
        <source>Invalid Timer</source>
        <translation>Invalid Timer</translation>
    </message>
</context>
<context>
    <name>KeypadLockScreen</name>
    <message>
        <source>Processing...</source>
        <translation>Processing...</translation>
    </message>
</context>
<context>
    <name>LockScreen</name>
    <message>
        <source>User Password</source>
        <translation>User Password</translation>
    </message>
    <message>
        <source>Keypad Lock</source>
        <translation>Keypad Lock</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Dynamic Lock</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Default password %1 not allowed</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Wrong Password</translation>
    </message>
</context>
<context>
    <name>MACCloning</name>
    <message>
        <source>Use Clone MAC</source>
        <translation>Use Clone MAC</translation>
    </message>
    <message>
        <source>Clone MAC Address</source>
        <translation>Clone MAC Address</translation>
    </message>
    <message>
        <source>MAC Cloning</source>
        <translation>MAC Cloning</translation>
    </message>
    <message>
        <source>Invalid MAC Address</source>
        <translation>Invalid MAC Address</translation>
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
        <translation>Open</translation>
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
        <translation>Password must be 10 or 26 Hex (0-9, A-F) digits, or 5 or 13 characters</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</source>
        <translation>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</translation>
    </message>
    <message>
        <source>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</source>
        <translation>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>SSID</source>
        <translation>SSID</translation>
    </message>
    <message>
        <source>Security Mode</source>
        <translation>Security Mode</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Manually Add Network</source>
        <translation>Manually Add Network</translation>
    </message>
    <message>
        <source>Invalid SSID</source>
        <translation>Invalid SSID</translation>
    </message>
</context>
<context>
    <name>MenuScreen</name>
    <message>
        <source>Keypad is locked</source>
        <translation>Keypad is locked</translation>
    </message>
    <message>
        <source>Can&apos;t start PCAP</source>
        <translation>Can&apos;t start PCAP</translation>
    </message>
    <message>
        <source>PCAP Started</source>
        <translation>PCAP Started</translation>
    </message>
    <message>
        <source>PCAP stopped</source>
        <translation>PCAP stopped</translation>
    </message>
    <message>
        <source>Sorry! Can&apos;t serve your request right now</source>
        <translation>Sorry! Can&apos;t serve your request right now</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Voicemail</translation>
    </message>
    <message>
        <source>Retrieve Message Wait</source>
        <translation>Retrieve Message Wait</translation>
    </message>
    <message>
        <source>Select option</source>
        <translation>Select option</translation>
    </message>
    <message>
        <source>No new messages</source>
        <translation>No new messages</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the contact?</source>
        <translation>Are you sure you want to delete the contact?</translation>
    </message>
    <message>
        <source>SA Mode not allowed</source>
        <translation>SA Mode not allowed</translation>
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
        <translation>Settings</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>Shortcut is full</source>
        <translation>Shortcut is full</translation>
    </message>
</context>
<context>
    <name>NetworkSetting</name>
    <message>
        <source>Static IP Parameters</source>
        <translation>Static IP Parameters</translation>
    </message>
    <message>
        <source>Configure IP Address, Subnet Mask and Gateway Address</source>
        <translation>Configure IP Address, Subnet Mask and Gateway Address</translation>
    </message>
    <message>
        <source>PPPoE Parameters</source>
        <translation>PPPoE Parameters</translation>
    </message>
    <message>
        <source>Configure PPPoE User ID, Password</source>
        <translation>Configure PPPoE User ID, Password</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>DNS Settings</translation>
    </message>
    <message>
        <source>Configure DNS Server</source>
        <translation>Configure DNS Server</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Server Settings</translation>
    </message>
    <message>
        <source>Configure Server Address and Port</source>
        <translation>Configure Server Address and Port</translation>
    </message>
    <message>
        <source>VLAN Settings</source>
        <translation>VLAN Settings</translation>
    </message>
    <message>
        <source>Configure VLAN ID and CoS</source>
        <translation>Configure VLAN ID and CoS</translation>
    </message>
    <message>
        <source>Speed and Duplex Settings</source>
        <translation>Speed and Duplex Settings</translation>
    </message>
    <message>
        <source>Configure Link Speed and Duplex Mode</source>
        <translation>Configure Link Speed and Duplex Mode</translation>
    </message>
    <message>
        <source>MAC Cloning</source>
        <translation>MAC Cloning</translation>
    </message>
    <message>
        <source>Configure Clone MAC Address</source>
        <translation>Configure Clone MAC Address</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC Address</translation>
    </message>
    <message>
        <source>Connection Type</source>
        <translation>Connection Type</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>PPPoE</source>
        <translation>PPPoE</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>Not available</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Alert 1</source>
        <translation>Alert 1</translation>
    </message>
    <message>
        <source>Alert 2</source>
        <translation>Alert 2</translation>
    </message>
    <message>
        <source>Alert 3</source>
        <translation>Alert 3</translation>
    </message>
    <message>
        <source>Alert 4</source>
        <translation>Alert 4</translation>
    </message>
    <message>
        <source>Notification tone</source>
        <translation>Notification tone</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Play Notification tone</source>
        <translation>Play Notification tone</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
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
        <translation>Static</translation>
    </message>
    <message>
        <source>Static IP Parameters</source>
        <translation>Static IP Parameters</translation>
    </message>
    <message>
        <source>Configure IP Address, Subnet Mask and Gateway Address</source>
        <translation>Configure IP Address, Subnet Mask and Gateway Address</translation>
    </message>
    <message>
        <source>DNS Settings</source>
        <translation>DNS Settings</translation>
    </message>
    <message>
        <source>Configure DNS Server</source>
        <translation>Configure DNS Server</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Server Settings</translation>
    </message>
    <message>
        <source>Configure Server Address and Port</source>
        <translation>Configure Server Address and Port</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Connection Type</source>
        <translation>Connection Type</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Network Parameters</source>
        <translation>Network Parameters</translation>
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
        <translation>Default</translation>
    </message>
    <message>
        <source>Set Day/Night Mode</source>
        <translation>Set Day/Night Mode</translation>
    </message>
    <message>
        <source>Day/Night Mode</source>
        <translation>Day/Night Mode</translation>
    </message>
    <message>
        <source>Working Hours</source>
        <translation>Working Hours</translation>
    </message>
    <message>
        <source>Non-Working Hours</source>
        <translation>Non-Working Hours</translation>
    </message>
    <message>
        <source>Break Hours</source>
        <translation>Break Hours</translation>
    </message>
    <message>
        <source>As per System Time Table</source>
        <translation>As per System Time Table</translation>
    </message>
</context>
<context>
    <name>OneTouchXfer</name>
    <message>
        <source>Extension Number</source>
        <translation>Extension Number</translation>
    </message>
    <message>
        <source>Fixed Transfer Number</source>
        <translation>Fixed Transfer Number</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Invalid Extension Number</translation>
    </message>
</context>
<context>
    <name>PPPoe</name>
    <message>
        <source>User ID</source>
        <translation>User ID</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Service Name</source>
        <translation>Service Name</translation>
    </message>
    <message>
        <source>PPPoE Parameters</source>
        <translation>PPPoE Parameters</translation>
    </message>
    <message>
        <source>Invalid User ID</source>
        <translation>Invalid User ID</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Wrong Password</translation>
    </message>
</context>
<context>
    <name>PendingCallView</name>
    <message>
        <source>Private</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Conference</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>Trunk Reservation call</source>
        <translation>Trunk Reservation call</translation>
    </message>
    <message>
        <source>Message Wait Notification</source>
        <translation>Message Wait Notification</translation>
    </message>
    <message>
        <source>Security Alarm</source>
        <translation>Security Alarm</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>PhoneSetting</name>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsche</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italiano</translation>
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
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Ringtones and Alerts</source>
        <translation>Ringtones and Alerts</translation>
    </message>
    <message>
        <source>Customize the ringer tunes and alert notifications</source>
        <translation>Customize the ringer tunes and alert notifications</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Change display settings</source>
        <translation>Change display settings</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Time Format</translation>
    </message>
    <message>
        <source>Change time format</source>
        <translation>Change time format</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Manage automatic answer of the call </source>
        <translation>Manage automatic answer of the call </translation>
    </message>
    <message>
        <source>Fixed Transfer Number</source>
        <translation>Fixed Transfer Number</translation>
    </message>
    <message>
        <source>Configure the number for one touch transfer</source>
        <translation>Configure the number for one touch transfer</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Accessories</translation>
    </message>
    <message>
        <source>Manage Headset connectivity</source>
        <translation>Manage Headset connectivity</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Advanced Settings</translation>
    </message>
    <message>
        <source>Change advanced audio settings like MIC Volume etc.</source>
        <translation>Change advanced audio settings like MIC Volume etc.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Phone Settings</source>
        <translation>Phone Settings</translation>
    </message>
</context>
<context>
    <name>PhoneStatus</name>
    <message>
        <source>Not available</source>
        <translation>Not available</translation>
    </message>
    <message>
        <source>MAC Address: </source>
        <translation>MAC Address: </translation>
    </message>
    <message>
        <source>Current Connection: </source>
        <translation>Current Connection: </translation>
    </message>
    <message>
        <source>On Ethernet</source>
        <translation>On Ethernet</translation>
    </message>
    <message>
        <source>Firmware Version: </source>
        <translation>Firmware Version: </translation>
    </message>
    <message>
        <source>Kernel Date: </source>
        <translation>Kernel Date: </translation>
    </message>
    <message>
        <source>IP Address: </source>
        <translation>IP Address: </translation>
    </message>
    <message>
        <source>Subnet Mask: </source>
        <translation>Subnet Mask: </translation>
    </message>
    <message>
        <source>Gateway: </source>
        <translation>Gateway: </translation>
    </message>
    <message>
        <source>Primary DNS Address: </source>
        <translation>Primary DNS Address: </translation>
    </message>
    <message>
        <source>Secondary DNS Address: </source>
        <translation>Secondary DNS Address: </translation>
    </message>
    <message>
        <source>Server Address: </source>
        <translation>Server Address: </translation>
    </message>
    <message>
        <source>Server Port: </source>
        <translation>Server Port: </translation>
    </message>
    <message>
        <source>Wi-Fi Connection Status: </source>
        <translation>Wi-Fi Connection Status: </translation>
    </message>
    <message>
        <source>Wi-Fi Signal Strength: </source>
        <translation>Wi-Fi Signal Strength: </translation>
    </message>
    <message>
        <source>Wi-Fi MAC Address: </source>
        <translation>Wi-Fi MAC Address: </translation>
    </message>
    <message>
        <source>SIP ID: </source>
        <translation>SIP ID: </translation>
    </message>
    <message>
        <source>Registrar Server Address: </source>
        <translation>Registrar Server Address: </translation>
    </message>
    <message>
        <source>Registration Time: </source>
        <translation>Registration Time: </translation>
    </message>
    <message>
        <source>Active Server Address: </source>
        <translation>Active Server Address: </translation>
    </message>
    <message>
        <source>Phone Info</source>
        <translation>Phone Info</translation>
    </message>
    <message>
        <source>On Wi-Fi</source>
        <translation>On Wi-Fi</translation>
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
        <translation>Enter PIN</translation>
    </message>
    <message>
        <source>Invalid PIN</source>
        <translation>Invalid PIN</translation>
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
        <translation>Mar</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>Apr</translation>
    </message>
    <message>
        <source>May</source>
        <translation>May</translation>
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
        <translation>Oct</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>Dec</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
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
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Department Group</source>
        <translation>Department Group</translation>
    </message>
    <message>
        <source>Quick Dial</source>
        <translation>Quick Dial</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Loop</translation>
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
        <translation>Trunk Group</translation>
    </message>
    <message>
        <source>VMS</source>
        <translation>VMS</translation>
    </message>
    <message>
        <source>SIP Trunk</source>
        <translation>SIP Trunk</translation>
    </message>
    <message>
        <source>SIP Extension</source>
        <translation>SIP Extension</translation>
    </message>
    <message>
        <source>Virtual Extension</source>
        <translation>Virtual Extension</translation>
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
        <translation>ISDN Terminal</translation>
    </message>
    <message>
        <source>Magneto</source>
        <translation>Magneto</translation>
    </message>
    <message>
        <source>Door Phone</source>
        <translation>Door Phone</translation>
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
        <translation>Call Logs</translation>
    </message>
    <message>
        <source>Redial</source>
        <translation>Redial</translation>
    </message>
    <message>
        <source>Pickup</source>
        <translation>Pickup</translation>
    </message>
    <message>
        <source>Selective Pickup</source>
        <translation>Selective Pickup</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Follow Me</source>
        <translation>Follow Me</translation>
    </message>
    <message>
        <source>Dynamic Lock</source>
        <translation>Dynamic Lock</translation>
    </message>
    <message>
        <source>Hotline</source>
        <translation>Hotline</translation>
    </message>
    <message>
        <source>Alarm &amp; Reminder</source>
        <translation>Alarm &amp; Reminder</translation>
    </message>
    <message>
        <source>DND</source>
        <translation>DND</translation>
    </message>
    <message>
        <source>Dial-In Conference</source>
        <translation>Dial-In Conference</translation>
    </message>
    <message>
        <source>Call Retrieve</source>
        <translation>Call Retrieve</translation>
    </message>
    <message>
        <source>Room Monitoring</source>
        <translation>Room Monitoring</translation>
    </message>
    <message>
        <source>Last Caller Recall</source>
        <translation>Last Caller Recall</translation>
    </message>
    <message>
        <source>Call Supervision</source>
        <translation>Call Supervision</translation>
    </message>
    <message>
        <source>Live Call Screening</source>
        <translation>Live Call Screening</translation>
    </message>
    <message>
        <source>Walk-In</source>
        <translation>Walk-In</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>User Password</translation>
    </message>
    <message>
        <source>Paging</source>
        <translation>Paging</translation>
    </message>
    <message>
        <source>Meet Me Paging</source>
        <translation>Meet Me Paging</translation>
    </message>
    <message>
        <source>Cancel All Features</source>
        <translation>Cancel All Features</translation>
    </message>
    <message>
        <source>Selective Port Access</source>
        <translation>Selective Port Access</translation>
    </message>
    <message>
        <source>Account Code</source>
        <translation>Account Code</translation>
    </message>
    <message>
        <source>Keypad Lock</source>
        <translation>Keypad Lock</translation>
    </message>
    <message>
        <source>CLIR</source>
        <translation>CLIR</translation>
    </message>
    <message>
        <source>Call Cost Display</source>
        <translation>Call Cost Display</translation>
    </message>
    <message>
        <source>Message Wait</source>
        <translation>Message Wait</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Voicemail</translation>
    </message>
    <message>
        <source>Extension with Intercom</source>
        <translation>Extension with Intercom</translation>
    </message>
    <message>
        <source>Callback</source>
        <translation>Callback</translation>
    </message>
    <message>
        <source>Auto Redial</source>
        <translation>Auto Redial</translation>
    </message>
    <message>
        <source>DND - Override</source>
        <translation>DND - Override</translation>
    </message>
    <message>
        <source>Interrupt Request</source>
        <translation>Interrupt Request</translation>
    </message>
    <message>
        <source>Barge-In</source>
        <translation>Barge-In</translation>
    </message>
    <message>
        <source>Raid</source>
        <translation>Raid</translation>
    </message>
    <message>
        <source>Trunk Reservation</source>
        <translation>Trunk Reservation</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Conference</translation>
    </message>
    <message>
        <source>Add Party</source>
        <translation>Add Party</translation>
    </message>
    <message>
        <source>Include Party</source>
        <translation>Include Party</translation>
    </message>
    <message>
        <source>Rejoin Conference</source>
        <translation>Rejoin Conference</translation>
    </message>
    <message>
        <source>Terminate Conference</source>
        <translation>Terminate Conference</translation>
    </message>
    <message>
        <source>Leave Temporarily</source>
        <translation>Leave Temporarily</translation>
    </message>
    <message>
        <source>Personal Park</source>
        <translation>Personal Park</translation>
    </message>
    <message>
        <source>General Park</source>
        <translation>General Park</translation>
    </message>
    <message>
        <source>Flashing on Trunk</source>
        <translation>Flashing on Trunk</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Forced Answer</source>
        <translation>Forced Answer</translation>
    </message>
    <message>
        <source>Forced Disconnection</source>
        <translation>Forced Disconnection</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Hold</translation>
    </message>
    <message>
        <source>Global Hold</source>
        <translation>Global Hold</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Unmute</translation>
    </message>
    <message>
        <source>Chaining</source>
        <translation>Chaining</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>Transfer to Voicemail</source>
        <translation>Transfer to Voicemail</translation>
    </message>
    <message>
        <source>Open a Door</source>
        <translation>Open a Door</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Acknowledge</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>Unhold</source>
        <translation>Unhold</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Reject</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>Trunk</source>
        <translation>Trunk</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>PIN Dialing</source>
        <translation>PIN Dialing</translation>
    </message>
    <message>
        <source>Department Call Forward</source>
        <translation>Department Call Forward</translation>
    </message>
    <message>
        <source>SA Mode</source>
        <translation>SA Mode</translation>
    </message>
    <message>
        <source>Open Tolva Door</source>
        <translation>Open Tolva Door</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>Phone Settings</source>
        <translation>Phone Settings</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>Wi-Fi Settings</source>
        <translation>Wi-Fi Settings</translation>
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
        <translation>Phone Info</translation>
    </message>
    <message>
        <source>Corporate Directory</source>
        <translation>Corporate Directory</translation>
    </message>
    <message>
        <source>External Number</source>
        <translation>External Number</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>(Poor)</source>
        <translation>(Poor)</translation>
    </message>
    <message>
        <source>(Average)</source>
        <translation>(Average)</translation>
    </message>
    <message>
        <source>(Good)</source>
        <translation>(Good)</translation>
    </message>
    <message>
        <source>(Excellent)</source>
        <translation>(Excellent)</translation>
    </message>
    <message>
        <source>Wi-Fi is disabled</source>
        <translation>Wi-Fi is disabled</translation>
    </message>
    <message>
        <source>Wi-Fi adapter not found</source>
        <translation>Wi-Fi adapter not found</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Not Configured</translation>
    </message>
    <message>
        <source>Connecting with </source>
        <translation>Connecting with </translation>
    </message>
    <message>
        <source>Not Connected - </source>
        <translation>Not Connected - </translation>
    </message>
    <message>
        <source>Disconnecting - </source>
        <translation>Disconnecting - </translation>
    </message>
    <message>
        <source>Connected with </source>
        <translation>Connected with </translation>
    </message>
    <message>
        <source>Detecting Wi-Fi adapter...</source>
        <translation>Detecting Wi-Fi adapter...</translation>
    </message>
    <message>
        <source>Can&apos;t process this request until the last one is done</source>
        <translation>Can&apos;t process this request until the last one is done</translation>
    </message>
    <message>
        <source>Can&apos;t serve the request. Wait and try again, or restart the phone</source>
        <translation>Can&apos;t serve the request. Wait and try again, or restart the phone</translation>
    </message>
    <message>
        <source>Not Allowed</source>
        <translation>Not Allowed</translation>
    </message>
    <message>
        <source>Keypad is locked</source>
        <translation>Keypad is locked</translation>
    </message>
    <message>
        <source>Wi-Fi adapter is not connected. Connect Wi-Fi adapter first.</source>
        <translation>Wi-Fi adapter is not connected. Connect Wi-Fi adapter first.</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Processing...</translation>
    </message>
    <message>
        <source>Applying Language...</source>
        <translation>Applying Language...</translation>
    </message>
</context>
<context>
    <name>QwertyAlphaNumeric</name>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>QwertyPureNumeric</name>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>Ringer</name>
    <message>
        <source>Immediately</source>
        <translation>Immediately</translation>
    </message>
    <message>
        <source>After Delay</source>
        <translation>After Delay</translation>
    </message>
    <message>
        <source>Ring Off</source>
        <translation>Ring Off</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Speaker</translation>
    </message>
    <message>
        <source>Headset</source>
        <translation>Headset</translation>
    </message>
    <message>
        <source>Ringtones</source>
        <translation>Ringtones</translation>
    </message>
    <message>
        <source>Customize the ringer tone for different calls</source>
        <translation>Customize the ringer tone for different calls</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Customize the alert tone and notification settings</source>
        <translation>Customize the alert tone and notification settings</translation>
    </message>
    <message>
        <source>Play Ring/Notification on</source>
        <translation>Play Ring/Notification on</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Ringer Volume</source>
        <translation>Ringer Volume</translation>
    </message>
    <message>
        <source>Notification Volume</source>
        <translation>Notification Volume</translation>
    </message>
    <message>
        <source>Play Ring</source>
        <translation>Play Ring</translation>
    </message>
    <message>
        <source>Ringer Delay Timer</source>
        <translation>Ringer Delay Timer</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(sec)</translation>
    </message>
    <message>
        <source>Ring Acknowledge Timer</source>
        <translation>Ring Acknowledge Timer</translation>
    </message>
    <message>
        <source>Play Key Tone</source>
        <translation>Play Key Tone</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Ringtones and Alerts</source>
        <translation>Ringtones and Alerts</translation>
    </message>
    <message>
        <source>Invalid Ringer Delay Timer</source>
        <translation>Invalid Ringer Delay Timer</translation>
    </message>
    <message>
        <source>Invalid Ring Acknowlegde Timer</source>
        <translation>Invalid Ring Acknowlegde Timer</translation>
    </message>
</context>
<context>
    <name>RingerTune</name>
    <message>
        <source>Internal calls</source>
        <translation>Internal calls</translation>
    </message>
    <message>
        <source>External calls</source>
        <translation>External calls</translation>
    </message>
    <message>
        <source>Priority calls</source>
        <translation>Priority calls</translation>
    </message>
    <message>
        <source>Alarm calls</source>
        <translation>Alarm calls</translation>
    </message>
    <message>
        <source>Emergency calls</source>
        <translation>Emergency calls</translation>
    </message>
    <message>
        <source>Callback and notification calls</source>
        <translation>Callback and notification calls</translation>
    </message>
    <message>
        <source>Ringtone 1</source>
        <translation>Ringtone 1</translation>
    </message>
    <message>
        <source>Ringtone 2</source>
        <translation>Ringtone 2</translation>
    </message>
    <message>
        <source>Ringtone 3</source>
        <translation>Ringtone 3</translation>
    </message>
    <message>
        <source>Ringtone 4</source>
        <translation>Ringtone 4</translation>
    </message>
    <message>
        <source>Ringtone 5</source>
        <translation>Ringtone 5</translation>
    </message>
    <message>
        <source>Ringtone 6</source>
        <translation>Ringtone 6</translation>
    </message>
    <message>
        <source>Ringtone 7</source>
        <translation>Ringtone 7</translation>
    </message>
    <message>
        <source>Ringtone 8</source>
        <translation>Ringtone 8</translation>
    </message>
    <message>
        <source>Ringtone 9</source>
        <translation>Ringtone 9</translation>
    </message>
    <message>
        <source>Ringtone 10</source>
        <translation>Ringtone 10</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Ringtones</source>
        <translation>Ringtones</translation>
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
        <translation>Enter SA Password</translation>
    </message>
    <message>
        <source>Set Day/Night Mode</source>
        <translation>Set Day/Night Mode</translation>
    </message>
    <message>
        <source>SA Password</source>
        <translation>SA Password</translation>
    </message>
    <message>
        <source>SA Commands</source>
        <translation>SA Commands</translation>
    </message>
    <message>
        <source>Invalid SA Password</source>
        <translation>Invalid SA Password</translation>
    </message>
    <message>
        <source>Password must be 4 to 12 digits long</source>
        <translation>Password must be 4 to 12 digits long</translation>
    </message>
    <message>
        <source>Can&apos;t serve your request. Wait and try again, or restart the phone.</source>
        <translation>Can&apos;t serve your request. Wait and try again, or restart the phone.</translation>
    </message>
</context>
<context>
    <name>ScanNw</name>
    <message>
        <source>Password must be 10 or 26 Hex (0-9, A-F) digits, or 5 or 13 characters</source>
        <translation>Password must be 10 or 26 Hex (0-9, A-F) digits, or 5 or 13 characters</translation>
    </message>
    <message>
        <source>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</source>
        <translation>Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters</translation>
    </message>
    <message>
        <source>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</source>
        <translation>Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Rescan</translation>
    </message>
    <message>
        <source>Searching for available Wi-Fi Networks...</source>
        <translation>Searching for available Wi-Fi Networks...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>No Wi-Fi Network found</source>
        <translation>No Wi-Fi Network found</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Request timed out</translation>
    </message>
    <message>
        <source>Scan for Networks</source>
        <translation>Scan for Networks</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Join</translation>
    </message>
</context>
<context>
    <name>SelectivePortAccess</name>
    <message>
        <source>Call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Port Type</source>
        <translation>Port Type</translation>
    </message>
    <message>
        <source>Port Number</source>
        <translation>Port Number</translation>
    </message>
    <message>
        <source>Selective Port Access</source>
        <translation>Selective Port Access</translation>
    </message>
    <message>
        <source>Invalid Port Number</source>
        <translation>Invalid Port Number</translation>
    </message>
</context>
<context>
    <name>ServerSetting</name>
    <message>
        <source>Primary Server Address</source>
        <translation>Primary Server Address</translation>
    </message>
    <message>
        <source>Primary Server Port</source>
        <translation>Primary Server Port</translation>
    </message>
    <message>
        <source>Secondary Server Address</source>
        <translation>Secondary Server Address</translation>
    </message>
    <message>
        <source>Secondary Server Port</source>
        <translation>Secondary Server Port</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Server Settings</translation>
    </message>
    <message>
        <source>Invalid Server Address</source>
        <translation>Invalid Server Address</translation>
    </message>
    <message>
        <source>Invalid Primary Server Port</source>
        <translation>Invalid Primary Server Port</translation>
    </message>
    <message>
        <source>Invalid Secondary Server Port</source>
        <translation>Invalid Secondary Server Port</translation>
    </message>
</context>
<context>
    <name>SpeedAndDuplexSettings</name>
    <message>
        <source>Auto Negotiation</source>
        <translation>Auto Negotiation</translation>
    </message>
    <message>
        <source>100 Mbps and Full Duplex</source>
        <translation>100 Mbps and Full Duplex</translation>
    </message>
    <message>
        <source>100 Mbps and Half Duplex</source>
        <translation>100 Mbps and Half Duplex</translation>
    </message>
    <message>
        <source>10 Mbps and Full Duplex</source>
        <translation>10 Mbps and Full Duplex</translation>
    </message>
    <message>
        <source>10 Mbps and Half Duplex</source>
        <translation>10 Mbps and Half Duplex</translation>
    </message>
    <message>
        <source>SpeedAndDuplexSettings</source>
        <translation>SpeedAndDuplexSettings</translation>
    </message>
    <message>
        <source>LAN Speed and Duplex</source>
        <translation>LAN Speed and Duplex</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>PC Speed and Duplex</source>
        <translation>PC Speed and Duplex</translation>
    </message>
    <message>
        <source>Speed and Duplex Settings</source>
        <translation>Speed and Duplex Settings</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Rebooting the phone...</source>
        <translation>Rebooting the phone...</translation>
    </message>
    <message>
        <source>Starting DORVAN TK420...</source>
        <translation>Starting DORVAN TK420...</translation>
    </message>
    <message>
        <source>Applying Network Parameters...</source>
        <translation>Applying Network Parameters...</translation>
    </message>
    <message>
        <source>Obtaining Network Parameters...</source>
        <translation>Obtaining Network Parameters...</translation>
    </message>
    <message>
        <source>Couldn&apos;t apply Network Parameters.Please Check Network Settings</source>
        <translation>Couldn&apos;t apply Network Parameters.Please Check Network Settings</translation>
    </message>
    <message>
        <source>Server Address not found.Tap &quot;Settings&quot; to configure.</source>
        <translation>Server Address not found.Tap &quot;Settings&quot; to configure.</translation>
    </message>
    <message>
        <source>Detecting Wi-Fi Adapter...</source>
        <translation>Detecting Wi-Fi Adapter...</translation>
    </message>
    <message>
        <source>Wi-Fi Network is not configured. Tap &quot;Settings&quot; to configure.</source>
        <translation>Wi-Fi Network is not configured. Tap &quot;Settings&quot; to configure.</translation>
    </message>
    <message>
        <source>Connecting with </source>
        <translation>Connecting with </translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</source>
        <translation>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</translation>
    </message>
    <message>
        <source>Disconnecting - </source>
        <translation>Disconnecting - </translation>
    </message>
    <message>
        <source>Wi-Fi Network is not connected. Connect it manually from &quot;Settings&quot;.</source>
        <translation>Wi-Fi Network is not connected. Connect it manually from &quot;Settings&quot;.</translation>
    </message>
    <message>
        <source>Configuring from </source>
        <translation>Configuring from </translation>
    </message>
    <message>
        <source>Updating firmware...</source>
        <translation>Updating firmware...</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t configure the phone</source>
        <translation>Sorry! Couldn&apos;t configure the phone</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t update firmware</source>
        <translation>Sorry! Couldn&apos;t update firmware</translation>
    </message>
    <message>
        <source>Connecting to </source>
        <translation>Connecting to </translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Request timed out</translation>
    </message>
    <message>
        <source>Request failed. Check configuration in Server.</source>
        <translation>Request failed. Check configuration in Server.</translation>
    </message>
    <message>
        <source>Request failed. Check firmware in Server.</source>
        <translation>Request failed. Check firmware in Server.</translation>
    </message>
    <message>
        <source>Downloading firmware from </source>
        <translation>Downloading firmware from </translation>
    </message>
    <message>
        <source>Registering with </source>
        <translation>Registering with </translation>
    </message>
    <message>
        <source>Registration failed. Check configuration in Server.</source>
        <translation>Registration failed. Check configuration in Server.</translation>
    </message>
    <message>
        <source>Registration timed out</source>
        <translation>Registration timed out</translation>
    </message>
    <message>
        <source>A network cable is unplugged</source>
        <translation>A network cable is unplugged</translation>
    </message>
    <message>
        <source>Sorry! Couldn&apos;t start the phone.Please contact Kolven Technical Support</source>
        <translation>Sorry! Couldn&apos;t start the phone.Please contact Kolven Technical Support</translation>
    </message>
    <message>
        <source>IP Address conflicted with MAC Address </source>
        <translation>IP Address conflicted with MAC Address </translation>
    </message>
</context>
<context>
    <name>StaticIP</name>
    <message>
        <source>IP Address</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Subnet Mask</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>Invalid IP Address</source>
        <translation>Invalid IP Address</translation>
    </message>
    <message>
        <source>Invalid Subnet Mask</source>
        <translation>Invalid Subnet Mask</translation>
    </message>
    <message>
        <source>Invalid Gateway Address</source>
        <translation>Invalid Gateway Address</translation>
    </message>
    <message>
        <source>Static IP Parameters</source>
        <translation>Static IP Parameters</translation>
    </message>
</context>
<context>
    <name>UserPassword</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Old Password</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>New Password</translation>
    </message>
    <message>
        <source>User Password</source>
        <translation>User Password</translation>
    </message>
    <message>
        <source>Wrong Old Password</source>
        <translation>Wrong Old Password</translation>
    </message>
    <message>
        <source>Wrong New Password</source>
        <translation>Wrong New Password</translation>
    </message>
    <message>
        <source>Old Password and New Password should not be same</source>
        <translation>Old Password and New Password should not be same</translation>
    </message>
</context>
<context>
    <name>VLANSetting</name>
    <message>
        <source>LAN VLAN/CoS</source>
        <translation>LAN VLAN/CoS</translation>
    </message>
    <message>
        <source>VLAN ID</source>
        <translation>VLAN ID</translation>
    </message>
    <message>
        <source>CoS</source>
        <translation>CoS</translation>
    </message>
    <message>
        <source>PC VLAN/CoS</source>
        <translation>PC VLAN/CoS</translation>
    </message>
    <message>
        <source>Invalid LAN VLAN ID</source>
        <translation>Invalid LAN VLAN ID</translation>
    </message>
    <message>
        <source>Invalid CoS</source>
        <translation>Invalid CoS</translation>
    </message>
    <message>
        <source>Invalid PC VLAN ID</source>
        <translation>Invalid PC VLAN ID</translation>
    </message>
    <message>
        <source>VLAN Settings</source>
        <translation>VLAN Settings</translation>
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
        <translation>Extension Number</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Invalid Extension Number</source>
        <translation>Invalid Extension Number</translation>
    </message>
    <message>
        <source>Wrong Password</source>
        <translation>Wrong Password</translation>
    </message>
    <message>
        <source>Default password %1 not allowed</source>
        <translation>Default password %1 not allowed</translation>
    </message>
</context>
<context>
    <name>WiFiSetting</name>
    <message>
        <source>Scan for Networks</source>
        <translation>Scan for Networks</translation>
    </message>
    <message>
        <source>Scan for available Wi-Fi Networks and select it</source>
        <translation>Scan for available Wi-Fi Networks and select it</translation>
    </message>
    <message>
        <source>Manually Add Network</source>
        <translation>Manually Add Network</translation>
    </message>
    <message>
        <source>Configure Wi-Fi Network manually</source>
        <translation>Configure Wi-Fi Network manually</translation>
    </message>
    <message>
        <source>Network Parameters</source>
        <translation>Network Parameters</translation>
    </message>
    <message>
        <source>Configure DHCP or Static IP Parameters for Wi-Fi Network</source>
        <translation>Configure DHCP or Static IP Parameters for Wi-Fi Network</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Wi-Fi Connectivity</source>
        <translation>Wi-Fi Connectivity</translation>
    </message>
    <message>
        <source>Connection Status</source>
        <translation>Connection Status</translation>
    </message>
    <message>
        <source>Wi-Fi Settings</source>
        <translation>Wi-Fi Settings</translation>
    </message>
    <message>
        <source>This will unregister the phone and disconnect any call. Do you want to continue?</source>
        <translation>This will unregister the phone and disconnect any call. Do you want to continue?</translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network</source>
        <translation>Can&apos;t connect with Wi-Fi Network</translation>
    </message>
    <message>
        <source>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</source>
        <translation>Can&apos;t connect with Wi-Fi Network. Please verify configuration.</translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation>Request timed out</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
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
        <translation>Use Headset</translation>
    </message>
    <message>
        <source>Use 24-hour format</source>
        <translation>Use 24-hour format</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Accessories</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Time Format</translation>
    </message>
</context>
<context>
    <name>callAnswerType</name>
    <message>
        <source>Auto Answer</source>
        <translation>Auto Answer</translation>
    </message>
    <message>
        <source>Auto Answer Timer</source>
        <translation>Auto Answer Timer</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(sec)</translation>
    </message>
    <message>
        <source>Play waiting beeps - Internal calls</source>
        <translation>Play waiting beeps - Internal calls</translation>
    </message>
    <message>
        <source>Play waiting beeps - External calls</source>
        <translation>Play waiting beeps - External calls</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Invalid Timer</source>
        <translation>Invalid Timer</translation>
    </message>
</context>
<context>
    <name>debug</name>
    <message>
        <source>Enable Debug?</source>
        <translation>Enable Debug?</translation>
    </message>
    <message>
        <source>Syslog Server Address</source>
        <translation>Syslog Server Address</translation>
    </message>
    <message>
        <source>Syslog Server Port</source>
        <translation>Syslog Server Port</translation>
    </message>
    <message>
        <source>Debug Levels</source>
        <translation>Debug Levels</translation>
    </message>
    <message>
        <source>Configure debug levels here</source>
        <translation>Configure debug levels here</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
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
        <translation>Invalid Syslog Server Address</translation>
    </message>
    <message>
        <source>Invalid Syslog Server Port</source>
        <translation>Invalid Syslog Server Port</translation>
    </message>
</context>
<context>
    <name>notifyCompDelegate</name>
    <message>
        <source>Sync Contacts</source>
        <translation>Sync Contacts</translation>
    </message>
    <message>
        <source>Sync Account Codes</source>
        <translation>Sync Account Codes</translation>
    </message>
    <message>
        <source>Sync Trunk Names</source>
        <translation>Sync Trunk Names</translation>
    </message>
    <message>
        <source>Touch to cancel the callback</source>
        <translation>Touch to cancel the callback</translation>
    </message>
    <message>
        <source>Touch to synchronize contacts</source>
        <translation>Touch to synchronize contacts</translation>
    </message>
    <message>
        <source>Touch to synchronize account codes</source>
        <translation>Touch to synchronize account codes</translation>
    </message>
    <message>
        <source>Touch to synchronize trunk names</source>
        <translation>Touch to synchronize trunk names</translation>
    </message>
</context>
</TS>
