// The event listeners of one object: what its addEventListener, removeEventListener and
// dispose share. Listeners are told outside the lock, so one may call back into the object.
#pragma once

#include <mutex>
#include <vector>

#include "dez/ada/vivu/lang/XComponent.hxx"

namespace cppu {

class EventListenerList {
public:
    void add(const ::dez::ada::vivu::uno::Reference<::dez::ada::vivu::lang::XEventListener>& listener) {
        std::lock_guard<std::mutex> g(mutex_);
        if (listener.is()) listeners_.push_back(listener);
    }
    // The first registration of `listener` goes.
    void remove(const ::dez::ada::vivu::uno::Reference<::dez::ada::vivu::lang::XEventListener>& listener) {
        std::lock_guard<std::mutex> g(mutex_);
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (*it == listener) {
                listeners_.erase(it);
                break;
            }
    }
    // Forgets every listener and tells each that `source` goes.
    void disposeAndClear(const ::dez::ada::vivu::lang::EventObject& source) {
        std::vector<::dez::ada::vivu::uno::Reference<::dez::ada::vivu::lang::XEventListener>> listeners;
        {
            std::lock_guard<std::mutex> g(mutex_);
            listeners.swap(listeners_);
        }
        for (auto& l : listeners) l->disposing(source);
    }

private:
    std::mutex mutex_;
    std::vector<::dez::ada::vivu::uno::Reference<::dez::ada::vivu::lang::XEventListener>> listeners_;
};

}  // namespace cppu
