#!/usr/bin/python3
"""Reference reader and writer of the AES Crypt stream format (versions 0,
1 and 2), written from the published file-format description, for checking
the phone's implementation from outside. The password's bytes are used as
given (no UTF-16 conversion), as the phone does.

usage: aescrypt_ref.py encrypt VERSION IN OUT PASSWORD [EXTENSIONS]
       aescrypt_ref.py decrypt IN OUT PASSWORD
PASSWORD is hexadecimal bytes. EXTENSIONS (version 2 only) is a list of
hexadecimal extension bodies separated by commas. Exit status 0 on success,
1 on failure (message on stderr)."""

import hashlib
import hmac
import os
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def stretch(iv, password):
    digest = iv + bytes(16)
    for _ in range(8192):
        digest = hashlib.sha256(digest + password).digest()
    return digest


def cbc(key, iv, data, encrypt):
    c = Cipher(algorithms.AES(key), modes.CBC(iv))
    op = c.encryptor() if encrypt else c.decryptor()
    return op.update(data) + op.finalize()


def encrypt(version, plain, password, extensions=None):
    n = len(plain)
    last = n % 16
    padded = plain + bytes([16 - last] * (16 - last)) if last else plain
    iv1 = os.urandom(16)
    key1 = stretch(iv1, password)
    out = b"AES" + bytes([version, last if version == 0 else 0])
    if version == 2:
        if extensions is None:
            extensions = [b"CREATED_BY\0reference 1.0", bytes(128)]
        for ext in extensions:
            out += len(ext).to_bytes(2, "big") + ext
        out += b"\0\0"
    out += iv1
    if version == 0:
        data = cbc(key1, iv1, padded, True)
        return out + data + hmac.new(key1, data, hashlib.sha256).digest()
    iv2, key2 = os.urandom(16), os.urandom(32)
    block = cbc(key1, iv1, iv2 + key2, True)
    out += block + hmac.new(key1, block, hashlib.sha256).digest()
    data = cbc(key2, iv2, padded, True)
    return out + data + bytes([last]) + hmac.new(key2, data, hashlib.sha256).digest()


class Bad(Exception):
    pass


def decrypt(blob, password):
    if len(blob) < 5 or blob[:3] != b"AES":
        raise Bad("not an AES Crypt file")
    version = blob[3]
    if version > 2:
        raise Bad("unsupported version %d" % version)
    pos = 5
    if version == 2:
        while True:
            if pos + 2 > len(blob):
                raise Bad("too short")
            size = int.from_bytes(blob[pos:pos + 2], "big")
            pos += 2
            if size == 0:
                break
            pos += size
    iv1 = blob[pos:pos + 16]
    pos += 16
    if len(iv1) != 16:
        raise Bad("too short")
    key1 = stretch(iv1, password)
    if version == 0:
        key, iv = key1, iv1
        body, tag = blob[pos:-32], blob[-32:]
        last = blob[4] & 0x0F
    else:
        block, tag1 = blob[pos:pos + 48], blob[pos + 48:pos + 80]
        pos += 80
        if len(tag1) != 32:
            raise Bad("too short")
        if not hmac.compare_digest(hmac.new(key1, block, hashlib.sha256).digest(), tag1):
            raise Bad("altered or wrong password")
        ivkey = cbc(key1, iv1, block, False)
        iv, key = ivkey[:16], ivkey[16:]
        body, last, tag = blob[pos:-33], blob[-33] & 0x0F if len(blob) >= pos + 33 else 0, blob[-32:]
    if len(body) % 16 or len(blob) < pos + (32 if version == 0 else 33):
        raise Bad("corrupt")
    if not hmac.compare_digest(hmac.new(key, body, hashlib.sha256).digest(), tag):
        raise Bad("altered")
    plain = cbc(key, iv, body, False)
    if body and last:
        plain = plain[:len(plain) - 16 + last]
    if not body and last:
        raise Bad("corrupt")
    return plain


def main(argv):
    if len(argv) >= 5 and argv[0] == "encrypt":
        exts = None
        if len(argv) > 5:
            exts = [bytes.fromhex(e) for e in argv[5].split(",") if e]
        with open(argv[2], "rb") as f:
            blob = encrypt(int(argv[1]), f.read(), bytes.fromhex(argv[4]), exts)
        with open(argv[3], "wb") as f:
            f.write(blob)
        return 0
    if len(argv) == 4 and argv[0] == "decrypt":
        with open(argv[1], "rb") as f:
            blob = f.read()
        try:
            plain = decrypt(blob, bytes.fromhex(argv[3]))
        except Bad as e:
            print("refused: %s" % e, file=sys.stderr)
            return 1
        with open(argv[2], "wb") as f:
            f.write(plain)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
