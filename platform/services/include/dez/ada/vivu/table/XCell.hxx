// A cell of a table.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::table {

class XCell : public uno::XInterface {
public:
    SUITE_UNO_INTERFACE("dez.ada.vivu.table.XCell", uno::XInterface)
};

}  // namespace dez::ada::vivu::table
