/*
 * Passes EnvPatchMain's result on as the exit status, 0 or 1.
 */
#include "EnvPatch.h"

int main()
{
    return EnvPatchMain();
}
