// Link: a call-back to a member function, as the toolkit hands them around: an object and a
// static stub that casts it back. DECL_LINK declares both in a class, IMPL_LINK defines them,
// LINK makes the Link.
#pragma once

class Link {
 public:
  using Stub = long (*)(void* instance, void* data);

  Link() = default;
  Link(void* instance, Stub stub) : instance_(instance), stub_(stub) {}

  long Call(void* data) const { return stub_ ? stub_(instance_, data) : 0; }
  bool IsSet() const { return stub_ != nullptr; }
  bool operator!() const { return !IsSet(); }
  bool operator==(const Link& other) const { return instance_ == other.instance_ && stub_ == other.stub_; }
  bool operator!=(const Link& other) const { return !(*this == other); }

 private:
  void* instance_ = nullptr;
  Stub stub_ = nullptr;
};

#define DECL_LINK(Member, ArgType)                       \
  static long LinkStub##Member(void* instance, void* data); \
  long Member(ArgType)

#define DECL_STATIC_LINK(Class, Member, ArgType) \
  static long LinkStub##Member(void* instance, void* data); \
  static long Member(Class* pThis, ArgType)

#define IMPL_LINK(Class, Member, ArgType, ArgName)                               \
  long Class::LinkStub##Member(void* instance, void* data) {                      \
    return static_cast<Class*>(instance)->Member(static_cast<ArgType>(data));     \
  }                                                                              \
  long Class::Member(ArgType ArgName)

#define IMPL_STATIC_LINK(Class, Member, ArgType, ArgName)                        \
  long Class::LinkStub##Member(void* instance, void* data) {                      \
    return Member(static_cast<Class*>(instance), static_cast<ArgType>(data));     \
  }                                                                              \
  long Class::Member(Class* pThis, ArgType ArgName)

#define LINK(Instance, Class, Member) Link(static_cast<Class*>(Instance), &Class::LinkStub##Member)
#define STATIC_LINK(Instance, Class, Member) LINK(Instance, Class, Member)
