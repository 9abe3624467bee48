#!/usr/bin/env python3
"""Writes the hand-made seeds of the stream rule's fuzz target
(MediaStreamFuzz.cpp's steps) into corpus/media_stream.
Usage: stream_seeds.py [FOLDER]"""
import os
import sys

# Sources and sequence choices of a packet (MediaStreamFuzz.cpp's send()).
OWN, COPY, SHARED, OF = 0, 1, 2, 3
NEXT, FOLLOW, JUMP, BACK = 0, 1, 2, 3
SENDRECV, SENDONLY, RECVONLY, INACTIVE = 0, 1, 2, 3


def pkt(sender, src=OWN, seq=NEXT, amount=0, of=0):
    """A packet of a sender (0-5 on the far end's address, 6 and 7 on
    another); OF takes sender `of`'s own source."""
    if src == OF:
        amount = (of << 5) | (amount & 0x1F)
    return bytes([sender << 4, src | seq << 4, amount])


def passes(n):
    out = b""
    while n >= 16:
        out += bytes([0xF0 | 10])
        n -= 16
    while n > 0:
        out += bytes([6])
        n -= 1
    return out


def reinvite(sender, mode=SENDRECV):
    return bytes([7, sender | mode << 3])


ANSWER = bytes([8])
NAME_FAR_END = bytes([9])


def paced(*packets, gap=2, times=1):
    """Each round the packets given, then `gap` passes."""
    return b"".join(b"".join(packets) + passes(gap) for _ in range(times))


def far_end(n, sender=0, src=OWN, of=0):
    return paced(pkt(sender, src, NEXT, of=of), times=n)


def far_end_then(n, what, sender=0, src=OWN, of=0):
    """The far end's packets, `what` sent right after its last (read a pass
    after it)."""
    return far_end(n - 1, sender, src, of) + pkt(sender, src, NEXT, of=of) + what + passes(2)


def seeds():
    s = {}
    # A copy of the far end's source from another port of its address, two
    # far ahead back to back (the re-synchronisation), then beside the far
    # end, then with its own source.
    copy = pkt(2, COPY, JUMP, 25) + pkt(2, COPY, NEXT)
    s["resync_copy_sdp_port"] = (
        ANSWER + far_end_then(10, copy) + paced(pkt(0), pkt(2, COPY, NEXT), times=25) +
        paced(pkt(0), pkt(2, OWN), times=25))
    # The same with the far end moved to port 1 after an outage.
    moved = pkt(1, OF, FOLLOW, of=0)
    s["resync_copy_moved"] = (
        ANSWER + far_end(10) + passes(200) + moved + passes(2) + far_end_then(10, copy, 1, OF, 0) +
        paced(pkt(1, OF, NEXT, of=0), pkt(2, COPY, NEXT), times=25) +
        paced(pkt(1, OF, NEXT, of=0), pkt(2, OWN), times=25))
    # The far end's numbers jump as it moves after going quiet: taken again
    # at the second of two in sequence beyond its window (RFC 3550 A.1),
    # straight away or after they were held while it still sent.
    s["resync_after_quiet"] = (
        ANSWER + far_end(10) + passes(10) + pkt(2, COPY, JUMP, 25) + pkt(2, COPY, NEXT) + passes(2) +
        far_end(10, 2, OF, 0))
    s["resync_held_then_released"] = (
        ANSWER + far_end(10) + pkt(2, COPY, JUMP, 25) + passes(1) + pkt(0) + pkt(2, COPY, NEXT) + passes(10) +
        far_end(10, 2, OF, 0))
    # The copy's own source from its port at once after it was taken, the
    # far end sending on (moved, asymmetric).
    s["resync_then_own_source_moved"] = (
        ANSWER + far_end(10) + passes(200) + moved + passes(2) + far_end_then(10, copy, 1, OF, 0) +
        paced(pkt(2, OWN), pkt(1, OF, NEXT, of=0), times=25))
    s["resync_then_own_source_asymmetric"] = (
        ANSWER + far_end_then(40, pkt(2, OF, JUMP, 25, of=1) + pkt(2, OF, NEXT, of=1), 1) +
        paced(pkt(2, OWN), pkt(1), times=25))
    # A sender on the SDP's port beside a far end taken at another port
    # (moved, asymmetric): a copy of its source, then its own.
    s["sdp_port_beside_moved"] = (
        ANSWER + far_end(10) + passes(200) + moved + passes(2) + far_end(10, 1, OF, 0) +
        paced(pkt(1, OF, NEXT, of=0), pkt(0, OF, FOLLOW, of=0), times=10) +
        paced(pkt(1, OF, NEXT, of=0), pkt(0, OWN), times=10))
    s["sdp_port_beside_asymmetric"] = (
        ANSWER + far_end(40, 1) + paced(pkt(1), pkt(0, OF, JUMP, 25, of=1), pkt(0, OF, NEXT, of=1), times=10))
    # An asymmetric far end (its SDP's port silent) taken after its
    # probation, then a copy of its source.
    s["resync_copy_asymmetric"] = (
        ANSWER + far_end_then(40, pkt(2, OF, JUMP, 25, of=1) + pkt(2, OF, NEXT, of=1), 1) +
        paced(pkt(1), pkt(2, OF, NEXT, of=1), times=25) + paced(pkt(1), pkt(2, OWN), times=25))
    # Strangers of another address: one in sequence long enough for any
    # probation, one with the far end's source; the far end alone after.
    s["stranger_elsewhere_probation"] = (
        ANSWER + far_end(40, 6) + paced(pkt(7, COPY, FOLLOW), times=5) + far_end(10) +
        paced(pkt(0), pkt(7, COPY, FOLLOW), times=20))
    # The early keep: the far end and strangers before the answer, named
    # (the phone's own call) or not.
    early = paced(pkt(0), pkt(1), pkt(6), pkt(2, SHARED), times=30)
    s["early_keep_named"] = NAME_FAR_END + early + ANSWER + paced(pkt(0), pkt(1), times=20)
    s["early_keep_unnamed"] = early + ANSWER + paced(pkt(0), pkt(3), times=20)
    s["early_keep_asymmetric"] = paced(pkt(1), pkt(7), times=40) + ANSWER + far_end(60, 1)
    # A re-INVITE to a new port: the far end's stream from it (any source),
    # or a new source from another port of the address after the probation;
    # the earlier SDP's port sending on.
    s["reinvite_new_port"] = (
        ANSWER + far_end(20) + reinvite(1) + paced(pkt(0), pkt(1, OF, FOLLOW, of=0), times=30))
    s["reinvite_asymmetric_new_source"] = (
        ANSWER + far_end(20) + reinvite(1) + far_end(40, 2) + paced(pkt(0), pkt(2), times=20))
    # Five moves, then the first SDP's port sending the far end's source
    # after the far end went quiet; a hold between.
    moves = b"".join(reinvite(p) + far_end(5, p, OF, 0) for p in (1, 2, 3, 4, 5))
    s["reinvite_five_moves"] = (
        ANSWER + far_end(10) + moves + passes(200) + paced(pkt(0, OF, FOLLOW, of=0), times=20))
    s["hold_and_back"] = (
        ANSWER + far_end(20) + reinvite(0, SENDONLY) + far_end(10) + reinvite(0, INACTIVE) +
        far_end(10, 3) + reinvite(0, SENDRECV) + far_end(20) + reinvite(2, RECVONLY) + far_end(20, 2))
    return s


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "media_stream")
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds().items():
        assert len(data) <= 4096, name
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
