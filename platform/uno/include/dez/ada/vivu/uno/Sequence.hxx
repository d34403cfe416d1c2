// Sequence<T>: a shared array that copies itself before the first write through a copy.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "dez/ada/vivu/uno/Type.hxx"

namespace dez::ada::vivu::uno {

template <class T>
class Sequence {
public:
    Sequence() : d_(empty()) {}
    explicit Sequence(sal_Int32 len) : d_(std::make_shared<std::vector<T>>(size_t(len < 0 ? 0 : len))) {}
    Sequence(const T* p, sal_Int32 len) : d_(std::make_shared<std::vector<T>>(p, p + (len < 0 ? 0 : len))) {}
    Sequence(std::initializer_list<T> init) : d_(std::make_shared<std::vector<T>>(init)) {}

    sal_Int32 getLength() const { return sal_Int32(d_->size()); }
    bool hasElements() const { return !d_->empty(); }
    const T* getConstArray() const { return d_->data(); }
    T* getArray() {
        unshare();
        return d_->data();
    }
    const T& operator[](sal_Int32 i) const { return (*d_)[size_t(i)]; }
    T& operator[](sal_Int32 i) {
        unshare();
        return (*d_)[size_t(i)];
    }
    void realloc(sal_Int32 len) {
        unshare();
        d_->resize(size_t(len < 0 ? 0 : len));
    }
    const T* begin() const { return d_->data(); }
    const T* end() const { return d_->data() + d_->size(); }
    bool operator==(const Sequence& o) const { return d_ == o.d_ || *d_ == *o.d_; }
    bool operator!=(const Sequence& o) const { return !(*this == o); }

private:
    static const std::shared_ptr<std::vector<T>>& empty() {
        static const std::shared_ptr<std::vector<T>> e = std::make_shared<std::vector<T>>();
        return e;
    }
    void unshare() {
        if (d_.use_count() != 1) d_ = std::make_shared<std::vector<T>>(*d_);
    }
    std::shared_ptr<std::vector<T>> d_;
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
