// The office's services by name, through the process service factory, and where the
// program lies: what every part of the launcher reaches the office and its folder by.
#pragma once

#include <dez/ada/vivu/beans/PropertyValue.hxx>
#include <dez/ada/vivu/uno/Any.hxx>
#include <dez/ada/vivu/uno/Sequence.hxx>
#include <rtl/ustring.hxx>

namespace desktop {

// Empty when there is no service factory or no such service.
dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface> createOfficeService(const char16_t* name);
dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface> createOfficeService(
    const char16_t* name, const dez::ada::vivu::uno::Sequence<dez::ada::vivu::uno::Any>& arguments);

// The office's desktop ("dez.ada.vivu.frame.Desktop"), empty without one.
dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface> officeDesktop();
// Whether the desktop holds any frame; false without a desktop.
bool officeHasFrames();

// One load or print argument.
dez::ada::vivu::beans::PropertyValue makeProperty(const char16_t* name, const dez::ada::vivu::uno::Any& value);

// Whether the file URL `url` names an entry right inside the folder `folderUrl` (not the
// folder itself, nothing deeper, no "." or ".."), compared as system paths so that escapes
// cannot lead elsewhere. Where the launcher deletes what its stored configuration names, it
// asks this first: the configuration may say anything.
bool isDirectChildOf(const rtl::OUString& url, const rtl::OUString& folderUrl);

// The running program as a file URL, and its folder up to and including the last "/".
rtl::OUString executableUrl();
rtl::OUString programFolderUrl();

}  // namespace desktop
