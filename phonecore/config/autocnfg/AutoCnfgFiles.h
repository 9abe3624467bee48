/* Received provisioning files: decryption, parsing into pre-set records and
 * writing with the store's writers. Used by the state machine only. */
#ifndef AUTOCNFG_AUTOCNFGFILES_H
#define AUTOCNFG_AUTOCNFGFILES_H

#include <stdint.h>

typedef enum {
    AC_FILE_FAILED = 0,        /* parse or write failure */
    AC_FILE_DONE = 1,
    AC_FILE_DECRYPT_FAILED = 2
} AcFileResult_e;

/* The body of a file state's answer (curl_output) into its record and
 * file; staging 1 writes into the staging folder where the writer takes
 * the flag. States 4-12 and 17-32 apart from the file list and the
 * application; the feature file has its own call. */
AcFileResult_e ProcAutoCnfgRcvdFile(uint32_t state, uint8_t staging);

/* The feature file's nine records, parsed in order and then written in
 * the same order. */
AcFileResult_e ProcAutoCnfgFeatureFile(uint8_t staging);

#endif
