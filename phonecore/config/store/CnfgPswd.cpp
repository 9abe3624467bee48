/*
 * Turns password text into its encoded stored form and back, working on the caller's field so that
 * a record can be converted in place.
 */
#include "config/CnfgPswd.h"

#include <cstring>

#include "config/PswdCodec.h"

int CnfgEncodePswd(const char *text, char *field, int size)
{
    char out[128] = "";
    // The limit passed is 127, the largest signed char. A codec failure gives empty text, which is
    // stored with result 1.
    if (EncodeStr(text, out, static_cast<signed char>(sizeof out - 1)) != 0)
        out[0] = '\0';
    size_t len = strlen(out);
    if (len > static_cast<size_t>(size - 1))
        return 0;
    memcpy(field, out, len + 1);
    return 1;
}

void CnfgDecodePswd(char *field, int size)
{
    DecodeStr(field, field, static_cast<signed char>(size));
}
