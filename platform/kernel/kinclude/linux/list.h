/*
 * Implements a circular, doubly linked list whose links are embedded in the caller's own
 * structures. The head is a node too, so an empty list points to itself and adding or removing
 * needs no null checks. The list owns no memory; list_entry gets from a link back to the structure
 * around it.
 */
#ifndef _LINUX_LIST_H
#define _LINUX_LIST_H

#include <linux/stddef.h>

struct list_head {
    struct list_head *next, *prev;
};

#define LIST_HEAD_INIT(name) { &(name), &(name) }
#define LIST_HEAD(name) struct list_head name = LIST_HEAD_INIT(name)

static inline void INIT_LIST_HEAD(struct list_head *list)
{
    list->next = list;
    list->prev = list;
}

static inline void __list_add(struct list_head *n, struct list_head *prev, struct list_head *next)
{
    next->prev = n;
    n->next = next;
    n->prev = prev;
    prev->next = n;
}

/* Adding after the head gives last-in, first-out order when walking forward; list_add_tail keeps
   the order of insertion. */
static inline void list_add(struct list_head *n, struct list_head *head) { __list_add(n, head, head->next); }
static inline void list_add_tail(struct list_head *n, struct list_head *head) { __list_add(n, head->prev, head); }

static inline void list_del(struct list_head *entry)
{
    entry->next->prev = entry->prev;
    entry->prev->next = entry->next;
    /* Pointing the entry at itself makes a repeated list_del harmless. It also means that a
       list_for_each loop which deletes pos would never move on. */
    entry->next = entry;
    entry->prev = entry;
}

static inline int list_empty(const struct list_head *head) { return head->next == head; }

#ifndef container_of
#define container_of(ptr, type, member) ((type *)((char *)(ptr) - offsetof(type, member)))
#endif
#define list_entry(ptr, type, member) container_of(ptr, type, member)
#define list_for_each(pos, head) for (pos = (head)->next; pos != (head); pos = pos->next)
/* The successor is read before the body runs, so the body may delete or free pos, but it must
   leave n on the list. */
#define list_for_each_safe(pos, n, head) \
    for (pos = (head)->next, n = pos->next; pos != (head); pos = n, n = pos->next)

#endif
