// The same checks compiled as C++.
#include "PbxFeaturesCheck.c"
