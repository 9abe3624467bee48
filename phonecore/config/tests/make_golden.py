#!/usr/bin/python3
"""Golden images of the configuration files, written from the record
offset tables (independently of the C++ headers).

Each image is stored sparsely as <name>.chk: a first line "size N", then
one line "offset hexbytes" per run of non-zero bytes; every other byte of
the image is zero. The stored passwords are encoded here with the codec's
cipher (AES-128-CBC, key and IV from MD5 over the pass phrase, no salt,
Base64), so these images also pin the encoded form.

Run: /usr/bin/python3 make_golden.py  (rewrites golden/)
"""
import base64
import hashlib
import os
import struct

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

PASS_PHRASE = b"8Rk#2wQ!71Hd"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")


def encode_password(text):
    d1 = hashlib.md5(PASS_PHRASE).digest()
    d2 = hashlib.md5(d1 + PASS_PHRASE).digest()
    padder = padding.PKCS7(128).padder()
    data = padder.update(text.encode() + b"\n") + padder.finalize()
    enc = Cipher(algorithms.AES(d1), modes.CBC(d2)).encryptor()
    return base64.b64encode(enc.update(data) + enc.finalize()).decode()


class Image:
    def __init__(self, size):
        self.b = bytearray(size)

    def u8(self, off, v):
        struct.pack_into("<B", self.b, off, v)

    def u16(self, off, v):
        struct.pack_into("<H", self.b, off, v)

    def i32(self, off, v):
        struct.pack_into("<i", self.b, off, v)

    def u32(self, off, v):
        struct.pack_into("<I", self.b, off, v)

    def text(self, off, width, s):
        raw = s.encode("latin-1")
        assert len(raw) < width, (s, width)
        self.b[off:off + len(raw)] = raw


def save(name, img):
    lines = ["size %d" % len(img.b)]
    i = 0
    n = len(img.b)
    while i < n:
        if img.b[i] == 0:
            i += 1
            continue
        j = i
        while j < n and img.b[j] != 0:
            j += 1
        lines.append("%d %s" % (i, img.b[i:j].hex()))
        i = j
    with open(os.path.join(OUT, name + ".chk"), "w") as f:
        f.write("\n".join(lines) + "\n")


def phone():
    m = Image(1140)
    m.i32(0, 2)                     # language German
    m.i32(4, 9)                     # serverType
    m.i32(8 + (1 * 50 + 3) * 4, 17) # menuCos break hours, entry 3
    m.i32(608 + 21 * 4, 200)        # keyMap[21]
    m.i32(608 + 85 * 4, 12)         # keyMap[85]
    m.text(952, 11, "112")
    m.text(963, 11, "0911")
    m.u32(1064, 50)                 # timeZone
    m.u8(1068, 1)                   # dstEnbleFlg
    m.i32(1072, 39)                 # cptType
    m.u8(1079, 1)                   # globalDirProgEnableFlag[NH]
    m.u8(1080 + 2 * 8, 3)           # TAC 3 id
    m.text(1080 + 2 * 8 + 1, 7, "123456")
    m.u8(1128, 1)                   # globalDirPart1[WH]
    m.u8(1132, 1)                   # globalDirPart2[BH]
    m.u8(1136, 1)                   # globalDirPart3[NH]
    m.u8(1137, 1)                   # door class of service
    save("phone", m)


def sip():
    m = Image(144)
    m.text(0, 7, "201")
    m.text(7, 19, "Desk 201")
    m.text(26, 7, "201")
    m.text(33, 48, encode_password("pa'ss&<1>"))
    m.i32(84, 2)
    m.u8(88, 1)
    m.u8(89, 32)
    m.u8(90, 60)
    m.u8(91, 30)
    m.text(92, 41, "pbx.example.test")
    m.u16(134, 5060)
    m.u8(136, 46)
    m.u8(137, 1)
    m.u16(138, 30)
    m.u16(140, 10000)
    m.u8(142, 46)
    save("sip", m)


def general():
    m = Image(85)
    m.text(0, 26, encode_password("Adm1n"))
    m.text(26, 26, encode_password("1234"))
    m.u8(52, 1)
    m.u8(53, 1)
    m.u8(55, 1)
    m.text(56, 7, "2001")
    m.text(63, 19, "Reception")
    m.u8(82, 3)
    m.u8(83, 4)
    m.u8(84, 1)
    save("general", m)


def call_fwd_entry(m, base, enable, typ, tac, dest_type, dest, dual):
    m.u8(base + 0, enable)
    m.i32(base + 4, typ)
    m.u8(base + 8, tac)
    m.i32(base + 12, dest_type)
    m.text(base + 16, 17, dest)
    m.u8(base + 33, dual)


def features():
    m = Image(36)
    call_fwd_entry(m, 0, 1, 3, 2, 2, "5551234", 1)
    save("callFwd", m)

    m = Image(108)
    call_fwd_entry(m, 36, 1, 2, 1, 1, "300", 0)
    call_fwd_entry(m, 72, 1, 4, 1, 0, "0", 1)
    save("callFwdScheduled", m)

    m = Image(112)
    m.u8(84, 1)
    m.u8(85, 2)
    m.i32(88, 2)
    m.text(92, 17, "700")
    save("callFwdNotRegister", m)

    m = Image(174)
    m.text(17 * 2, 17, "In a meeting")
    m.text(17 * 9, 17, "Away")
    m.u8(170, 1)
    m.u8(171, 2)
    m.u8(172, 1)
    m.u8(173, 1)
    save("dnd", m)

    m = Image(56)
    for i in range(6):
        m.i32(i * 4, i + 1)
    m.i32(24, 2)
    m.u8(28, 15)
    m.text(29, 27, encode_password("4321"))
    save("dynamicLock", m)

    m = Image(28)
    m.u8(0, 1)
    m.i32(4, 2)
    m.u8(8, 3)
    m.text(9, 17, "0123456789")
    m.u8(26, 5)
    save("hotline", m)

    m = Image(171)
    m.u8(0, 4)
    m.text(1, 17, "Lunch")
    m.text(1 + 17 * 9, 17, "Holiday")
    save("presence", m)

    m = Image(160)
    m.u32(16, 12)
    m.u32(20, 25)
    m.text(24, 7, "101")
    save("trunkRes", m)

    m = Image(1450)
    m.text(145 + 0, 25, "Alice")
    m.text(145 + 25, 41, "201")
    m.text(145 + 66, 25, "Bob")
    m.text(145 + 91, 41, "0049301234")
    m.text(145 + 132, 13, "REF1")
    save("callpickup", m)


def lists():
    m = Image(999 * 12)
    m.u8(0, 6)
    m.i32(4, 1)
    m.i32(8, 2)
    m.u8(60, 7)
    m.u8(61, 30)
    m.i32(64, 2)
    m.i32(68, 1)
    save("alarm", m)

    m = Image(999 * 12)
    m.u8(12, 24)
    m.u8(13, 12)
    m.u16(14, 2026)
    m.u8(16, 9)
    m.u8(17, 15)
    m.i32(20, 1)
    save("reminder", m)

    m = Image(20 * 30)
    m.text(30, 13, "Carol")
    m.text(43, 17, "0301234567")
    save("autoRedial", m)

    m = Image(1000 * 16)
    m.text(0, 13, "Project A")
    m.u16(14, 42)
    save("accountCode", m)

    m = Image(99 * 7)
    m.text(21, 7, "2005")
    save("messagewait", m)

    m = Image(1 + 100 * 18)
    m.u8(0, 1)
    m.text(1 + 2 * 18, 17, "Floor 2")
    m.u8(1 + 2 * 18 + 17, 12)
    save("pagezone", m)

    m = Image(504 * 22)
    m.text(2816, 19, "BRI-1")
    m.u16(2836, 801)
    m.text(10384, 19, "LD-9")
    m.u16(10404, 9999)
    save("trunknamelist", m)


def directories():
    m = Image(2743 * 36)
    m.text(36, 19, "Front desk")
    m.text(55, 7, "100")
    m.u32(64, 11)
    save("stationContact", m)

    m = Image(999 * 38)
    m.text(76, 19, "Plumber")
    m.text(95, 17, "0301112223")
    m.u16(112, 77)
    save("globalContact1", m)

    m = Image(492002)
    m.u8(0, 1)
    m.u8(1, 5)
    m.text(2, 41, "Hello")
    m.text(2 + (5 * 2000 + 1999) * 41, 41, "Ciao")
    save("languageString", m)


def devices():
    m = Image(1 + 22)
    m.u8(0, 2)
    m.u8(1, 1)
    m.text(2, 17, "192.168.1.50")
    m.u16(19, 514)
    m.u16(21, 0x1FF)
    save("debug", m)

    m = Image(1 + 48)
    m.u8(0, 2)
    for i, v in enumerate([3, 4, 5, 6, 7, 8, 2]):
        m.u32(1 + i * 4, v)
    m.u8(1 + 28, 0)
    m.u32(1 + 32, 1)
    m.u8(1 + 36, 2)
    m.u8(1 + 37, 3)
    m.u32(1 + 40, 1)
    m.u8(1 + 44, 20)
    m.u8(1 + 45, 5)
    m.u8(1 + 46, 1)
    save("ringer", m)

    m = Image(1 + 6)
    m.u8(0, 2)
    m.u8(1, 4)
    m.u16(3, 300)
    m.u16(5, 15)
    save("display", m)

    m = Image(1 + 6)
    m.u8(0, 1)
    for i in range(6):
        m.u8(1 + i, i + 1)
    save("volume", m)

    m = Image(1 + 1)
    m.u8(0, 1)
    m.u8(1, 1)
    save("accessories", m)

    m = Image(1 + 4)
    m.u8(0, 1)
    m.u8(1, 1)
    m.u8(2, 3)
    m.u8(4, 1)
    save("autoAnswer", m)


def server_mac():
    m = Image(18)
    m.text(0, 18, "0")
    save("serverMacAddr", m)


def wifi_old():
    # WiFiPort.cnfg, version 2: record bytes 1-139, then the network.
    m = Image(248)
    m.u8(0, 2)
    m.u8(1, 1)
    m.u32(4, 1)
    m.text(8, 16, "10.0.0.7")
    m.text(24, 16, "255.255.0.0")
    m.text(40, 16, "10.0.0.1")
    m.u32(56, 1)
    m.text(60, 16, "10.0.0.2")
    m.text(92, 41, "prov.example.test")
    m.u32(136, 8080)
    m.text(140, 33, "OfficeNet")
    m.u32(176, 3)
    m.text(180, 65, "k&y<1>")
    save("WiFiPortOld", m)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for fn in (phone, sip, general, features, lists, directories, devices, server_mac, wifi_old):
        fn()
