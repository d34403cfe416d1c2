// Values that travel with the calling thread.
#pragma once

#include "dez/ada/vivu/uno/Any.hxx"

namespace dez::ada::vivu::uno {

class XCurrentContext : public XInterface {
public:
    virtual Any getValueByName(const ::rtl::OUString& name) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.uno.XCurrentContext", XInterface)
};

// The context of the calling thread, empty when none was set.
Reference<XCurrentContext> getCurrentContext();
// Replaces the calling thread's context; true on success.
bool setCurrentContext(const Reference<XCurrentContext>& context);

// Sets a context for the lifetime of the layer and puts the previous one back after it.
class ContextLayer {
public:
    explicit ContextLayer(const Reference<XCurrentContext>& context = Reference<XCurrentContext>())
        : previous_(getCurrentContext()) {
        setCurrentContext(context);
    }
    ~ContextLayer() { setCurrentContext(previous_); }
    ContextLayer(const ContextLayer&) = delete;
    ContextLayer& operator=(const ContextLayer&) = delete;
    const Reference<XCurrentContext>& getPreviousContext() const { return previous_; }

private:
    Reference<XCurrentContext> previous_;
};

}  // namespace dez::ada::vivu::uno
