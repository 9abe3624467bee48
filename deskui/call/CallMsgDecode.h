// Decoding of the packed call IE: two presence masks, the call id, then
// the fields whose bits are set, in bit order; little-endian throughout.
#pragma once

#include "CallTypes.h"

#include <cstddef>

constexpr size_t callIeHeaderSize = 9;

// Fills msg with the defaults, then with the fields the IE carries.
// *fieldCount gets the number of fields present. Returns 1 on success and
// 0 when the data is shorter than its masks announce (msg then holds
// nothing beyond the defaults, the masks and the call id).
int CallMsgDecode(const void *data, size_t size, CallMsg_t *msg, int *fieldCount);
