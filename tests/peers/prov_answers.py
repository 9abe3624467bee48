"""The PBX's acceptance of a posted feature change, for the provisioning web
server: the answer each feature's reply carries, and the change kept in the
site's own files, so that the next provisioning run brings it back.

  answer = Site(root, password, encrypt, decrypt).accept(request_element)

The answer echoes the posted fields under STATUS 1, except the request's own
STATUS (an on/off flag; in the answer STATUS is the verdict) and passwords.
Forwarding answers carry the destination type the PBX assigns: 1 for a
station of the site's directory (StationContactCnfg.xml), 2 for any other
number, 0 for voicemail; switched off, the type of the number kept. An
added directory contact is stored in GlobalContactCnfg.xml under the next
free index from 100 and answered with STATUS 2 and that index. Settings
kept in FeatureCnfg.aes (forwarding, DND, hotline, presence, dynamic lock,
keypad lock, CLIR, LCS, walk-in, call back, trunk reservation, user
password) and the language in PhoneCnfg.xml are updated there. Alarms,
reminders, the auto-redial list and the message-wait numbers are kept in
their list files (LISTS): an added entry goes first, as the phone's own
table keeps it, and a deleted one is the first entry with the posted
fields. Follow me, dial-in conferences and the door opener give the phone
nothing back by provisioning: they are answered only.
"""
import os
import re
from xml.etree import ElementTree

FORWARDS = ("CALL_FWD", "CALL_FWD_SCHEDULE", "CALL_FORWARD_NOT_REGISTERED")
# Posted elements never echoed.
SECRETS = {"USER_PASSWD", "PASSWD", "PASSWORD", "OLD", "NEW", "SA_PSWD"}
# Directory part 1 indexes the phone stores.
FIRST_INDEX, LAST_INDEX = 100, 2399
# Children of GEN_PARA set by the general features (by the posted root).
GENERAL_STATUS = {"KEYPAD_LOCK": "KEYPAD_LOCK", "CLIR": "CLIR_STATUS", "LCS": "LCS_STATUS",
                  "WALK_IN": "WALKIN_STATUS"}
FEATURES_FILE = "FeatureCnfg.aes"
CONTACTS_FILE = "GlobalContactCnfg.xml"
STATIONS_FILE = "StationContactCnfg.xml"
PHONE_FILE = "PhoneCnfg.xml"
DECLARATION = b"<?xml version='1.0' encoding='ISO-8859-1' ?>\n"


class ListFile:
    """A list the site serves in its own file: the root of the file, the
    posted fields that make an entry (paths below ID), the fields that
    find the entry a delete names, and how many entries the phone takes."""

    def __init__(self, name, root, fields, limit, keys=None):
        self.name, self.root, self.fields, self.limit = name, root, fields, limit
        self.keys = keys or fields


LISTS = {
    "ALARM": ListFile("AlarmCnfg.xml", "ALARM_CNFG", ("TIME/HOUR", "TIME/MINUTE", "TYPE", "CATEGORY"), 999),
    "REMINDER": ListFile("ReminderCnfg.xml", "REMINDER_CNFG",
                         ("DATE/DAY", "DATE/MONTH", "DATE/YEAR", "TIME/HOUR", "TIME/MINUTE", "CATEGORY"), 999),
    # The phone's copy of a name may be cut short: the number finds it.
    "AUTO_REDIAL": ListFile("AutoRedialCnfg.xml", "AUTO_REDIAL_STATUS", ("NAME", "NUMBER"), 20, ("NUMBER",)),
    "MWI": ListFile("MsgWaitSetCnfg.xml", "MESSAGE_WAIT_STATUS", ("NUMBER",), 99),
}


def text(el, tag, default=""):
    child = el.find(tag) if el is not None else None
    return (child.text or "") if child is not None else default


def put(el, tag, value):
    """Sets (or adds) the child tag of el to value."""
    child = el.find(tag)
    if child is None:
        child = ElementTree.SubElement(el, tag)
    child.text = str(value)
    return child


def answer(tag, status, fields):
    """<RESPONSE><tag><STATUS>status</STATUS>fields...</tag></RESPONSE>"""
    root = ElementTree.Element("RESPONSE")
    feat = ElementTree.SubElement(root, tag)
    ElementTree.SubElement(feat, "STATUS").text = str(status)
    for field in fields:
        feat.append(field)
    return ElementTree.tostring(root, encoding="ISO-8859-1", xml_declaration=False)


def echoed(request):
    """The posted fields an answer carries back."""
    return [child for child in request if child.tag != "STATUS" and child.tag not in SECRETS]


def values(el, paths):
    """The texts at the paths below el, numbers without leading zeros."""
    found = []
    for path in paths:
        value = (el.findtext(path) or "").strip()
        found.append(str(int(value)) if value.isdigit() else value)
    return found


def entry(request, paths):
    """A list file's ID element holding the request's fields at the paths."""
    row = ElementTree.Element("ID")
    for path in paths:
        parent = row
        *groups, tag = path.split("/")
        for group in groups:
            parent = parent.find(group) if parent.find(group) is not None else ElementTree.SubElement(parent, group)
        ElementTree.SubElement(parent, tag).text = (request.findtext(path) or "").strip()
    return row


def entry_of(section, sch_type):
    """The ID entry of a forwarding section for the schedule (made when absent)."""
    for entry in section.findall("ID"):
        if text(entry, "SCH_TYPE") == sch_type:
            return entry
    entry = ElementTree.SubElement(section, "ID", id=str(len(section.findall("ID"))))
    put(entry, "SCH_TYPE", sch_type)
    return entry


class Site:
    """The PBX's files of one phone (its site folder)."""

    def __init__(self, root, password, encrypt, decrypt):
        self.root = root
        self.password = password.encode()
        self.encrypt = encrypt
        self.decrypt = decrypt

    # -- files ------------------------------------------------------------
    def path(self, name):
        return os.path.join(self.root, name)

    def load(self, name, encrypted=False):
        try:
            with open(self.path(name), "rb") as f:
                data = f.read()
            if encrypted:
                data = self.decrypt(data, self.password)
            return ElementTree.fromstring(data)
        except Exception:
            return None

    def save(self, name, tree, encrypted=False):
        data = DECLARATION + ElementTree.tostring(tree, encoding="ISO-8859-1", xml_declaration=False) + b"\n"
        if encrypted:
            data = self.encrypt(2, data, self.password)
        tmp = self.path(name + ".tmp")
        fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(tmp, self.path(name))

    def stations(self):
        tree = self.load(STATIONS_FILE)
        return set() if tree is None else {(e.text or "") for e in tree.iter("NUMBER")}

    def dest_type(self, number):
        return 1 if number in self.stations() else 2

    # -- answers ------------------------------------------------------------
    def accept(self, request):
        """The answer (bytes) accepting the request, its change kept."""
        tag = request.tag
        handler = getattr(self, "accept_" + tag.lower(), None)
        if handler is not None:
            return handler(request)
        if tag in LISTS:
            return self.keep_list(request)
        features = self.load(FEATURES_FILE, True)
        if features is not None and self.keep_feature(request, features):
            self.save(FEATURES_FILE, features, True)
        if tag == "LANGUAGE":
            self.keep_language(text(request, "SELECTED_LANG"))
        return answer(tag, 1, echoed(request))

    def keep_list(self, request):
        """An add (METHOD 1, or STATUS 1 where there is no METHOD) or a
        delete of a list entry, kept in the list's file when the site
        serves one."""
        kind = LISTS[request.tag]
        tree = self.load(kind.name)
        if tree is not None and tree.tag == kind.root:
            flag = request.findtext("METHOD")
            adding = (request.findtext("STATUS") if flag is None else flag).strip() == "1"
            rows = tree.findall("ID")
            for row in rows:
                tree.remove(row)
            if adding:
                rows = [entry(request, kind.fields)] + rows
            else:
                wanted = values(request, kind.keys)
                row = next((r for r in rows if values(r, kind.keys) == wanted), None)
                if row is not None:
                    rows.remove(row)
            tree.text = "\n"
            for i, row in enumerate(rows[:kind.limit]):
                row.set("id", str(i))
                row.tail = "\n"
                tree.append(row)
            self.save(kind.name, tree)
        return answer(request.tag, 1, echoed(request))

    def accept_call_fwd(self, request):
        return self.forward(request, lambda section: section)

    def accept_call_fwd_schedule(self, request):
        return self.forward(request, lambda section: entry_of(section, text(request, "SCH_TYPE")))

    def accept_call_forward_not_registered(self, request):
        return self.forward(request, lambda section: entry_of(section, text(request, "SCH_TYPE")))

    def forward(self, request, entry_in):
        """A forwarding change: the kept entry (every entry for ALL) takes
        it; the answer carries the destination type of its number."""
        features = self.load(FEATURES_FILE, True)
        section = features.find(request.tag) if features is not None else None
        if section is None:
            section = ElementTree.Element(request.tag)
        entries = section.findall("ID") if text(request, "SCH_TYPE") == "ALL" else [entry_in(section)]
        on = text(request, "STATUS") == "1"
        number = text(request, "DEST_NUM")
        if on:
            dest = 0 if text(request, "DESTINATION_TYPE") == "0" else self.dest_type(number)
            put(section, "TRUNK_ACC_CODE", text(request, "TRUNK_ACC_CODE") or "0")
        elif entries:
            dest, number = text(entries[0], "DESTINATION_TYPE", "2"), text(entries[0], "DEST_NUM")
        else:
            dest = 2
        for entry in entries:
            put(entry, "STATUS", 1 if on else 0)
            if on:
                for field in ("TYPE", "DUAL_RING"):
                    if request.find(field) is not None:
                        put(entry, field, text(request, field))
                put(entry, "DESTINATION_TYPE", dest)
                put(entry, "DEST_NUM", number)
        if features is not None and features.find(request.tag) is not None:
            self.save(FEATURES_FILE, features, True)
        fields = echoed(request)
        for tag, value in (("DESTINATION_TYPE", dest), ("DEST_NUM", number)):
            field = next((f for f in fields if f.tag == tag), None)
            if field is None:
                field = ElementTree.Element(tag)
                fields.append(field)
            field.text = str(value)
        return answer(request.tag, 1, fields)

    def accept_global_contact(self, request):
        """Add: the next free index (STATUS 2); edit and delete by index."""
        tree = self.load(CONTACTS_FILE)
        if tree is None:
            tree = ElementTree.Element("GLOBAL_CONTACT_CNFG")
        part = tree.find("PART_1")
        if part is None:
            part = ElementTree.SubElement(tree, "PART_1")
        method = text(request, "METHOD")
        index = text(request, "INDEX_NUMBER")
        rows = part.findall("ID")
        row = next((r for r in rows if text(r, "INDEX_NUMBER") == index), None)
        if method == "1":
            used = {text(r, "INDEX_NUMBER") for r in rows}
            free = next((i for i in range(FIRST_INDEX, LAST_INDEX + 1) if str(i) not in used), None)
            if free is None:
                return answer("GLOBAL_CONTACT", 0, [])
            row = ElementTree.SubElement(part, "ID", id=str(len(rows)))
            put(row, "NAME", text(request, "NEW_NAME"))
            put(row, "NUMBER", text(request, "NEW_NUMBER"))
            put(row, "INDEX_NUMBER", free)
            self.save(CONTACTS_FILE, tree)
            index_el = ElementTree.Element("INDEX_NUMBER")
            index_el.text = str(free)
            return answer("GLOBAL_CONTACT", 2, [index_el])
        if row is None:
            return answer("GLOBAL_CONTACT", 0, [])
        if method == "2":
            put(row, "NAME", text(request, "NEW_NAME"))
            put(row, "NUMBER", text(request, "NEW_NUMBER"))
        else:
            part.remove(row)
            for i, r in enumerate(part.findall("ID")):
                r.set("id", str(i))
        self.save(CONTACTS_FILE, tree)
        return answer("GLOBAL_CONTACT", 1, echoed(request))

    # -- settings kept in FeatureCnfg -------------------------------------
    def keep_feature(self, request, features):
        """Applies an accepted change to the feature file; True when it
        changed."""
        tag = request.tag
        general = features.find("GEN_PARA")
        if tag in ("DND", "HOTLINE"):
            section = features.find(tag)
            if section is None:
                return False
            for field in request:
                if field.tag == "MESSAGE_INDEX":
                    put(section, "MSG_INDEX", field.text or "0")
                elif field.tag != "METHOD":
                    put(section, field.tag, field.text or "0")
            return True
        if tag == "PRESENCE" and features.find(tag) is not None:
            put(features.find(tag), "MSG_INDEX", text(request, "MESSAGE_INDEX", "0"))
            return True
        if tag == "DYN_LOCK" and features.find(tag) is not None:
            put(features.find(tag), "LEVEL", text(request, "LEVEL", "0"))
            put(features.find(tag), "TIMER", text(request, "TIMER", "0"))
            return True
        if general is None:
            return False
        if tag in GENERAL_STATUS:
            put(general, GENERAL_STATUS[tag], text(request, "STATUS", "0"))
            return True
        if tag == "CHANGE_PASSWD":
            put(general, "SYS_USER_PSWD", text(request, "NEW"))
            return True
        if tag == "ACB":
            acb = general.find("ACB_STATUS")
            if acb is not None:
                put(acb, "NUMBER", "")
                put(acb, "NAME", "")
            return acb is not None
        if tag == "TRUNK_RES":
            section = features.find("TRUNK_RES_STATUS")
            port = text(request, "PORT_NUMBER")
            for entry in list(section) if section is not None else []:
                if text(entry, "PORT_NUMBER") == port:
                    section.remove(entry)
                    return True
            return False
        if tag == "CANCEL_ALL_FEATURE":
            for name in ("CALL_FWD", "DND", "HOTLINE"):
                if features.find(name) is not None:
                    put(features.find(name), "STATUS", 0)
            for name in FORWARDS[1:]:
                for entry in features.findall(name + "/ID"):
                    put(entry, "STATUS", 0)
            return True
        return False

    def keep_language(self, language):
        if not language.isdigit():
            return
        try:
            with open(self.path(PHONE_FILE), "rb") as f:
                data = f.read()
        except OSError:
            return
        data = re.sub(rb"<LANGUAGE>\d*</LANGUAGE>", b"<LANGUAGE>" + language.encode() + b"</LANGUAGE>", data, 1)
        with open(self.path(PHONE_FILE + ".tmp"), "wb") as f:
            f.write(data)
        os.replace(self.path(PHONE_FILE + ".tmp"), self.path(PHONE_FILE))
