// Types that GUI signals carry between the parts of the program. The
// parts that own them complete these declarations with the same
// underlying types.
#pragma once

// Kind of a directory number.
enum NumberType_e : int;
// Call log an entry belongs to: 0 missed, 1 received, 2 dialled.
enum CallLogType_e : int;
// One 104-byte call-log entry.
struct CallLogCnfg_t;
