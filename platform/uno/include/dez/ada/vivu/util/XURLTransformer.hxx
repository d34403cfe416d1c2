// A URL taken apart into its pieces, and the service that takes it apart.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::util {

struct URL {
    ::rtl::OUString Complete;  // the whole URL, as given
    ::rtl::OUString Main;      // without the arguments and the mark
    ::rtl::OUString Protocol;  // the scheme with its colon: "file:", ".uno:", "slot:"
    ::rtl::OUString User;
    ::rtl::OUString Password;
    ::rtl::OUString Server;
    sal_Int16 Port = 0;
    ::rtl::OUString Path;
    ::rtl::OUString Name;
    ::rtl::OUString Arguments;  // after "?"
    ::rtl::OUString Mark;       // after "#"
    bool operator==(const URL&) const = default;
    SUITE_UNO_TYPE(TypeClass_STRUCT, "dez.ada.vivu.util.URL")
};

class XURLTransformer : public uno::XInterface {
public:
    // Fills the pieces from `url.Complete`; false (and `url` unchanged) when it is no URL.
    virtual sal_Bool parseStrict(URL& url) = 0;
    // The same, taking `smartProtocol` as the scheme when `url.Complete` has none.
    virtual sal_Bool parseSmart(URL& url, const ::rtl::OUString& smartProtocol) = 0;
    // Builds `url.Complete` and `url.Main` from the pieces.
    virtual sal_Bool assemble(URL& url) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.util.XURLTransformer", uno::XInterface)
};

}  // namespace dez::ada::vivu::util
