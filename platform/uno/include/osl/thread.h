// Per-thread settings of the OS layer.
#pragma once

#include "rtl/textenc.h"

// The encoding this thread uses for 8-bit text of the system; starts as the system's own.
rtl_TextEncoding osl_getThreadTextEncoding();
// Returns the previous encoding.
rtl_TextEncoding osl_setThreadTextEncoding(rtl_TextEncoding enc);
