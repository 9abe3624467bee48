/*
 * Defines the init and exit markers as nothing, so marked functions and data are compiled as
 * ordinary ones.
 */
#ifndef _LINUX_INIT_H
#define _LINUX_INIT_H
#define __init
#define __exit
#define __initdata
#define __exitdata
#define __devinit
#define __devexit
#define __devexit_p(x) x
#endif
