#pragma once
#include "rtl/ustrbuf.hxx"
