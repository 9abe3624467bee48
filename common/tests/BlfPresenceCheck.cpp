// The same checks compiled as C++.
#include "BlfPresenceCheck.c"
