/* In-place XML parser and tree. The document is parsed inside its own
 * buffer (terminators are written into it); only decoded texts that grew,
 * attribute lists and element records are allocated. One document is used
 * by one thread at a time; separate documents share no state. */
#ifndef XML_EZXML_H
#define XML_EZXML_H

#include <stddef.h>
#include <stdio.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EZXML_BUFSIZE 1024 /* growth step of converted and serialised texts */
#define EZXML_NAMEM 0x80   /* name is separately owned */
#define EZXML_TXTM 0x40    /* text is separately owned */
#define EZXML_DUP 0x20     /* name and value handed to the next ezxml_set_attr are owned copies */
#define EZXML_ERRL 128     /* size of the error text */

typedef struct ezxml *ezxml_t;

/* Entity expansion one document may use, shared by all its texts and
 * attribute values: bytes produced by references, bytes of replacement text
 * scanned, nesting depth. Past any of them the parse fails with
 * "entity expansion limit exceeded". */
#define XML_ERR_BUDGET "entity expansion limit exceeded"
typedef struct ezxml_budget {
    size_t maxOut;
    size_t maxScan;
    int maxDepth;
} ezxml_budget_t;

/* The reader's setting (all documents parsed afterwards); NULL restores
 * the defaults (4 MiB produced, 16 MiB scanned, depth 64). */
void ezxml_set_budget(const ezxml_budget_t *budget);
ezxml_budget_t ezxml_get_budget(void);
/* Bytes the reader has asked its allocator for since the program started
 * (every allocation and reallocation counted at its new size). */
size_t ezxml_alloc_total(void);

/* One element. A handle is a pointer to one of these. */
struct ezxml {
    char *name;     /* tag name; NULL only for a document without any element */
    char **attr;    /* name, value, ..., NULL, then one flag byte per attribute */
    char *txt;      /* character content directly inside the element, never NULL */
    size_t off;     /* length of the parent's text when this element was opened */
    ezxml_t next;   /* next element with the same tag under the same parent */
    ezxml_t sibling; /* on the first element of a tag: first element of the next tag */
    ezxml_t ordered; /* next element under the same parent, any tag */
    ezxml_t child;  /* first child in document order */
    ezxml_t parent; /* NULL for the document (root) element */
    short flags;
};

/* The document: the root element followed by what the parse keeps. */
typedef struct ezxml_root *ezxml_root_t;
struct ezxml_root {
    struct ezxml xml;  /* the root element */
    ezxml_t cur;       /* innermost open element while parsing */
    char *m;           /* the buffer handed to the parser */
    ssize_t len;       /* -1 when m was allocated by the file reader */
    char *u;           /* UTF-8 copy of a UTF-16 document, or NULL */
    char *s;           /* first byte being parsed */
    char *e;           /* end of the bytes being parsed */
    char **ent;        /* general entities: "name;", replacement, ..., NULL */
    char ***attr;      /* per element: name, then (attribute, default, kind) triples */
    char ***pi;        /* per target: target, instructions..., NULL, markers */
    short standalone;  /* 1 when the declaration says standalone="yes" */
    char err[EZXML_ERRL]; /* parse error text, empty when clean */
};

/* Parses buf[0..len) in place; buf must live as long as the document.
 * Always returns a document (NULL only when out of memory). */
ezxml_t ezxml_parse_str(char *buf, size_t len);
/* Reads and parses a whole file. NULL when it cannot be opened or read. */
ezxml_t ezxml_parse_file(const char *path);
/* Reads an open stream to its end in 1024-byte steps and parses it. */
ezxml_t ezxml_parse_fp(FILE *fp);

/* First child with the tag (exact match), or NULL. */
ezxml_t ezxml_child(ezxml_t xml, const char *name);
/* Tag of the first child, or NULL. */
const char *ezxml_child_name(ezxml_t xml);
/* The idx-th element of the same-tag chain from xml, or NULL. */
ezxml_t ezxml_idx(ezxml_t xml, int idx);
/* Walks (tag, index) pairs ended by an empty tag ("" or NULL); a negative
 * index ends the walk at that child. */
ezxml_t ezxml_get(ezxml_t xml, ...);
/* Attribute value, or the declared default for the element's tag; NULL when
 * neither exists. */
const char *ezxml_attr(ezxml_t xml, const char *attr);
/* Instructions recorded for a target, NULL-terminated (never NULL itself). */
const char **ezxml_pi(ezxml_t xml, const char *target);
/* The document's parse error text; "" when clean or for NULL. */
const char *ezxml_error(ezxml_t xml);

/* Replaces the text (an owned previous text is freed; the new one is not
 * owned until EZXML_TXTM is set). */
ezxml_t ezxml_set_txt(ezxml_t xml, const char *txt);
/* ORs a flag into the element. */
ezxml_t ezxml_set_flag(ezxml_t xml, short flag);
/* Adds or replaces an attribute; a NULL value removes it. With EZXML_DUP
 * set on the element, name and value are owned copies handed over. */
ezxml_t ezxml_set_attr(ezxml_t xml, const char *name, const char *value);
/* Unlinks the element from its parent and siblings. */
ezxml_t ezxml_cut(ezxml_t xml);

/* The text escaped for element text or a quoted attribute value: markup
 * characters, both quotes and control characters as references (caller
 * frees). */
char *ezxml_escape(const char *s);

/* Serialises the element and its subtree into a new text (caller frees). */
char *ezxml_toxml(ezxml_t xml);

/* Frees the element's children and the elements after it in document
 * order; for the root the whole document. */
void ezxml_free(ezxml_t xml);

#ifdef __cplusplus
}
#endif

#endif
