.pragma library
// Multi-tap entry and address checks of the edit fields.

var DTMF_KEY_0 = 0
var DTMF_KEY_9 = 9
var DTMF_KEY_STAR = 10
var DTMF_KEY_HASH = 11
var DTMF_KEY_MAX = 12

// Characters of each key in press order.
var multiTap = [
    ["0", " ", "+"],
    ["1", ",", "?", "!", "@", "'", "\"", "-", "(", ")", "/", ":", "_", ";", "&", "%", "=", "<", ">", "$",
     "[", "]", "{", "}", "\\", "~", "^", "`", "|"],
    ["A", "B", "C", "a", "b", "c", "2"],
    ["D", "E", "F", "d", "e", "f", "3"],
    ["G", "H", "I", "g", "h", "i", "4"],
    ["J", "K", "L", "j", "k", "l", "5"],
    ["M", "N", "O", "m", "n", "o", "6"],
    ["P", "Q", "R", "S", "p", "q", "r", "s", "7"],
    ["T", "U", "V", "t", "u", "v", "8"],
    ["W", "X", "Y", "Z", "w", "x", "y", "z", "9"],
    ["*", "."],
    ["#"]
]

function alphaNumEntry(key) {
    if (key < 0 || key >= DTMF_KEY_MAX)
        return 0
    return multiTap[key].length
}

function alphaNumCharacter(key, count) {
    if (key < 0 || key >= DTMF_KEY_MAX || count < 0 || count >= multiTap[key].length)
        return "\0"
    return multiTap[key][count]
}

// The DTMF key of a keypad text, -1 for none.
function dtmfKey(text) {
    if (text === "*")
        return DTMF_KEY_STAR
    if (text === "#")
        return DTMF_KEY_HASH
    if (text.length === 1 && text >= "0" && text <= "9")
        return text.charCodeAt(0) - 48
    return -1
}

function isValidIpAddress(ip) {
    var parts = ip.split(".")
    if (parts.length !== 4)
        return false
    for (var i = 0; i < 4; i++) {
        if (parts[i].length === 0 || !/^[0-9]+$/.test(parts[i]))
            return false
        if (parseInt(parts[i], 10) > 255)
            return false
    }
    return parseInt(parts[0], 10) !== 0
}

function isSameAddr(a, b) {
    var pa = a.split("."), pb = b.split(".")
    if (pa.length !== 4 || pb.length !== 4)
        return false
    for (var i = 0; i < 4; i++)
        if (parseInt(pa[i], 10) !== parseInt(pb[i], 10))
            return false
    return true
}

function isValidSubnetAddr(ip, mask) {
    var allowed = [0, 128, 192, 224, 240, 248, 252, 254, 255]
    var m = mask.split(".").map(function(p) { return parseInt(p, 10) })
    var a = ip.split(".").map(function(p) { return parseInt(p, 10) })
    if (m.length !== 4 || a.length !== 4)
        return false
    for (var i = 0; i < 4; i++)
        if (allowed.indexOf(m[i]) < 0)
            return false
    if (m[0] === 0)
        return false
    for (i = 1; i < 4; i++)
        if (m[i - 1] !== 255 && m[i] !== 0)
            return false
    if (m[3] === 255)
        return false
    var k = 0
    while (m[k] === 255)
        k++
    var host = 255 - m[k]
    var zeros = true, ones = true
    for (i = k + 1; i < 4; i++) {
        zeros = zeros && a[i] === 0
        ones = ones && a[i] === 255
    }
    if (zeros && (a[k] & host) === 0)
        return false
    if (ones && (a[k] & host) === host)
        return false
    return true
}
