// Tree operations and the serialiser of the XML reader.

#include "xml/ezxml.h"
#include "XmlInternal.h"

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

// Looks up, edits and writes out a parsed element tree. Lookups run along the tag and attribute
// chains and fall back on tables kept once per document; those are reached by climbing the parent
// links, and the final cast works because the root element is the first member of the document
// record. Edits keep the ownership marks and the chains in step with document order. Serialising
// appends to one growing buffer while elements and their children call each other recursively.
static ezxml_root_t XmlRootOf(ezxml_t xml)
{
    while (xml->parent)
        xml = xml->parent;
    return (ezxml_root_t)xml;
}

ezxml_t ezxml_child(ezxml_t xml, const char *name)
{
    if (!xml || !name)
        return NULL;
    // The sibling chain holds the first element of each tag, so a match is also the head of the
    // same-tag chain that ezxml_idx walks.
    for (xml = xml->child; xml && strcmp(name, xml->name); xml = xml->sibling) {
    }
    return xml;
}

const char *ezxml_child_name(ezxml_t xml)
{
    return xml && xml->child ? xml->child->name : NULL;
}

ezxml_t ezxml_idx(ezxml_t xml, int idx)
{
    if (idx < 0)
        return NULL;
    for (; xml && idx; idx--)
        xml = xml->next;
    return xml;
}

ezxml_t ezxml_get(ezxml_t xml, ...)
{
    va_list ap;
    va_start(ap, xml);
    for (;;) {
        const char *name = va_arg(ap, const char *);
        if (!xml || !name || !*name)
            break;
        // Read only after a non-empty name, so a list may end with the name alone. With "a", 1,
        // "b", -1 the walk takes the second a, then its first b, and stops.
        int idx = va_arg(ap, int);
        xml = ezxml_child(xml, name);
        if (idx < 0)
            break;
        xml = ezxml_idx(xml, idx);
    }
    va_end(ap);
    return xml;
}

const char *ezxml_attr(ezxml_t xml, const char *attr)
{
    if (!xml || !xml->attr || !attr)
        return NULL;
    size_t i = 0;
    while (xml->attr[i] && strcmp(attr, xml->attr[i]))
        i += 2;
    if (xml->attr[i])
        return xml->attr[i + 1];
    if (!xml->name)
        return NULL;
    ezxml_root_t root = XmlRootOf(xml);
    for (i = 0; root->attr[i]; i++) {
        if (strcmp(xml->name, root->attr[i][0]))
            continue;
        // Entry 0 is the tag, so triples start at 1, 4, 7 and so on, each with its default one
        // slot further. The default itself may be NULL.
        for (size_t j = 1; root->attr[i][j]; j += 3)
            if (!strcmp(attr, root->attr[i][j]))
                return root->attr[i][j + 1];
        return NULL;
    }
    return NULL;
}

const char **ezxml_pi(ezxml_t xml, const char *target)
{
    // A shared empty list lets callers test the first entry without a NULL check.
    static const char *none[] = {NULL};
    if (!xml || !target)
        return none;
    ezxml_root_t root = XmlRootOf(xml);
    for (size_t i = 0; root->pi[i]; i++)
        if (!strcmp(target, root->pi[i][0]))
            return (const char **)(root->pi[i] + 1);
    return none;
}

const char *ezxml_error(ezxml_t xml)
{
    return xml ? XmlRootOf(xml)->err : "";
}

ezxml_t ezxml_set_txt(ezxml_t xml, const char *txt)
{
    if (!xml)
        return NULL;
    if (xml->flags & EZXML_TXTM)
        free(xml->txt);
    // Clearing the mark keeps the new, not yet owned text from being freed by a later call.
    xml->flags &= ~EZXML_TXTM;
    xml->txt = (char *)txt;
    return xml;
}

ezxml_t ezxml_set_flag(ezxml_t xml, short flag)
{
    if (xml)
        xml->flags |= flag;
    return xml;
}

ezxml_t ezxml_set_attr(ezxml_t xml, const char *name, const char *value)
{
    if (!xml || !name)
        return xml;
    int dup = xml->flags & EZXML_DUP;
    // The ownership mark covers this call only, so it is cleared before the paths below return.
    xml->flags &= ~EZXML_DUP;
    size_t l = 0;
    while (xml->attr[l] && strcmp(xml->attr[l], name))
        l += 2;

    if (!xml->attr[l]) {  // a new attribute
        if (!value) {
            if (dup)
                free((char *)name);
            return xml;
        }
        char **attr;
        char *marks;
        // XML_NIL stands for an empty list and is recognised by address; it must never reach
        // realloc or free.
        if (xml->attr == XML_NIL) {
            attr = (char **)XmlAllocMem(sizeof(char *) * 4);
            marks = (char *)XmlAllocMem(2);
        } else {
            attr = (char **)XmlReallocMem(xml->attr, sizeof(char *) * (l + 4));
            // The marks pointer sits just after the terminating NULL, in the slot the new value
            // will take, so it is fetched before that slot is overwritten. Adding a second
            // attribute (l = 2) needs 6 slots and 3 mark bytes, terminator included.
            marks = (char *)XmlReallocMem(attr[l + 1], l / 2 + 2);
        }
        marks[l / 2] = (char)(dup ? (' ' | EZXML_NAMEM) : ' ');
        marks[l / 2 + 1] = '\0';
        attr[l] = (char *)name;
        attr[l + 1] = (char *)"";
        attr[l + 2] = NULL;
        attr[l + 3] = marks;
        xml->attr = attr;
    } else if (dup) {
        free((char *)name);  // the existing name stays
    }

    // The marks pointer can only be found from the end of the list, so the count runs on from the
    // matched pair.
    size_t count = l;
    while (xml->attr[count])
        count += 2;
    char *marks = xml->attr[count + 1];
    if (marks[l / 2] & EZXML_TXTM)
        free(xml->attr[l + 1]);
    marks[l / 2] &= ~EZXML_TXTM;

    if (value) {
        xml->attr[l + 1] = (char *)value;
        if (dup)
            marks[l / 2] |= EZXML_TXTM;
        return xml;
    }
    // remove the pair
    if (marks[l / 2] & EZXML_NAMEM)
        free(xml->attr[l]);
    if (count == 2) {
        free(marks);
        free(xml->attr);
        xml->attr = XML_NIL;
        return xml;
    }
    // The move takes the closing NULL and the marks pointer along. Removing the second of three
    // pairs (l = 2, count = 6) shifts 4 slots, and 2 mark bytes including the terminator.
    memmove(xml->attr + l, xml->attr + l + 2, sizeof(char *) * (count - l));
    memmove(marks + l / 2, marks + l / 2 + 1, count / 2 - l / 2);
    return xml;
}

// Rebuilds the same-tag and distinct-tag chains from the document order.
static void XmlRelink(ezxml_t parent)
{
    // Old links must go first, because the loop below appends to whatever chains it finds.
    for (ezxml_t c = parent->child; c; c = c->ordered)
        c->next = c->sibling = NULL;
    if (!parent->child)
        return;
    for (ezxml_t c = parent->child->ordered; c; c = c->ordered) {
        ezxml_t head = parent->child, prev = NULL;
        while (head && strcmp(head->name, c->name)) {
            prev = head;
            head = head->sibling;
        }
        // No chain has this tag yet, so it starts one after the last distinct tag. Children a, b,
        // a, c give the sibling chain a, b, c, with the second a as next of the first.
        if (!head) {
            prev->sibling = c;
            continue;
        }
        while (head->next)
            head = head->next;
        head->next = c;
    }
}

ezxml_t ezxml_cut(ezxml_t xml)
{
    if (!xml)
        return NULL;
    ezxml_t parent = xml->parent;
    if (parent) {
        if (parent->child == xml) {
            parent->child = xml->ordered;
        } else {
            ezxml_t c = parent->child;
            while (c && c->ordered != xml)
                c = c->ordered;
            if (c)
                c->ordered = xml->ordered;
        }
        // The removed element may have headed its tag's chain, so the chains are rebuilt once it
        // has left the document order.
        XmlRelink(parent);
    }
    // The parent link stays, so attribute defaults and the error text are still looked up in the
    // old document.
    xml->ordered = xml->sibling = xml->next = NULL;
    return xml;
}

/* Growable text of the serialiser. */
typedef struct {
    char *p;
    // len leaves out the terminator; max is the allocated size.
    size_t len, max;
} XmlBuf_t;

static void XmlPut(XmlBuf_t *b, const char *s, size_t n)
{
    // The extra byte is for the terminator: 24 bytes added to 1000 need 1025, so a 1024-byte
    // buffer grows to 2048. The text may move.
    while (b->len + n + 1 > b->max)
        b->p = (char *)XmlReallocMem(b->p, b->max += EZXML_BUFSIZE);
    memcpy(b->p + b->len, s, n);
    b->len += n;
    b->p[b->len] = '\0';
}

static void XmlPuts(XmlBuf_t *b, const char *s)
{
    XmlPut(b, s, strlen(s));
}

// Escapes s[0..n) for element text, or for an attribute value (attr 1;
// attr 2 also escapes the apostrophe).
static void XmlPutEnc(XmlBuf_t *b, const char *s, size_t n, int attr)
{
    for (size_t i = 0; i < n && s[i]; i++) {
        switch (s[i]) {
        case '\'': XmlPuts(b, attr == 2 ? "&apos;" : "'"); break;
        case '&': XmlPuts(b, "&amp;"); break;
        case '<': XmlPuts(b, "&lt;"); break;
        case '>': XmlPuts(b, "&gt;"); break;
        // Escaped everywhere, since an XML parser turns a literal carriage return into a newline.
        case '\r': XmlPuts(b, "&#xD;"); break;
        case '"': XmlPuts(b, attr ? "&quot;" : "\""); break;
        // A literal newline or tab in an attribute value would be read back as a space.
        case '\n': XmlPuts(b, attr ? "&#xA;" : "\n"); break;
        case '\t': XmlPuts(b, attr ? "&#x9;" : "\t"); break;
        default: XmlPut(b, s + i, 1); break;
        }
    }
}

static void XmlPutAttr(XmlBuf_t *b, const char *name, const char *value)
{
    XmlPuts(b, " ");
    XmlPuts(b, name);
    XmlPuts(b, "=\"");
    XmlPutEnc(b, value, strlen(value), 1);
    XmlPuts(b, "\"");
}

static void XmlPutElem(XmlBuf_t *b, ezxml_t xml, ezxml_root_t root);

// The element's children with its text between them.
static void XmlPutChildren(XmlBuf_t *b, ezxml_t xml, ezxml_root_t root)
{
    const char *txt = xml->txt;
    size_t tlen = strlen(txt), pos = 0;
    for (ezxml_t c = xml->child; c; c = c->ordered) {
        // Clamped because the text may have been replaced by a shorter one since parsing. For
        // "abcd" with children at 2 and 4, the output is ab, child, cd, child.
        size_t off = c->off < tlen ? c->off : tlen;
        if (off > pos) {
            XmlPutEnc(b, txt + pos, off - pos, 0);
            pos = off;
        }
        XmlPutElem(b, c, root);
    }
    XmlPutEnc(b, txt + pos, tlen - pos, 0);
}

static void XmlPutElem(XmlBuf_t *b, ezxml_t xml, ezxml_root_t root)
{
    XmlPuts(b, "<");
    XmlPuts(b, xml->name);
    // Comparing pointers, not texts, writes a pair only if lookup by its name yields that very
    // value, so a later pair repeating a name is skipped.
    for (size_t i = 0; xml->attr[i]; i += 2)
        if (ezxml_attr(xml, xml->attr[i]) == xml->attr[i + 1])
            XmlPutAttr(b, xml->attr[i], xml->attr[i + 1]);
    for (size_t i = 0; root->attr[i]; i++) {
        if (strcmp(root->attr[i][0], xml->name))
            continue;
        char **a = root->attr[i];
        for (size_t j = 1; a[j]; j += 3)
            if (a[j + 1] && ezxml_attr(xml, a[j]) == a[j + 1])
                XmlPutAttr(b, a[j], a[j + 1]);
        break;
    }
    XmlPuts(b, ">");
    if (xml->child)
        XmlPutChildren(b, xml, root);
    else
        XmlPutEnc(b, xml->txt, strlen(xml->txt), 0);
    XmlPuts(b, "</");
    XmlPuts(b, xml->name);
    XmlPuts(b, ">");
}

// Instructions recorded before ('<') or after ('>') the root element.
static void XmlPutPis(XmlBuf_t *b, ezxml_root_t root, char where)
{
    for (size_t i = 0; root->pi[i]; i++) {
        char **pi = root->pi[i];
        size_t n = 1;
        while (pi[n])
            n++;
        // Instruction j has its marker at j - 1. With two instructions the NULL is at 3 and the
        // markers at 4.
        const char *marks = pi[n + 1];
        for (size_t j = 1; pi[j]; j++) {
            if (marks[j - 1] != where)
                continue;
            if (where == '>')
                XmlPuts(b, "\n");
            XmlPuts(b, "<?");
            XmlPuts(b, pi[0]);
            if (*pi[j])
                XmlPuts(b, " ");
            XmlPuts(b, pi[j]);
            XmlPuts(b, "?>");
            if (where == '<')
                XmlPuts(b, "\n");
        }
    }
}

char *ezxml_escape(const char *s)
{
    XmlBuf_t b = {(char *)XmlAllocMem(EZXML_BUFSIZE), 0, EZXML_BUFSIZE};
    // Terminated at once, so NULL or empty input still gives a text the caller can free.
    b.p[0] = '\0';
    if (s)
        XmlPutEnc(&b, s, strlen(s), 2);
    return b.p;
}

char *ezxml_toxml(ezxml_t xml)
{
    XmlBuf_t b = {(char *)XmlAllocMem(EZXML_BUFSIZE), 0, EZXML_BUFSIZE};
    b.p[0] = '\0';
    if (!xml || !xml->name)
        return b.p;
    ezxml_root_t root = XmlRootOf(xml);
    // Instructions belong to the whole document, so a subtree is written without them.
    int isRoot = !xml->parent;
    if (isRoot)
        XmlPutPis(&b, root, '<');
    XmlPutElem(&b, xml, root);
    if (isRoot)
        XmlPutPis(&b, root, '>');
    return b.p;
}
