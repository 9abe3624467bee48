"""How to use the running phone, printed once it has registered at the
PBX: the commands that reach it, each as it pastes into a shell."""
import os

from .output import quoted


def guide(p):
    """The guide for the phone p (Programs) started."""
    pbx, folder = p.pbx, p.place.folder
    user = pbx["second_user"] if p.place.second else pbx["phone_user"]
    password = p.children.read_file(os.path.join(folder, "pbx", "user.pw")).strip()
    lines = ["", "run: the phone (user %s, address %s) is registered at the PBX stand-in: %s shows it" % (
        user, p.place.address, quoted("/usr/sbin/kamcmd", "-s", pbx["kamailio_ctl"], "ul.dump")),
        "run: the user password (Keypad Lock, Dynamic Lock): " + password]
    if p.xvfb and p.deskui is not None:
        lines.append("run: the screen: %s (asked for every 5 s, at once with kill -USR1 %d; written only when the"
                     " screen changed since the last one)" % (os.path.join(folder, "screenshots", "deskui.png"),
                                                                p.deskui.pid))
    lines.append("run: the front panel: lift and replace the handset, keys (DSS19 0x113 is the speaker key, DSS18"
                 " 0x112 the headset key), touch the screen (0..470 x 0..272; the Menu icon: tap 424 248):")
    lines += ["       %s %s" % (p.panel, c) for c in
              ("hook up", "hook down", "key 5", "key 0x113", "key 0x112", "tap 424 248")]
    lines.append("run: reboot the phone as it reboots itself (its settings kept; after it the phone counts the handset"
                 " as down):")
    lines.append("       PHONE_ROOT=%s %s" % (quoted(folder), quoted(os.path.join(p.src, "platform", "tools", "reboot"))))
    if p.place.second:
        n = pbx["phone_user"]
        lines.append("run: call the first phone (in %s, user %s) while baresip is not registered: type its number"
                     " on the keypad:" % (p.place.first, n))
        lines += ["       %s key %s" % (p.panel, d) for d in n]
    else:
        peer = pbx["peer_user"]
        lines.append("run: call the phone from baresip (user %s; audio in and out in %s; /hold, /resume, /hangup);"
                     " answer with hook up (hook down ends the call) or the speaker key (pressed again it ends the"
                     " call):" % (peer, p.bs))
        lines.append("       " + baresip_line(p, "-e", "/dial sip:%s@127.0.0.1:%s" % (pbx["phone_user"],
                                                                                      pbx["sip_port"])))
        lines.append("run: call baresip from the phone: start it, then type %s on the phone's keypad (the first"
                     " digit starts the call; baresip answers with /accept). With the handset down the call is"
                     " hands-free: the speaker key or the call screen's Release ends it, hook down only a call on the"
                     " lifted handset:" % peer)
        lines.append("       " + baresip_line(p))
        lines += ["       %s key %s" % (p.panel, d) for d in peer]
        lines.append("run: two calls from a sipp PBX (one connected after hook up, one held in the strip; Transfer"
                     " offers it):")
        lines.append("       " + quoted(os.path.join(p.src, "tests", "peers", "pbx", "two_calls.sh"), folder))
    lines.append("run: what the phone hears: %s (speaker.wav, headset.wav; its microphones play 1 kHz)"
                 % os.path.join(p.audio, "earpiece.wav"))
    lines.append("run: the provisioning web server http://127.0.0.1:%s/ serves %s; the phone's requests: %s"
                 % (pbx["http_port"], p.site["root"], p.site["record"]))
    return "\n".join(lines)


def baresip_line(p, *args):
    line = quoted("baresip", "-f", p.bsdir, *args)
    return line if p.bsdir == p.bs else "(cd %s && %s)" % (quoted(p.bs), line)
