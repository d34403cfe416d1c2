// Pieces of the launcher that no start-up path reaches: the instance provider of a browser
// plug-in bridge, a window for a start-up picture, and the letter case of a file URL put
// right. The office shows its own splash screen instead of the picture window.
#pragma once

#include <cppuhelper/implbase.hxx>
#include <dez/ada/vivu/bridge/XInstanceProvider.hxx>
#include <dez/ada/vivu/lang/XMultiServiceFactory.hxx>
#include <dez/ada/vivu/lang/XSingleServiceFactory.hxx>
#include <osl/mutex.hxx>
#include <tools/urlobj.hxx>
#include <vcl/bitmap.hxx>
#include <vcl/link.hxx>
#include <vcl/window.hxx>

namespace desktop {

// What a browser plug-in bridge may ask for by name: "PluginFactory" (a new factory of
// plug-ins) and "ServiceManager" (the process service factory); names compare exactly.
class PluginBridgeProvider : public cppu::WeakImplHelper1<dez::ada::vivu::bridge::XInstanceProvider> {
 public:
  explicit PluginBridgeProvider(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& manager)
      : manager_(manager) {}
  dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface> getInstance(const rtl::OUString& name) override;

 private:
  osl::Mutex mutex_;
  dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory> manager_;
};

// Makes "dez.ada.vivu.mozilla.Plugin" objects through the service manager.
class BrowserPluginFactory : public cppu::WeakImplHelper1<dez::ada::vivu::lang::XSingleServiceFactory> {
 public:
  explicit BrowserPluginFactory(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& manager)
      : manager_(manager) {}
  dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface> createInstance() override;
  dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface> createInstanceWithArguments(
      const dez::ada::vivu::uno::Sequence<dez::ada::vivu::uno::Any>& arguments) override;

 private:
  osl::Mutex mutex_;
  dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory> manager_;
};

// A top-level window that shows a picture at its top left, sized to it; it shows only on a
// display of 16 colours or more, and paints itself again when the toolkit's settings change.
class StartupBitmapWindow : public WorkWindow {
 public:
  explicit StartupBitmapWindow(const Bitmap& bitmap);
  ~StartupBitmapWindow() override;

  void FitAndShow();
  void Paint(const Rectangle& rect) override;

 private:
  DECL_LINK(OnAppEvent, void*);
  Bitmap bitmap_;
};

// A file URL whose last segment names an entry of its folder in another letter case gets
// the entry's own spelling: an entry spelt exactly so stays; otherwise the case changes only
// when exactly one entry matches without regard to case. Other URLs stay as they are.
void fixFileNameCase(INetURLObject& url);

// Nothing calls these two: the first does nothing, the second tells a window it was resized
// and moved.
void doNothing();
void windowPlaced(Window& window);

}  // namespace desktop
