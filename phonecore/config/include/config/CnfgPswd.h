/* Stored-password coding for the record writers and loaders. */
#ifndef CONFIG_CNFGPSWD_H
#define CONFIG_CNFGPSWD_H

#include <stddef.h>

/* Encodes text into field (fieldSize bytes incl. NUL, at most size - 1
 * characters kept, as the codec's size argument). Returns 0 when the
 * encoded form would not fit (field untouched), 1 otherwise; a codec
 * failure leaves field empty and still gives 1, as the stored forms
 * expect. */
int CnfgEncodePswd(const char *text, char *field, int size);
/* Decodes field in place (size as for the codec); a field the codec cannot
 * decode keeps its text. */
void CnfgDecodePswd(char *field, int size);

#endif
