// Random bytes from the operating system's cryptographic source.
#pragma once

#include "sal/types.h"

typedef enum { rtl_Random_E_None, rtl_Random_E_Argument, rtl_Random_E_Memory, rtl_Random_E_Unknown } rtlRandomError;
typedef struct rtlRandomPoolImpl* rtlRandomPool;

rtlRandomPool rtl_random_createPool();
void rtl_random_destroyPool(rtlRandomPool pool);
// Mixing in caller data is accepted for compatibility; the system source needs none.
rtlRandomError rtl_random_addBytes(rtlRandomPool pool, const void* buffer, sal_Size len);
rtlRandomError rtl_random_getBytes(rtlRandomPool pool, void* buffer, sal_Size len);
