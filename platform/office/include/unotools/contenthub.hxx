// The office's content hub, through which it reaches documents at any URL, and the content
// operation that deletes what lies at a file URL.
#pragma once

#include <dez/ada/vivu/lang/XMultiServiceFactory.hxx>

namespace utl {

class ContentHub {
 public:
  // Starts the hub once per process: creates the service "dez.ada.vivu.ucb.ContentHub"
  // through `factory` with `arguments`. True when it runs (also when it ran already).
  static bool Start(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& factory,
                    const dez::ada::vivu::uno::Sequence<dez::ada::vivu::uno::Any>& arguments);
  // Disposes the hub; it can be started again after.
  static void ShutDown();
  static bool IsRunning();
};

// Deletes the file or folder at `url`, a folder with everything in it. A symbolic link is
// removed itself, never what it points to, also inside the folder. True when nothing is
// left at the URL.
bool DeleteContent(const rtl::OUString& url);

}  // namespace utl
