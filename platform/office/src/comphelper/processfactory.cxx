/*
 * Keeps one service factory for the whole process; setter and getter take the same mutex, so
 * threads can share it.
 */
#include <comphelper/processfactory.hxx>

#include <mutex>

namespace comphelper {

namespace {

using dez::ada::vivu::lang::XMultiServiceFactory;
using dez::ada::vivu::uno::Reference;

// Function-local statics are built on first use, so initializers elsewhere may call in early.
std::mutex& guard() {
  static std::mutex m;
  return m;
}
Reference<XMultiServiceFactory>& factory() {
  static Reference<XMultiServiceFactory> f;
  return f;
}

}  // namespace

void setProcessServiceFactory(const Reference<XMultiServiceFactory>& manager) {
  std::lock_guard lock(guard());
  factory() = manager;
}

Reference<XMultiServiceFactory> getProcessServiceFactory() {
  std::lock_guard lock(guard());
  return factory();
}

}  // namespace comphelper
