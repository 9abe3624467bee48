/* Station and global directories. */
#ifndef CONFIG_CONTACTCNFGSTORE_H
#define CONFIG_CONTACTCNFGSTORE_H

#include "common/ContactCnfg.h"

int WriteStationContactCnfg(StationContactCnfg_t *table, unsigned char staging);
int ReadStationContactCnfg(void);
int XmlParse_ParseStationContactCnfg(const char *path, StationContactCnfg_t *table);

/* Writes each non-null table to its file, in file order; stops at the
 * first failure. */
int WriteGlobalContactCnfg(GlobalContactCnfg_t *part1, GlobalContactCnfg_t *part1_2,
                           GlobalContactCnfg_t *part1_3, GlobalContactCnfg_t *part2,
                           GlobalContactCnfg_t *part3, unsigned char staging);
/* Checks globalContact1, (for server types 5, 7, 8, 9) 1_2 and 1_3, then 2
 * and 3. */
int ReadGlobalContactCnfg(void);
/* part1Max: capacity of part1 (999, 1000 or 400 entries). part2/part3 and
 * the present flags may be null. */
int XmlParse_ParseGlobalContactCnfg(const char *path, GlobalContactCnfg_t *part1, int part1Max,
                                    GlobalContactCnfg_t *part2, GlobalContactCnfg_t *part3,
                                    unsigned char *part2Present, unsigned char *part3Present);

#endif
