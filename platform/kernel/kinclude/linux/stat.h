/*
 * Builds the kernel's all-users permission masks from the host's mode bits; S_IRUGO is 0444 and
 * S_IWUGO 0222.
 */
#ifndef _LINUX_STAT_H
#define _LINUX_STAT_H

#include <sys/stat.h>

#define S_IRWXUGO (S_IRWXU | S_IRWXG | S_IRWXO)
#define S_IALLUGO (S_ISUID | S_ISGID | S_ISVTX | S_IRWXUGO)
#define S_IRUGO (S_IRUSR | S_IRGRP | S_IROTH)
#define S_IWUGO (S_IWUSR | S_IWGRP | S_IWOTH)
#define S_IXUGO (S_IXUSR | S_IXGRP | S_IXOTH)

#endif
