/*
 * Declares the /proc entry and the calls that create and remove it by name and parent. An entry
 * can carry read_proc and write_proc handlers, whose last parameter is a data pointer, or file
 * operations of its own through proc_fops.
 */
#ifndef _LINUX_PROC_FS_H
#define _LINUX_PROC_FS_H

#include <linux/types.h>
#include <linux/fs.h>
#include <linux/stat.h>

/* These are function types, not pointers, which is why the entry's fields are declared with a
   star. By kernel convention a read handler fills page, sets *eof at the end of the data and
   returns a length. */
typedef int(read_proc_t)(char *page, char **start, off_t off, int count, int *eof, void *data);
typedef int(write_proc_t)(struct file *file, const char __user *buffer, unsigned long count, void *data);

struct proc_dir_entry {
    unsigned int low_ino;
    unsigned short namelen;
    const char *name;
    unsigned int mode;
    unsigned long size;
    struct module *owner;
    struct proc_dir_entry *parent;
    void *data;
    read_proc_t *read_proc;
    write_proc_t *write_proc;
    const struct file_operations *proc_fops;
};

/* The /proc root; a NULL parent means it too. */
extern struct proc_dir_entry proc_root;

#ifdef __cplusplus
extern "C" {
#endif
struct proc_dir_entry *create_proc_entry(const char *name, unsigned int mode, struct proc_dir_entry *parent);
struct proc_dir_entry *proc_mkdir(const char *name, struct proc_dir_entry *parent);
void remove_proc_entry(const char *name, struct proc_dir_entry *parent);
struct proc_dir_entry *create_proc_read_entry(const char *name, unsigned int mode, struct proc_dir_entry *base,
                                              read_proc_t *read_proc, void *data);
#ifdef __cplusplus
}
#endif


#define PAGE_SIZE 4096

#endif
