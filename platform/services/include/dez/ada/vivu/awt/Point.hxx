// A point on screen, in the office's layout units.
#pragma once

#include "sal/types.h"

namespace dez::ada::vivu::awt {

struct Point {
    sal_Int32 X = 0;
    sal_Int32 Y = 0;
};

}  // namespace dez::ada::vivu::awt
