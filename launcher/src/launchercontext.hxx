// The current context the launcher installs for the office run: where the office core asks
// for the launcher's handlers by name. Its one handler is the Java problem handler, which
// explains a Java start-up problem in a box and sets Java up or switches it on when the
// user agrees.
#pragma once

#include <cppuhelper/implbase.hxx>
#include <dez/ada/vivu/task/XInteractionHandler.hxx>
#include <dez/ada/vivu/uno/XCurrentContext.hxx>

namespace desktop {

class LauncherContext : public cppu::WeakImplHelper1<dez::ada::vivu::uno::XCurrentContext> {
 public:
  explicit LauncherContext(const dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XCurrentContext>& previous)
      : previous_(previous) {}
  // "java-vm.interaction-handler": a new JavaProblemHandler; any other name: the wrapped
  // context's value (void without one).
  dez::ada::vivu::uno::Any getValueByName(const rtl::OUString& name) override;

 private:
  dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XCurrentContext> previous_;
};

// Makes a LauncherContext around the current one the current context.
void installLauncherContext();

// Answers the office core's Java problems. Any thread of the office may call it: each box
// shows under the solar mutex, and the solar mutex is free while the set-up program runs.
class JavaProblemHandler : public cppu::WeakImplHelper1<dez::ada::vivu::task::XInteractionHandler> {
 public:
  void handle(const dez::ada::vivu::uno::Reference<dez::ada::vivu::task::XInteractionRequest>& request) override;
};

// Runs "jvmsetup.exe" from the program folder with `argument` and waits for its end; one
// set-up at a time. False (after box 2004) when it could not be started. The caller may
// hold the solar mutex: it is given up wholly while the program runs, and taken back as
// often as it was held.
bool runJavaSetup(const rtl::OUString& argument);

// True: the handler is always there to answer. Nothing in the launcher asks.
bool javaHandlerReady();

}  // namespace desktop
