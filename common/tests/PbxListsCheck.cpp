// The same checks compiled as C++.
#include "PbxListsCheck.c"
