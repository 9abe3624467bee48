#ifndef _LINUX_FS_H
#define _LINUX_FS_H

#include <linux/types.h>
#include <linux/kdev_t.h>
#include <linux/list.h>
#include <linux/wait.h>
#include <linux/stat.h>

struct module;
struct poll_table_struct;
struct vm_area_struct;

struct inode {
    dev_t i_rdev;
    unsigned int i_mode;
    void *i_private;
};

/* File positions are long long: the C library's loff_t is a long here, and
 * the board's is 64 bits; handlers spell the position `long long *`. */
struct file {
    unsigned int f_flags;       /* O_RDONLY, O_RDWR, O_NONBLOCK ... as opened */
    unsigned int f_mode;
    long long f_pos;
    void *private_data;
    struct inode *f_inode;
    int f_owner_pid;            /* the process that opened the file */
};

struct fasync_struct {
    int magic;
    int fa_fd;
    struct fasync_struct *fa_next;
    struct file *fa_file;
};

struct file_operations {
    struct module *owner;
    long long (*llseek)(struct file *, long long, int);
    ssize_t (*read)(struct file *, char __user *, size_t, long long *);
    ssize_t (*write)(struct file *, const char __user *, size_t, long long *);
    unsigned int (*poll)(struct file *, struct poll_table_struct *);
    int (*ioctl)(struct inode *, struct file *, unsigned int, unsigned long);
    int (*mmap)(struct file *, struct vm_area_struct *);
    int (*open)(struct inode *, struct file *);
    int (*flush)(struct file *);
    int (*release)(struct inode *, struct file *);
    int (*fasync)(int, struct file *, int);
};

#define FMODE_READ 1
#define FMODE_WRITE 2

#ifdef __cplusplus
extern "C" {
#endif

/* major 0: the kernel chooses one (returned); otherwise that major (0 on
 * success). -EBUSY when taken, -EINVAL for a bad major. */
int register_chrdev(unsigned int major, const char *name, const struct file_operations *fops);
int unregister_chrdev(unsigned int major, const char *name);

int fasync_helper(int fd, struct file *filp, int on, struct fasync_struct **fapp);
/* Records a SIGIO for every file on the list (see simkernel/Kernel.h). */
void kill_fasync(struct fasync_struct **fp, int sig, int band);

long long no_llseek(struct file *, long long, int);
int nonseekable_open(struct inode *, struct file *);

#ifdef __cplusplus
}
#endif

static inline unsigned int iminor(const struct inode *inode) { return MINOR(inode->i_rdev); }
static inline unsigned int imajor(const struct inode *inode) { return MAJOR(inode->i_rdev); }

#ifndef SIGIO
#define SIGIO 29
#endif
#define POLL_IN 1
#define POLL_OUT 2

#endif
