// The current context the launcher installs for the office run. It is where the office core
// asks for the launcher's handlers by name.
#pragma once

#include <cppuhelper/implbase.hxx>
#include <dez/ada/vivu/uno/XCurrentContext.hxx>

namespace desktop {

class LauncherContext : public cppu::WeakImplHelper1<dez::ada::vivu::uno::XCurrentContext> {
 public:
  explicit LauncherContext(const dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XCurrentContext>& previous)
      : previous_(previous) {}
  dez::ada::vivu::uno::Any getValueByName(const rtl::OUString& name) override;

 private:
  dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XCurrentContext> previous_;
};

// Makes a LauncherContext around the current one the current context.
void installLauncherContext();

}  // namespace desktop
