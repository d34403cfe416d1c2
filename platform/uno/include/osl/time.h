// Time spans for waits and time-outs.
#pragma once

#include "sal/types.h"

struct TimeValue {
    sal_uInt32 Seconds;
    sal_uInt32 Nanosec;
};
