// The interfaces an object implements, for bridges and scripting.
#pragma once

#include "dez/ada/vivu/uno/Any.hxx"

namespace dez::ada::vivu::lang {

class XTypeProvider : public uno::XInterface {
public:
    virtual uno::Sequence<uno::Type> getTypes() = 0;
    // Stable for every object of one implementation class.
    virtual uno::Sequence<sal_Int8> getImplementationId() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.lang.XTypeProvider", uno::XInterface)
};

}  // namespace dez::ada::vivu::lang
