// rtl::Reference<T>: a counted reference to an implementation object (any class with
// acquire and release), for code that needs the object's own members.
#pragma once

#include <utility>

namespace rtl {

template <class T>
class Reference {
public:
    Reference() = default;
    Reference(T* p) : p_(p) { if (p_) p_->acquire(); }
    Reference(const Reference& o) : Reference(o.p_) {}
    Reference(Reference&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~Reference() { if (p_) p_->release(); }
    Reference& operator=(Reference o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    bool is() const { return p_ != nullptr; }
    explicit operator bool() const { return p_ != nullptr; }
    void clear() { Reference().swap(*this); }
    void swap(Reference& o) noexcept { std::swap(p_, o.p_); }
    bool operator==(const Reference& o) const { return p_ == o.p_; }

private:
    T* p_ = nullptr;
};

}  // namespace rtl
