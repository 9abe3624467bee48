// In-place XML parser: builds the element tree inside the document's buffer.

#include "xml/ezxml.h"
#include "XmlInternal.h"

#include <ctype.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string_view>
#include <unordered_map>
#include <vector>

// Turns an XML document into an element tree whose names, values and text point into the input
// buffer where they fit, cut into strings by overwriting delimiters. ezxml_parse_str() goes from
// one '<' to the next: start tags descend from root->cur, end tags climb back, and the text
// between is decoded and attached to the current element. Entities and attribute types must be
// declared before the tags that use them, since the tables are read as each tag is met. One
// XmlParseCtx carries the expansion budget through the parse. Errors are recorded in the root,
// which is returned all the same and needs ezxml_free().
#define XML_WS "\t\r\n "

static const ezxml_budget_t xmlDefaultBudget = {4u << 20, 16u << 20, 64};
// Copied into each XmlParseCtx when it is constructed, so ezxml_set_budget() affects parses
// started afterwards and not one already running.
static ezxml_budget_t xmlBudget = xmlDefaultBudget;
// Running total of bytes requested, not memory in use: freeing subtracts nothing, and a
// reallocation adds its whole new size.
static std::atomic<size_t> xmlAllocTotal{0};

void ezxml_set_budget(const ezxml_budget_t *budget)
{
    xmlBudget = budget ? *budget : xmlDefaultBudget;
}

ezxml_budget_t ezxml_get_budget(void)
{
    return xmlBudget;
}

size_t ezxml_alloc_total(void)
{
    return xmlAllocTotal.load();
}

// Entity names ("name;") to replacements, first declaration winning; kept
// up to date with the list it indexes.
struct XmlEntIndex {
    // The keys are views of the list's own name strings. The pointer array may move, but the names
    // must stay allocated as long as the index is used.
    std::unordered_map<std::string_view, const char *> map;
    size_t indexed = 0;
    void Sync(char **list)
    {
        // indexed counts pairs, so after the five built-in entities the next name read is
        // list[10]. emplace() leaves an existing key alone, which is what makes the first
        // declaration win.
        for (size_t i = indexed * 2; list && list[i]; i += 2, indexed++)
            map.emplace(std::string_view(list[i]), list[i + 1]);
    }
};

// State of one parse: the expansion budget used so far, entity indexes
// and the tails of the element lists being built.
struct XmlParseCtx {
    ezxml_budget_t lim = xmlBudget;
    // out counts bytes produced inside entity replacements, scan the length of each replacement
    // entered. Both run on over the whole parse, so many small expansions add up.
    size_t out = 0, scan = 0;
    // Stays set once raised; every later XmlDecode() call with this context then yields an empty
    // string without reading its input.
    bool over = false;
    XmlEntIndex general, param;
    struct Kids {
        ezxml_t lastOrdered = nullptr;  // last child in document order
        ezxml_t lastHead = nullptr;     // last first-of-its-tag child
        size_t txtLen = 0, txtCap = 0;  // the element's own text while parsing
    };
    // Entries appear when an element first gets text or a child. txtCap 0 means the text still
    // lies in the document buffer and cannot be grown there.
    std::unordered_map<ezxml_t, Kids> kids;
    struct TagKey {
        ezxml_t parent;
        std::string_view name;
        bool operator==(const TagKey &o) const { return parent == o.parent && name == o.name; }
    };
    struct TagHash {
        size_t operator()(const TagKey &k) const
        {
            return std::hash<std::string_view>()(k.name) ^ (std::hash<const void *>()(k.parent) << 1);
        }
    };
    std::unordered_map<TagKey, ezxml_t, TagHash> tagTail;  // last element of each tag
};

// Recognised by address in XmlFreeAttr(). It has no marks slot after its terminator and must not
// be freed or reallocated.
char *XML_NIL[] = {NULL};

// The replacements are character references, whose result is output and not scanned again:
// "&amp;lt;" becomes "&#38;" and then '&', followed by the plain "lt;", giving "&lt;". Being first
// in the list, these names cannot be redeclared by a document.
static const char *const xmlBuiltinEnt[] = {
    "lt;", "&#60;", "gt;", "&#62;", "quot;", "&#34;", "apos;", "&#39;", "amp;", "&#38;", NULL,
};

static int XmlIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Decides ownership when freeing: a value inside the parsed buffer is left alone, one outside was
// allocated by XmlDecode(). The addresses are compared as integers because the two pointers may
// belong to unrelated blocks.
static int XmlInBuf(ezxml_root_t root, const char *p)
{
    uintptr_t a = (uintptr_t)p;
    return a >= (uintptr_t)root->s && a <= (uintptr_t)root->e;
}

static void *XmlAlloc(size_t n)
{
    // Callers do not test for NULL, as running out of memory aborts. A request for 0 bytes is
    // raised to 1, since malloc(0) may return NULL without being out of memory.
    xmlAllocTotal += n;
    void *p = malloc(n ? n : 1);
    if (!p)
        abort();
    return p;
}

static void *XmlRealloc(void *p, size_t n)
{
    xmlAllocTotal += n;
    p = realloc(p, n ? n : 1);
    if (!p)
        abort();
    return p;
}

void *XmlAllocMem(size_t n)
{
    return XmlAlloc(n);
}

void *XmlReallocMem(void *p, size_t n)
{
    return XmlRealloc(p, n);
}

// Records the parse error with its line and returns the document.
static ezxml_t XmlErr(ezxml_root_t root, const char *at, const char *fmt, ...)
{
    int line = 1;
    for (const char *t = root->s; t && t < at && t < root->e; t++)
        if (*t == '\n')
            line++;
    int n = snprintf(root->err, sizeof(root->err), "[error near line %d]: ", line);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(root->err + n, sizeof(root->err) - (size_t)n, fmt, ap);
    va_end(ap);
    // Returning the document lets a caller record the error and leave in one statement. A second
    // call replaces the earlier message.
    return &root->xml;
}

/* Growable output of the decoder. */
typedef struct {
    char *p;
    size_t len, cap;
} XmlOut_t;

static void XmlOutPut(XmlOut_t *o, const char *s, size_t n)
{
    // The extra byte is for the terminator, so the output is a valid string after each call.
    // Capacity goes 64, 128, 256; a put of length 0 on an empty output still allocates, which
    // XmlDecode() relies on for empty results.
    if (o->len + n + 1 > o->cap) {
        while (o->len + n + 1 > o->cap)
            o->cap = o->cap ? o->cap * 2 : 64;
        o->p = (char *)XmlRealloc(o->p, o->cap);
    }
    memcpy(o->p + o->len, s, n);
    o->len += n;
    o->p[o->len] = '\0';
}

// Writes code point c as UTF-8 (shortest form) into out; returns its length.
size_t XmlUtf8(unsigned long c, char *out)
{
    if (c < 0x80) {
        out[0] = (char)c;
        return 1;
    }
    size_t n = c < 0x800 ? 2 : c < 0x10000 ? 3 : c < 0x200000 ? 4 : c < 0x4000000 ? 5 : 6;
    // Fills continuation bytes from the last one back, six bits each. For 0x20AC n is 3: the loop
    // writes AC, then 82, leaving 2, and the lead byte becomes E0 | 2 = E2. out needs room for six
    // bytes.
    for (size_t i = n - 1; i > 0; i--) {
        out[i] = (char)(0x80 | (c & 0x3F));
        c >>= 6;
    }
    out[0] = (char)((0xFF00 >> n) | c);
    return n;
}

// Parses a character reference at s ("&#...;"). Returns its length and the
// value, or 0 when it is not a usable reference (no ';', value 0, too big).
static size_t XmlCharRef(const char *s, unsigned long *val)
{
    const char *p = s + 2;
    int base = 10;
    if (*p == 'x') {
        base = 16;
        p++;
    }
    unsigned long v = 0;
    const char *digits = p;
    for (;; p++) {
        int d;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            d = *p - 'a' + 10;
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            d = *p - 'A' + 10;
        else
            break;
        v = v * base + d;
        // Tested after each digit, so a long row of digits stops early. The limit is the largest
        // value the six-byte form in XmlUtf8() can hold.
        if (v > 0x7FFFFFFF)
            return 0;
    }
    if (p == digits || *p != ';' || v == 0)
        return 0;
    *val = v;
    // The length covers the whole reference: "&#60;" returns 5 with the value 60.
    return (size_t)(p + 1 - s);
}

// The replacement of entity name[0..n) (n counts the ';'), or NULL.
static const char *XmlEntFind(const char *name, size_t n, char **ent, XmlEntIndex *idx)
{
    if (idx) {
        auto it = idx->map.find(std::string_view(name, n));
        return it == idx->map.end() ? NULL : it->second;
    }
    for (size_t i = 0; ent && ent[i]; i += 2)
        if (strlen(ent[i]) == n && !strncmp(ent[i], name, n))
            return ent[i + 1];
    return NULL;
}

// Decodes a text or value in place (see XmlDecodeMode_e). Returns s when
// the result fits in place, otherwise a new allocation. Expansion counts
// against the parse's budget; past it the decode stops and ctx->over is set.
char *XmlDecode(char *s, char **ent, char mode, XmlParseCtx *ctx)
{
    // Without a caller's context, this one supplies the current global budget and an index of ent
    // that lasts for this call only.
    XmlParseCtx local;
    if (!ctx)
        ctx = &local;
    // Entity values expand %name; from the parameter entities; the other modes that expand
    // references use &name; and the general ones. Sync() picks up declarations added since the
    // previous call.
    XmlEntIndex *idx = mode == XML_DEC_ENTITY ? &ctx->param : &ctx->general;
    idx->Sync(ent);
    // With a depth limit of 0 or below, the first reference to a known entity already exceeds the
    // budget.
    const int maxDepth = ctx->lim.maxDepth < 0 ? 0 : ctx->lim.maxDepth;
    XmlOut_t o = {NULL, 0, 0};
    // Per nesting level: where decoding stands, and the next ';' after the
    // last reference looked at (each byte is searched once per level).
    std::vector<const char *> stack(1, s), semis(1, nullptr);
    int depth = 0;
    size_t origLen = strlen(s);
    char refChar = mode == XML_DEC_ENTITY ? '%' : '&';

    // Nested entities are followed with a stack of read positions instead of recursion. For "&a;b"
    // with a = "x", level 0 is parked at "b", "x" is read at level 1, its end pops that level, and
    // reading goes on at "b".
    while (depth >= 0 && !ctx->over) {
        const char *p = stack[depth];
        size_t before = o.len;
        if (!*p) {
            stack.pop_back();
            semis.pop_back();
            depth--;
            continue;
        }
        // Tested ahead of the CDATA branch, so line ends are unified there too: "\r\n" and a lone
        // '\r' each become one newline, or one space in attribute values.
        if (*p == '\r') {
            XmlOutPut(&o, mode == XML_DEC_ATTR || mode == XML_DEC_ATTR_NORM ? " " : "\n", 1);
            p += p[1] == '\n' ? 2 : 1;
        } else if (mode == XML_DEC_CDATA) {
            XmlOutPut(&o, p, 1);
            p++;
        } else if (*p == '&' && p[1] == '#') {
            // Character references are resolved in entity values as well, while &name; is kept
            // there as written until the entity is used.
            unsigned long v;
            size_t n = XmlCharRef(p, &v);
            if (n) {
                char u[6];
                XmlOutPut(&o, u, XmlUtf8(v, u));
                p += n;
            } else {
                XmlOutPut(&o, p, 1);
                p++;
            }
        } else if (*p == refChar) {
            const char *&semi = semis[depth];
            // Without a ';' the mark goes to the end of the string, so a text full of bare '&' is
            // searched once and not again for each of them.
            if (!semi || semi <= p) {
                semi = strchr(p + 1, ';');
                if (!semi)
                    semi = p + 1 + strlen(p + 1);
            }
            const char *rep = *semi == ';' && semi > p + 1 ? XmlEntFind(p + 1, (size_t)(semi - p), ent, idx) : NULL;
            if (rep) {
                // The full length is charged on entry, so nested entities that produce little or
                // no output still use up the budget.
                ctx->scan += strlen(rep);
                if (depth >= maxDepth || ctx->scan > ctx->lim.maxScan) {
                    ctx->over = true;
                    break;
                }
                // Parks this level behind the reference before anything is pushed: semi refers
                // into semis, and push_back() may move that array.
                stack[depth] = semi + 1;
                stack.push_back(rep);
                semis.push_back(nullptr);
                depth++;
                continue;
            }
            XmlOutPut(&o, p, 1);
            p++;
        } else if ((mode == XML_DEC_ATTR || mode == XML_DEC_ATTR_NORM) && XmlIsSpace(*p)) {
            XmlOutPut(&o, " ", 1);
            p++;
        } else {
            // Takes at least one byte whatever it is, so the loop moves on even at a blank, or at
            // a '&' kept in an entity value.
            size_t n = 1;
            while (p[n] && p[n] != '\r' && p[n] != '&' && p[n] != refChar && !XmlIsSpace(p[n]))
                n++;
            XmlOutPut(&o, p, n);
            p += n;
        }
        // Only output from inside an entity is charged; text written out in the document costs
        // nothing, however long.
        if (depth > 0) {
            ctx->out += o.len - before;
            if (ctx->out > ctx->lim.maxOut)
                ctx->over = true;
        }
        stack[depth] = p;
    }
    if (!o.p)
        XmlOutPut(&o, "", 0);

    if (mode == XML_DEC_ATTR_NORM) {
        // collapse runs of spaces, drop leading and trailing ones
        size_t w = 0;
        // Writes a space only after a non-space already kept, so "  a  b " becomes "a b". w never
        // passes r, which allows working in place.
        for (size_t r = 0; r < o.len; r++)
            if (o.p[r] != ' ' || (w > 0 && o.p[w - 1] != ' '))
                o.p[w++] = o.p[r];
        if (w > 0 && o.p[w - 1] == ' ')
            w--;
        o.p[w] = '\0';
        o.len = w;
    }
    // origLen was measured before decoding, so the result and its terminator fit over the source.
    // Otherwise the caller owns the returned block and recognises it by its differing from s.
    if (o.len <= origLen) {
        memcpy(s, o.p, o.len + 1);
        free(o.p);
        return s;
    }
    return o.p;
}

// Appends a decoded text piece s[0..len) to the current element's text.
static void XmlCharContent(ezxml_root_t root, char *s, size_t len, char mode, XmlParseCtx *ctx)
{
    ezxml_t xml = root->cur;
    // cur is NULL once the root element is closed and has no name before it opens, so text outside
    // the root is ignored.
    if (!xml || !xml->name || !len)
        return;
    // Overwrites the byte after the piece, the '<' of the next markup or the first ']' of "]]>".
    // The parser has no further need of either.
    s[len] = '\0';
    char *d = XmlDecode(s, root->ent, mode, ctx);
    int owned = d != s;
    size_t m = strlen(d);
    if (!m || ctx->over) {
        if (owned)
            free(d);
        return;
    }
    XmlParseCtx::Kids &k = ctx->kids[xml];
    // The first piece is adopted without copying. EZXML_TXTM follows where it lies, so that only
    // an allocated piece is freed later.
    if (!*xml->txt) {
        if (xml->flags & EZXML_TXTM)
            free(xml->txt);
        xml->txt = d;
        if (owned)
            xml->flags |= EZXML_TXTM;
        else
            xml->flags &= ~EZXML_TXTM;
        k.txtLen = m;
        k.txtCap = owned ? m + 1 : 0;
        return;
    }
    // Text in many pieces: the length is kept and the buffer grows by
    // doubling, so each piece costs its own length only.
    size_t l = k.txtLen, need = l + m + 1;
    char *t = xml->txt;
    // Text in the document buffer has no room to grow, so the second piece moves it to the heap. A
    // total of 101 bytes with terminator takes a block of 128.
    if (!(xml->flags & EZXML_TXTM) || k.txtCap < need) {
        size_t cap = k.txtCap ? k.txtCap : 64;
        while (cap < need)
            cap *= 2;
        if (xml->flags & EZXML_TXTM) {
            t = (char *)XmlRealloc(xml->txt, cap);
        } else {
            t = (char *)XmlAlloc(cap);
            memcpy(t, xml->txt, l);
        }
        k.txtCap = cap;
    }
    memcpy(t + l, d, m + 1);
    if (owned)
        free(d);
    xml->txt = t;
    xml->flags |= EZXML_TXTM;
    k.txtLen = l + m;
}

// Appends a new element under parent (parsing only ever appends); the
// parse keeps the list tails, so an append never walks the siblings.
ezxml_t XmlAddChild(ezxml_t parent, char *name, size_t off, XmlParseCtx *ctx)
{
    ezxml_t xml = (ezxml_t)XmlAlloc(sizeof(struct ezxml));
    memset(xml, 0, sizeof(*xml));
    xml->name = name;
    xml->attr = XML_NIL;
    xml->txt = (char *)"";
    xml->off = off;
    xml->parent = parent;
    XmlParseCtx::Kids &k = ctx->kids[parent];
    ezxml_t &tail = ctx->tagTail[XmlParseCtx::TagKey{parent, std::string_view(name)}];
    // Three links are kept: ordered runs through all children, next through those of one tag,
    // sibling through the first of each tag. For <a/><b/><a/> the first a gets ordered = b,
    // sibling = b and next = the second a, and b gets ordered = the second a.
    if (!parent->child) {
        parent->child = xml;
        k.lastHead = xml;
    } else {
        // Relies on the parent's earlier children having been added with this same context; the
        // tails are not looked up in the tree.
        k.lastOrdered->ordered = xml;
        if (tail) {
            tail->next = xml;
        } else {
            k.lastHead->sibling = xml;
            k.lastHead = xml;
        }
    }
    k.lastOrdered = xml;
    tail = xml;
    return xml;
}

static void XmlOpenTag(ezxml_root_t root, char *name, char **attr, XmlParseCtx *ctx)
{
    ezxml_t xml = root->cur;
    if (xml->name) {
        auto it = ctx->kids.find(xml);
        // The offset is the length of the parent's decoded text so far: in <p>ab<b/>cd</p> the b
        // element gets 2, while p ends up with "abcd".
        xml = XmlAddChild(xml, name, it == ctx->kids.end() ? strlen(xml->txt) : it->second.txtLen, ctx);
    } else {
        // The first start tag names the root record itself instead of adding a child, so a missing
        // name means that no element has opened yet.
        xml->name = name;
    }
    xml->attr = attr;
    root->cur = xml;
}

// Closes the current element; returns the document on a mismatched tag.
static ezxml_t XmlCloseTag(ezxml_root_t root, char *name, char *at)
{
    if (!root->cur || !root->cur->name || strcmp(name, root->cur->name))
        return XmlErr(root, at, "unexpected closing tag </%s>", name);
    // The root element has no parent, so closing it sets cur to NULL. The parser takes that as the
    // sign of a complete document.
    root->cur = root->cur->parent;
    return NULL;
}

void XmlFreeAttr(char **attr)
{
    if (!attr || attr == XML_NIL)
        return;
    // The list is name, value, name, value, NULL, marks, with one mark byte for each pair telling
    // whether its name or value was allocated.
    size_t i = 0;
    while (attr[i])
        i += 2;
    const char *m = attr[i + 1];
    for (size_t j = 0; j < i; j += 2) {
        if (m[j / 2] & EZXML_NAMEM)
            free(attr[j]);
        if (m[j / 2] & EZXML_TXTM)
            free(attr[j + 1]);
    }
    free(attr[i + 1]);
    free(attr);
}

// Slots allocated for an entity list of n pointers (its terminator
// included): lists grow by doubling.
static size_t XmlListCap(size_t n)
{
    // No capacity is stored anywhere; it is worked out from the pointer count. Allocation and
    // growth must therefore both use this function.
    size_t c = 4;
    while (c < n)
        c *= 2;
    return c;
}

// Looks for a reference cycle among the general entities with one walk
// over all of them. Returns the position in ent of the latest-declared
// entity on the first cycle found, or -1.
static long XmlEntCycle(char **ent)
{
    std::unordered_map<std::string_view, size_t> id;  // first declaration wins
    std::vector<const char *> value;
    std::vector<size_t> pos;
    for (size_t i = 0; ent[i]; i += 2)
        if (id.emplace(std::string_view(ent[i]), value.size()).second) {
            // Nodes are numbered without the duplicates, so pos is needed to lead from a node back
            // to its place in ent.
            value.push_back(ent[i + 1]);
            pos.push_back(i);
        }
    // 0 unvisited, 1 on the walk's path, 2 done.
    std::vector<unsigned char> colour(value.size(), 0);
    struct Frame {
        size_t node;
        const char *at;  // where the search for the next reference goes on
    };
    // Explicit stack of a depth-first walk: meeting an entity that is still on the path closes a
    // cycle, whereas one already done cannot lead to a new one.
    std::vector<Frame> path;
    for (size_t start = 0; start < value.size(); start++) {
        if (colour[start])
            continue;
        colour[start] = 1;
        path.push_back({start, value[start]});
        while (!path.empty()) {
            Frame &f = path.back();
            const char *amp = strchr(f.at, '&');
            const char *semi = amp ? strchr(amp + 1, ';') : NULL;
            if (!semi) {
                colour[f.node] = 2;
                path.pop_back();
                continue;
            }
            // Moves on before the push below, which may relocate path and leave f dangling.
            f.at = semi + 1;
            auto it = id.find(std::string_view(amp + 1, (size_t)(semi - amp)));
            if (amp[1] == '#' || it == id.end() || colour[it->second] == 2)
                continue;
            if (colour[it->second] == 1) {
                size_t last = it->second;
                // Goes back along the path to where the cycle began, keeping the highest node.
                // With a = "&b;" and b = "&a;" as nodes 5 and 6, b finds a on the path, last
                // becomes 6, and the result is position 12, the entry of b.
                for (size_t j = path.size(); j-- > 0 && path[j].node != it->second;)
                    last = path[j].node > last ? path[j].node : last;
                return (long)pos[last];
            }
            colour[it->second] = 1;
            path.push_back({it->second, value[it->second]});
        }
    }
    return -1;
}

static void XmlAddPi(ezxml_root_t root, char *s, size_t len)
{
    s[len] = '\0';
    char *target = s;
    s += strcspn(s, XML_WS);
    if (*s) {
        *s++ = '\0';
        s += strspn(s, XML_WS);
    }
    // The XML declaration is not stored as an instruction; only standalone is taken from it. The
    // 10 is the length of that word, after which blanks, '=' and quotes are skipped up to the
    // value.
    if (!strcmp(target, "xml")) {
        char *sa = strstr(s, "standalone");
        if (sa && !strncmp(sa + 10 + strspn(sa + 10, XML_WS "='\""), "yes", 3))
            root->standalone = 1;
        return;
    }
    size_t i = 0;
    while (root->pi[i] && strcmp(target, root->pi[i][0]))
        i++;
    // A new entry is target, NULL, marks. Contents go in before the NULL, and the marks string
    // behind it holds one character for each.
    if (!root->pi[i]) {
        root->pi = (char ***)XmlRealloc(root->pi, sizeof(char **) * (i + 2));
        root->pi[i] = (char **)XmlAlloc(sizeof(char *) * 3);
        root->pi[i][0] = target;
        root->pi[i][1] = NULL;
        root->pi[i][2] = (char *)XmlAlloc(1);
        root->pi[i][2][0] = '\0';
        root->pi[i + 1] = NULL;
    }
    char **list = root->pi[i];
    size_t j = 1;
    while (list[j])
        j++;
    char *marks = list[j + 1];
    list = (char **)XmlRealloc(list, sizeof(char *) * (j + 3));
    marks = (char *)XmlRealloc(marks, j + 1);
    // '<' marks an instruction met before the root tag opened, '>' one met after.
    marks[j - 1] = root->xml.name ? '>' : '<';
    marks[j] = '\0';
    list[j] = s;
    list[j + 1] = NULL;
    list[j + 2] = marks;
    root->pi[i] = list;
}

// Adds (attribute, default, kind) to the declarations of element elem.
static void XmlAddDefault(ezxml_root_t root, char *elem, char *name, char *value, const char *kind)
{
    size_t i = 0;
    while (root->attr[i] && strcmp(root->attr[i][0], elem))
        i++;
    if (!root->attr[i]) {
        root->attr = (char ***)XmlRealloc(root->attr, sizeof(char **) * (i + 2));
        root->attr[i] = (char **)XmlAlloc(sizeof(char *) * 2);
        root->attr[i][0] = elem;
        root->attr[i][1] = NULL;
        root->attr[i + 1] = NULL;
    }
    // The entry is the element name, then groups of attribute, default and kind, ended by a NULL
    // name. A default may itself be NULL, so only the name position ends the list. Repeated
    // attributes are appended, and the parser uses the first match.
    char **a = root->attr[i];
    size_t j = 1;
    while (a[j])
        j += 3;
    a = (char **)XmlRealloc(a, sizeof(char *) * (j + 4));
    a[j] = name;
    a[j + 1] = value;
    a[j + 2] = (char *)kind;
    a[j + 3] = NULL;
    root->attr[i] = a;
}

// Scans the internal subset s[0..len). Returns 0 when an error was recorded.
static int XmlInternalDtd(ezxml_root_t root, char *s, size_t len, XmlParseCtx *ctx)
{
    // Parameter entities live only as long as this call, whereas general entities are appended to
    // root->ent behind those already there.
    char **pe = (char **)XmlAlloc(sizeof(char *) * XmlListCap(1));
    pe[0] = NULL;
    size_t peCount = 0, entCount = 0;
    while (root->ent[entCount])
        entCount += 2;
    int ok = 1;
    s[len] = '\0';

    // The searches below leave s NULL when a closing mark is missing, which ends the scan here
    // without recording an error.
    while (s && *s) {
        while (*s && *s != '<' && *s != '%')
            s++;
        if (!*s)
            break;
        if (!strncmp(s, "<!ENTITY", 8)) {
            s += 8;
            s += strspn(s, XML_WS);
            int param = *s == '%';
            if (param) {
                s++;
                s += strspn(s, XML_WS);
            }
            char *n = s;
            s += strcspn(s, XML_WS ">");
            char *v = s + strspn(s, XML_WS);
            char q = *v;
            if ((q != '"' && q != '\'') || s == n) {  // external or nameless: skipped
                s = strchr(s, '>');
                continue;
            }
            char *end = strchr(++v, q);
            if (!end)
                break;
            *end = '\0';
            // The name is stored with a ';' so that it compares directly with the text of a
            // reference: <!ENTITY a "x"> is kept as "a;". Names are therefore always allocated,
            // while values may stay in the buffer.
            size_t nl = (size_t)(s - n);
            char *name = (char *)XmlAlloc(nl + 2);
            memcpy(name, n, nl);
            name[nl] = ';';
            name[nl + 1] = '\0';
            s = end + 1;
            char *val = XmlDecode(v, pe, XML_DEC_ENTITY, ctx);
            // The name is not in a list yet, so the clean-up at the end would not reach it.
            if (ctx->over) {
                free(name);
                if (val != v)
                    free(val);
                break;
            }
            char ***list = param ? &pe : &root->ent;
            size_t &count = param ? peCount : entCount;
            size_t i = count;
            count += 2;
            // Grows only when the capacity step changes. The built-in list takes 11 pointers in 16
            // slots; two more entities make 15, and the third needs 17 and moves the list to 32.
            if (XmlListCap(i + 3) != XmlListCap(i + 1))
                *list = (char **)XmlRealloc(*list, sizeof(char *) * XmlListCap(i + 3));
            (*list)[i] = name;
            (*list)[i + 1] = val;
            (*list)[i + 2] = NULL;
        } else if (!strncmp(s, "<!ATTLIST", 9)) {
            char *t = s + 9;
            t += strspn(t, XML_WS);
            if (!*t) {
                XmlErr(root, t, "unclosed <!ATTLIST");
                ok = 0;
                break;
            }
            s = t + strcspn(t, XML_WS ">");
            if (*s == '>') {  // no attributes declared
                *s++ = '\0';
                continue;
            }
            if (*s)
                *s++ = '\0';
            int bad = 0;
            for (;;) {
                char *n = s + strspn(s, XML_WS);
                if (!*n || *n == '>') {
                    s = *n ? n + 1 : n;
                    break;
                }
                s = n + strcspn(n, XML_WS);
                if (!*s) {
                    bad = 1;
                    break;
                }
                *s++ = '\0';
                s += strspn(s, XML_WS);
                // The kind later selects the decoding of attribute values: "*" collapses spaces, "
                // " keeps them. <!ATTLIST e id ID "x"> records id, "x" and "*" for e.
                const char *kind = strncmp(s, "CDATA", 5) ? "*" : " ";
                if (!strncmp(s, "NOTATION", 8)) {
                    s += 8;
                    s += strspn(s, XML_WS);
                }
                if (*s == '(') {
                    s = strchr(s, ')');
                    if (!s) {
                        bad = 1;
                        break;
                    }
                    s++;
                } else {
                    s += strcspn(s, XML_WS);
                }
                s += strspn(s, XML_WS);
                if (!strncmp(s, "#FIXED", 6)) {
                    s += 6;
                    s += strspn(s, XML_WS);
                }
                char *v = NULL;
                if (*s == '#') {
                    s += strcspn(s, XML_WS ">");
                    // Other types are recorded even with a NULL default, because their values in
                    // tags still have to be collapsed.
                    if (*kind == ' ')
                        continue;  // CDATA without a default is not recorded
                } else if ((*s == '"' || *s == '\'') && strchr(s + 1, *s)) {
                    v = s + 1;
                    s = strchr(v, *s);
                    *s++ = '\0';
                    // Only entities declared further up are known here. Exceeding the budget is
                    // not tested at this point but turned into an error after the scan.
                    v = XmlDecode(v, root->ent, *kind == ' ' ? XML_DEC_ATTR : XML_DEC_ATTR_NORM, ctx);
                } else {
                    bad = 1;
                    break;
                }
                XmlAddDefault(root, t, n, v, kind);
            }
            if (bad) {
                XmlErr(root, t, "malformed <!ATTLIST");
                ok = 0;
                break;
            }
        } else if (!strncmp(s, "<!--", 4)) {
            s = strstr(s + 4, "-->");
            if (s)
                s += 3;
        } else if (!strncmp(s, "<?", 2)) {
            char *c = s + 2;
            s = strstr(c, "?>");
            if (s) {
                XmlAddPi(root, c, (size_t)(s - c));
                s += 2;
            }
        } else if (*s == '<') {
            s = strchr(s, '>');
        } else {  // parameter-entity reference at declaration level
            if (!root->standalone)
                break;
            s++;
        }
    }

    for (size_t i = 0; pe[i]; i += 2) {
        free(pe[i]);
        if (!XmlInBuf(root, pe[i + 1]))
            free(pe[i + 1]);
    }
    free(pe);
    // The index holds views of the names just freed, so it is emptied before another subset could
    // use it.
    ctx->param = XmlEntIndex();
    if (ctx->over) {
        XmlErr(root, s, XML_ERR_BUDGET);
        return 0;
    }
    // Runs once all declarations are in, since a value may name an entity declared later. The walk
    // is skipped when an error is already recorded, which keeps that message.
    long cycle = ok ? XmlEntCycle(root->ent) : -1;
    if (cycle >= 0) {
        std::string_view name(root->ent[cycle]);
        // The length is one less to leave out the ';' stored with the name.
        XmlErr(root, s, "circular entity declaration &%.*s", (int)name.size() - 1, name.data());
        return 0;
    }
    return ok;
}

// Converts a UTF-16 buffer (byte-order mark first) to a new UTF-8 buffer.
// Returns NULL for any other buffer.
static char *XmlStr2Utf8(char **s, size_t *len)
{
    const unsigned char *b = (const unsigned char *)*s;
    size_t n = *len;
    if (n < 1 || (b[0] != 0xFE && b[0] != 0xFF))
        return NULL;
    int be = b[0] == 0xFE;
    size_t max = n, l = 0;
    char *u = (char *)XmlAlloc(max);
    // Starts behind the byte-order mark and drops an odd byte at the end.
    for (size_t i = 2; i + 1 < n; i += 2) {
        unsigned long c = be ? (unsigned)(b[i] << 8 | b[i + 1]) : (unsigned)(b[i + 1] << 8 | b[i]);
        if (c >= 0xD800 && c <= 0xDFFF && i + 3 < n) {
            unsigned long d = be ? (unsigned)(b[i + 2] << 8 | b[i + 3]) : (unsigned)(b[i + 3] << 8 | b[i + 2]);
            // Joins two surrogates: D83D and DE00 give (0x3D << 10 | 0x200) + 0x10000 = 0x1F600.
            // The loop then skips the second unit.
            c = (((c & 0x3FF) << 10) | (d & 0x3FF)) + 0x10000;
            i += 2;
        }
        // Keeps six bytes free, the most XmlUtf8() writes at once.
        while (l + 6 > max)
            u = (char *)XmlRealloc(u, max += EZXML_BUFSIZE);
        l += XmlUtf8(c, u + l);
    }
    u = (char *)XmlRealloc(u, l ? l : 1);
    *s = u;
    *len = l;
    return u;
}

static ezxml_root_t XmlNewRoot(void)
{
    ezxml_root_t root = (ezxml_root_t)XmlAlloc(sizeof(struct ezxml_root));
    memset(root, 0, sizeof(*root));
    root->xml.attr = XML_NIL;
    root->xml.txt = (char *)"";
    root->cur = &root->xml;
    // The count includes the terminating NULL. The pointers are copied so that the list can grow,
    // but the strings stay static, and ezxml_free() starts behind them.
    size_t n = sizeof(xmlBuiltinEnt) / sizeof(xmlBuiltinEnt[0]);
    root->ent = (char **)XmlAlloc(sizeof(char *) * XmlListCap(n));
    for (size_t i = 0; i < n; i++)
        root->ent[i] = (char *)xmlBuiltinEnt[i];
    root->attr = (char ***)XmlAlloc(sizeof(char **));
    root->attr[0] = NULL;
    root->pi = (char ***)XmlAlloc(sizeof(char **));
    root->pi[0] = NULL;
    return root;
}

// Is the byte at p a '>' or the end of input where the saved last byte was one?
static int XmlGtAt(const char *p, const char *end, char last)
{
    return *p == '>' || (p == end && last == '>');
}

ezxml_t ezxml_parse_str(char *s, size_t len)
{
    XmlParseCtx ctx;
    ezxml_root_t root = XmlNewRoot();
    // Keeps the caller's pointer, since s moves to the converted copy for UTF-16 input. That copy
    // is owned by root->u.
    root->m = s;
    root->len = (ssize_t)len;
    if (!len)
        return XmlErr(root, NULL, "root tag missing");
    root->u = XmlStr2Utf8(&s, &len);
    root->s = s;
    root->e = s + len;
    if (!len)
        return XmlErr(root, s, "root tag missing");

    // The input needs no terminator of its own: the last byte is saved and replaced so that the
    // string functions stop there. For "<a/>" the final '>' then reads as '\0', which is why
    // closing marks are also checked against end and last.
    char *end = s + len - 1;  // holds the terminator from here on
    char last = *end;
    *end = '\0';

    // Whatever precedes the first '<', such as a UTF-8 byte-order mark, is skipped.
    while (*s && *s != '<')
        s++;
    if (!*s)
        return XmlErr(root, s, "root tag missing");

    // Each round starts with s on a '<', which may already be overwritten by the terminator of the
    // text before it.
    for (;;) {
        char *d = ++s;  // just after a '<'
        unsigned char c0 = (unsigned char)*s;
        if (isalpha(c0) || c0 == '_' || c0 == ':' || c0 >= 0x80) {  // start tag
            if (!root->cur)
                return XmlErr(root, d, "markup outside of root element");
            s += strcspn(s, XML_WS "/>");
            char c = *s;  // the byte at s as read (s itself may be overwritten)
            if (XmlIsSpace(c)) {
                *s++ = '\0';
                s += strspn(s, XML_WS);
                c = *s;
            } else {
                *s = '\0';
            }
            // The declarations only decide how a written value is decoded; defaults for attributes
            // absent from the tag are not added to the element here.
            char **a = NULL;  // declared defaults of this tag
            for (size_t i = 0; root->attr[i]; i++)
                if (!strcmp(root->attr[i][0], d))
                    a = root->attr[i];

            char **attr = XML_NIL;
            size_t l = 0;
            while (c && c != '/' && c != '>') {
                attr = l ? (char **)XmlRealloc(attr, sizeof(char *) * (l + 4))
                         : (char **)XmlAlloc(sizeof(char *) * 4);
                // The marks string sits behind the NULL and has to be fetched before its slot is
                // reused for the new value. For the second attribute l is 2: marks move from
                // attr[3] to attr[5], and attr[3] takes the value.
                char *marks = l ? (char *)XmlRealloc(attr[l + 1], l / 2 + 2) : (char *)XmlAlloc(2);
                marks[l / 2] = ' ';
                marks[l / 2 + 1] = '\0';
                attr[l + 3] = marks;
                attr[l + 2] = NULL;
                attr[l + 1] = (char *)"";
                attr[l] = s;
                s += strcspn(s, XML_WS "=/>");
                c = *s;
                // Only quoted values are taken. In a=b the name a keeps the empty value set above,
                // and b starts an attribute of its own.
                if (c == '=' || XmlIsSpace(c)) {
                    *s++ = '\0';
                    s += strspn(s, XML_WS "=");
                    c = *s;
                    if (c == '"' || c == '\'') {
                        char q = c;
                        char *v = ++s;
                        while (*s && *s != q)
                            s++;
                        if (!*s) {
                            XmlFreeAttr(attr);
                            return XmlErr(root, d, "missing %c", q);
                        }
                        *s++ = '\0';
                        size_t j = 1;
                        while (a && a[j] && strcmp(a[j], attr[l]))
                            j += 3;
                        char kind = (a && a[j] && *a[j + 2] == '*') ? XML_DEC_ATTR_NORM : XML_DEC_ATTR;
                        attr[l + 1] = XmlDecode(v, root->ent, kind, &ctx);
                        // Marked before the budget test, so that XmlFreeAttr() also releases this
                        // value when the parse stops there.
                        if (attr[l + 1] != v)
                            attr[l + 3][l / 2] |= EZXML_TXTM;
                        if (ctx.over) {
                            XmlFreeAttr(attr);
                            return XmlErr(root, d, XML_ERR_BUDGET);
                        }
                        s += strspn(s, XML_WS);
                        c = *s;
                    }
                } else if (c) {
                    *s = '\0';  // name ends at '/' or '>'
                }
                l += 2;
            }

            if (c == '/') {  // empty-element tag
                if (!XmlGtAt(s + 1, end, last)) {
                    XmlFreeAttr(attr);
                    return XmlErr(root, d, "missing >");
                }
                s++;
                // Opening and closing at once puts the element in the tree and leaves cur at the
                // parent, or NULL if this was the root.
                XmlOpenTag(root, d, attr, &ctx);
                XmlCloseTag(root, d, s);
            } else if (c == '>' || (s == end && last == '>')) {
                XmlOpenTag(root, d, attr, &ctx);
            } else {
                XmlFreeAttr(attr);
                return XmlErr(root, d, "missing >");
            }
        } else if (*s == '/') {  // end tag
            d = ++s;
            s += strcspn(s, XML_WS ">");
            char c = *s;
            *s = '\0';
            if (XmlCloseTag(root, d, s))
                return &root->xml;
            if (c && c != '>') {
                s++;
                while (*s && *s != '>')
                    s++;
            }
        } else if (!strncmp(s, "!--", 3)) {  // comment
            s = strstr(s + 3, "--");
            // The first "--" must be the end of the comment; one followed by anything but '>' is
            // an error.
            if (!s || (s[2] != '>' && !(s + 2 == end && last == '>')))
                return XmlErr(root, d, "unclosed <!--");
            s += 2;
        } else if (!strncmp(s, "![CDATA[", 8)) {
            char *c = strstr(s, "]]>");
            if (!c)
                return XmlErr(root, d, "unclosed <![CDATA[");
            XmlCharContent(root, d + 8, (size_t)(c - (d + 8)), XML_DEC_CDATA, &ctx);
            s = c + 2;
        } else if (!strncmp(s, "!DOCTYPE", 8)) {
            char *t = s + strcspn(s, "[>");
            if (*t == '[') {
                char *sub = t + 1;
                char *r = sub;
                // The subset ends at a ']' followed by '>' with at most blanks between. Any other
                // ']' is passed over as part of a declaration.
                for (;;) {
                    r = strchr(r, ']');
                    if (!r)
                        break;
                    char *g = r + 1 + strspn(r + 1, XML_WS);
                    if (XmlGtAt(g, end, last))
                        break;
                    r++;
                }
                if (!r)
                    return XmlErr(root, d, "unclosed <!DOCTYPE");
                char *g = r + 1 + strspn(r + 1, XML_WS);
                if (!XmlInternalDtd(root, sub, (size_t)(r - sub), &ctx))
                    return &root->xml;
                s = g;
            } else if (*t == '>' || (t == end && last == '>')) {
                s = t;
            } else {
                return XmlErr(root, d, "unclosed <!DOCTYPE");
            }
        } else if (*s == '?') {  // processing instruction
            char *q = s;
            for (;;) {
                q = strchr(q + 1, '?');
                // A '?' not followed by '>' belongs to the instruction, and the search goes on
                // behind it.
                if (!q || XmlGtAt(q + 1, end, last))
                    break;
            }
            if (!q)
                return XmlErr(root, d, "unclosed <?");
            XmlAddPi(root, d + 1, (size_t)(q - (d + 1)));
            s = q + 1;
        } else {
            return XmlErr(root, d, "unexpected <");
        }

        // s is at the last byte of the markup: text runs to the next '<'
        if (s >= end)
            break;
        d = ++s;
        while (*s && *s != '<')
            s++;
        if (!*s)
            break;  // text with no '<' after it is dropped
        // The '<' at s becomes the terminator of this text; the next round steps over it without
        // reading it.
        XmlCharContent(root, d, (size_t)(s - d), XML_DEC_TEXT, &ctx);
        if (ctx.over)
            return XmlErr(root, d, XML_ERR_BUDGET);
    }

    // A NULL cur means the root element was closed. Otherwise the input ended before any element
    // opened, or within the one named in the message.
    if (!root->cur)
        return &root->xml;
    if (!root->cur->name)
        return XmlErr(root, s, "root tag missing");
    return XmlErr(root, s, "unclosed tag <%s>", root->cur->name);
}

ezxml_t ezxml_parse_file(const char *path)
{
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return NULL;
    struct stat st;
    ezxml_t xml = NULL;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        size_t len = (size_t)st.st_size;
        char *m = (char *)XmlAlloc(len);
        ssize_t got = len ? read(fd, m, len) : 0;
        // The whole file must arrive in one read. After that the tree owns m: the length of -1
        // tells ezxml_free() to release it. The cast holds for failed parses too, since a root is
        // returned in every case.
        if (got == (ssize_t)len) {
            xml = ezxml_parse_str(m, len);
            ((ezxml_root_t)xml)->len = -1;
        } else {
            free(m);
        }
    }
    close(fd);
    return xml;
}

ezxml_t ezxml_parse_fp(FILE *fp)
{
    size_t len = 0, cap = EZXML_BUFSIZE;
    char *m = (char *)XmlAlloc(cap);
    for (;;) {
        size_t got = fread(m + len, 1, EZXML_BUFSIZE, fp);
        len += got;
        if (got != EZXML_BUFSIZE)
            break;
        // Keeps a full block free behind the data before each read. A short block ends the loop.
        cap += EZXML_BUFSIZE;
        m = (char *)XmlRealloc(m, cap);
    }
    ezxml_t xml = ezxml_parse_str(m, len);
    ((ezxml_root_t)xml)->len = -1;
    return xml;
}

// Frees one element's own attributes, text, name and record.
static void XmlFreeOne(ezxml_t xml)
{
    XmlFreeAttr(xml->attr);
    if (xml->flags & EZXML_TXTM)
        free(xml->txt);
    if (xml->flags & EZXML_NAMEM)
        free(xml->name);
    free(xml);
}

// Frees a document-order chain and everything below it, without recursion:
// neither long lists nor deep nesting deepen the stack.
static void XmlFreeChain(ezxml_t xml)
{
    std::vector<ezxml_t> todo;
    if (xml)
        todo.push_back(xml);
    // Follows only child and ordered, which reach each element once; next and sibling lead to
    // elements already on the ordered chain. Both links are read before the record is freed.
    while (!todo.empty()) {
        ezxml_t x = todo.back();
        todo.pop_back();
        if (x->child)
            todo.push_back(x->child);
        if (x->ordered)
            todo.push_back(x->ordered);
        XmlFreeOne(x);
    }
}

void ezxml_free(ezxml_t xml)
{
    if (!xml)
        return;
    XmlFreeChain(xml->child);
    // Later children of the same parent are freed along with the element. A parent that stays
    // alive keeps its links, so the element must be detached from it first.
    XmlFreeChain(xml->ordered);
    if (!xml->parent) {
        ezxml_root_t root = (ezxml_root_t)xml;
        // Leaves out the static built-in strings, the first ten pointers. Behind them names are
        // always allocated, and values only when outside the buffer.
        size_t nBuiltin = sizeof(xmlBuiltinEnt) / sizeof(xmlBuiltinEnt[0]) - 1;
        for (size_t i = nBuiltin; root->ent[i]; i += 2) {
            free(root->ent[i]);
            if (!XmlInBuf(root, root->ent[i + 1]))
                free(root->ent[i + 1]);
        }
        free(root->ent);
        for (size_t i = 0; root->attr[i]; i++) {
            // Element and attribute names lie in the buffer and the kinds are literals, so only a
            // default that outgrew its source is freed.
            for (size_t j = 1; root->attr[i][j]; j += 3)
                if (root->attr[i][j + 1] && !XmlInBuf(root, root->attr[i][j + 1]))
                    free(root->attr[i][j + 1]);
            free(root->attr[i]);
        }
        free(root->attr);
        for (size_t i = 0; root->pi[i]; i++) {
            size_t j = 1;
            while (root->pi[i][j])
                j++;
            free(root->pi[i][j + 1]);
            free(root->pi[i]);
        }
        free(root->pi);
        // A buffer passed to ezxml_parse_str() stays with its owner; those read by the file
        // functions carry the length -1.
        if (root->len == -1)
            free(root->m);
        free(root->u);
    }
    // Comes last because for a root this is the same block as the root record, whose fields are
    // read above.
    XmlFreeOne(xml);
}
