// Sequence<T>: a shared array that copies itself before the first write through a copy.
#pragma once

#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "dez/ada/vivu/uno/Type.hxx"

namespace dez::ada::vivu::uno {

namespace detail {
// std::vector<bool> packs its elements and has no array to hand out; a sequence of booleans
// keeps them one per byte instead.
struct SequenceBool {
    bool value = false;
    SequenceBool() = default;
    SequenceBool(bool v) : value(v) {}
    bool operator==(const SequenceBool&) const = default;
};
static_assert(sizeof(SequenceBool) == sizeof(bool));
template <class T> using SequenceStore = std::conditional_t<std::is_same_v<T, bool>, SequenceBool, T>;
}  // namespace detail

template <class T>
class Sequence {
    using Store = detail::SequenceStore<T>;
    using Vec = std::vector<Store>;

public:
    Sequence() : d_(empty()) {}
    explicit Sequence(sal_Int32 len) : d_(std::make_shared<Vec>(size_t(len < 0 ? 0 : len))) {}
    Sequence(const T* p, sal_Int32 len) : d_(std::make_shared<Vec>(p, p + (len < 0 ? 0 : len))) {}
    Sequence(std::initializer_list<T> init) : d_(std::make_shared<Vec>(init.begin(), init.end())) {}

    sal_Int32 getLength() const { return sal_Int32(d_->size()); }
    bool hasElements() const { return !d_->empty(); }
    const T* getConstArray() const { return reinterpret_cast<const T*>(d_->data()); }
    T* getArray() {
        unshare();
        return reinterpret_cast<T*>(d_->data());
    }
    const T& operator[](sal_Int32 i) const { return getConstArray()[i]; }
    T& operator[](sal_Int32 i) { return getArray()[i]; }
    void realloc(sal_Int32 len) {
        unshare();
        d_->resize(size_t(len < 0 ? 0 : len));
    }
    const T* begin() const { return getConstArray(); }
    const T* end() const { return getConstArray() + d_->size(); }
    bool operator==(const Sequence& o) const { return d_ == o.d_ || *d_ == *o.d_; }
    bool operator!=(const Sequence& o) const { return !(*this == o); }

private:
    static const std::shared_ptr<Vec>& empty() {
        static const std::shared_ptr<Vec> e = std::make_shared<Vec>();
        return e;
    }
    void unshare() {
        if (d_.use_count() != 1) d_ = std::make_shared<Vec>(*d_);
    }
    std::shared_ptr<Vec> d_;
};

}  // namespace dez::ada::vivu::uno

namespace cppu {
template <class T> struct UnoType<::dez::ada::vivu::uno::Sequence<T>> {
    static const ::dez::ada::vivu::uno::Type& get() {
        static const ::dez::ada::vivu::uno::Type t(::dez::ada::vivu::uno::TypeClass_SEQUENCE,
                                                   ::rtl::OUString(u"[]") + UnoType<T>::get().getTypeName());
        return t;
    }
};
}  // namespace cppu
