#include "launchercontext.hxx"

namespace desktop {

using namespace dez::ada::vivu;

// The launcher answers no name of its own: every name goes to the context it wraps.
uno::Any LauncherContext::getValueByName(const rtl::OUString& name) {
  return previous_.is() ? previous_->getValueByName(name) : uno::Any();
}

void installLauncherContext() { uno::setCurrentContext(new LauncherContext(uno::getCurrentContext())); }

}  // namespace desktop
