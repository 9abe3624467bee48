/* Caller identification by DTMF: the text's conversion into digits by the
 * rules of the national variants, with the status that tells how the text
 * deviated from the variant's form. */
#include <linux/kernel.h>

#include "dspdrv/Ac49x.h"
#include "Ac49xPack.h"

#define DIGIT_LIMIT 30 /* a string holds at most 29 digits */
#define DIGIT_STAR 10
#define DIGIT_HASH 11
#define DIGIT_A 12
#define DIGIT_B 13
#define DIGIT_C 14
#define DIGIT_D 15

/* A rule overwrites the status as it goes, so the last deviation found is the one reported. */
enum {
    STATUS_OK = 0,
    STATUS_STOPPED = 1,
    STATUS_TOO_LONG = 2,
    STATUS_MISPLACED = 3,
    STATUS_NOT_ALLOWED = 4,
    STATUS_BAD_START = 6,
    STATUS_BAD_END = 7,
    STATUS_BAD_GROUP = 8,
    STATUS_STRICT = 9,
    STATUS_BAD_CHARACTER = 10
};

/* Lower-case letters are not accepted. Values from 10 up are the special characters and from 12 up
   the letters, which the rules test by comparison. */
static int DigitOf(u8 c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'D')
        return DIGIT_A + (c - 'A');
    if (c == '*')
        return DIGIT_STAR;
    if (c == '#')
        return DIGIT_HASH;
    return -1;
}

/* count is the number of digits stored so far, so while a rule runs it is also the position of the
   current digit. */
typedef struct {
    int variant, strict;
    int status, count;
    int seenD;            /* ETSI: a D was stored */
    int group, counter;   /* Denmark: letter of the open group (-1 none), digits since */
    int afterB;           /* Denmark: a group opened by B was reached */
    Ac49xExtendedIbsString_Format1Attr *out;
} Conversion;

/* What a rule asks for: store and go on, store this digit and end, or end without storing it. */
enum { NEXT, STORE_AND_STOP, STOP };

/* Accepts, for example, "D1C": a start with A, B or D and a closing C. A C before the end is
   stored and stops the conversion; other deviations are noted and the digits are kept. */
static int Etsi(Conversion *c, int d, int last)
{
    if (d == DIGIT_STAR || d == DIGIT_HASH)
        c->status = STATUS_MISPLACED;
    if (c->count == 0 && d != DIGIT_A && d != DIGIT_B && d != DIGIT_D)
        c->status = STATUS_BAD_START;
    if (d == DIGIT_A && c->seenD)
        c->status = STATUS_MISPLACED;
    if (d == DIGIT_D)
        c->seenD = 1;
    if (d == DIGIT_C && !last) {
        c->status = STATUS_STOPPED;
        return STORE_AND_STOP;
    }
    if (last && d != DIGIT_C)
        c->status = STATUS_BAD_END;
    return NEXT;
}

static int Denmark(Conversion *c, int d, int last)
{
    int letter = d >= DIGIT_A, end = d == DIGIT_STAR || d == DIGIT_HASH;
    /* The counter includes the current digit, so the closing letter is counted too. In "D1A" it is
       2 at the A, which means D takes exactly one digit; C takes two and is checked against 3. */
    if (c->group >= 0)
        c->counter++;
    if (c->afterB)
        c->status = STATUS_MISPLACED;
    if (letter || (end && last)) {
        if ((c->group == DIGIT_D && c->counter != 2) || (c->group == DIGIT_C && c->counter != 3))
            c->status = STATUS_BAD_GROUP;
    }
    if (letter && !c->afterB) {
        c->group = d;
        c->counter = 0;
        c->afterB = d == DIGIT_B;
    }
    /* The strict setting is judged here for Denmark, which the caller leaves out of its own strict
       handling. */
    if (d == DIGIT_C && c->strict)
        c->status = STATUS_STRICT;
    if (end && !last) {
        c->status = STATUS_STOPPED;
        return STORE_AND_STOP;
    }
    if (last && !end)
        c->status = STATUS_BAD_END;
    return NEXT;
}

static int India(Conversion *c, int d, int last)
{
    (void)last;
    /* Special characters change the status but are still stored. */
    if (d >= DIGIT_STAR)
        c->status = STATUS_NOT_ALLOWED;
    return NEXT;
}

/* "A1234C" passes: A first, then 1 or B, then plain digits and a closing C. An early C ends the
   conversion and, unlike in Etsi, is not stored. */
static int Brazil(Conversion *c, int d, int last)
{
    int special = d >= DIGIT_STAR;
    if (d == DIGIT_STAR || d == DIGIT_HASH)
        c->status = STATUS_NOT_ALLOWED;
    if (c->count == 0 && d != DIGIT_A)
        c->status = STATUS_BAD_START;
    if (d == DIGIT_C && !last) {
        c->status = STATUS_STOPPED;
        return STOP;
    }
    if (c->count == 1 && d != 1 && d != DIGIT_B)
        c->status = STATUS_NOT_ALLOWED;
    if (c->count >= 2 && special && !last)
        c->status = STATUS_NOT_ALLOWED;
    if (last && d != DIGIT_C)
        c->status = STATUS_BAD_END;
    return NEXT;
}

static void Store(Conversion *c, int d)
{
    /* Each digit takes two entries, a 1 and its value, so digit n has its value at index 2n + 1. */
    c->out->param11[2 * c->count] = 1;
    c->out->param11[2 * c->count + 1] = d;
    c->count++;
}

/* An unknown variant, an empty text and a bad Danish start return before param02 is written, so
   the caller must not take a count from it then. */
int Ac49xCallerIdDigits(int variant, int strict, const u8 *text, int length,
                        Ac49xExtendedIbsString_Format1Attr *digits)
{
    Conversion c = { variant, strict, STATUS_OK, 0, 0, -1, 0, 0, digits };
    int (*rule)(Conversion *, int, int);
    int strictEnd, i;
    switch (variant) {
    case AC49X_CALLER_ID_ETSI: rule = Etsi; break;
    case AC49X_CALLER_ID_DENMARK: rule = Denmark; break;
    case AC49X_CALLER_ID_INDIA:
    case AC49X_CALLER_ID_INDIA_2: rule = India; break;
    case AC49X_CALLER_ID_BRAZIL: rule = Brazil; break;
    default: return STATUS_OK;
    }
    /* With this set, a text that runs to its end or reaches the digit limit returns STATUS_STRICT
       whatever was noted. A stop asked for by the rule keeps its own status. */
    strictEnd = strict && variant != AC49X_CALLER_ID_DENMARK;
    if (length == 0)
        return STATUS_STOPPED;
    for (i = 0; i < length; i++) {
        int d = DigitOf(text[i]), step;
        /* The character is skipped but still counts as a position. If it is the last one, no digit
           is treated as last: "A1?" reports the bad character and not a bad end. */
        if (d < 0) {
            c.status = STATUS_BAD_CHARACTER;
            continue;
        }
        /* With 29 digits stored the next one ends the conversion, and the 29 are kept. */
        if (c.count + 1 == DIGIT_LIMIT) {
            digits->param02 = c.count;
            return strictEnd ? STATUS_STRICT : STATUS_TOO_LONG;
        }
        if (variant == AC49X_CALLER_ID_DENMARK && c.count == 0 && d != DIGIT_A && d != DIGIT_C && d != DIGIT_D)
            return STATUS_BAD_START;
        step = rule(&c, d, i == length - 1);
        if (step != STOP)
            Store(&c, d);
        if (step != NEXT) {
            digits->param02 = c.count;
            return c.status;
        }
    }
    digits->param02 = c.count;
    return strictEnd ? STATUS_STRICT : c.status;
}
