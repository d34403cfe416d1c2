// The portable core of the class library: strings, files, archives, collections, run-time
// classes, exceptions and message boxes.
#pragma once

#include "mfc/archive.h"
#include "mfc/collections.h"
#include "mfc/cstring.h"
#include "mfc/file.h"
#include "mfc/msgbox.h"
#include "mfc/object.h"
