// The acceptor registry over acceptors that write down what they are told: sequences of
// starts, activation, removals and the "ACCEPT"/"UNACCEPT" events, with acceptors that
// refuse, a service that is missing, and two strings in one.
#include "officefixture.hxx"

#include <gmock/gmock.h>

#include <cppuhelper/implbase.hxx>
#include <dez/ada/vivu/lang/XInitialization.hxx>

#include "acceptors.hxx"
#include "startupdocuments.hxx"

namespace desktop::testing {
namespace {

// Writes "Acceptor <its string> initialize <arguments>"; one whose string begins with
// "refuse-start" throws when it is made, one holding "refuse-activation" when it is activated.
class TestAcceptor : public cppu::WeakImplHelper<vivu::lang::XInitialization> {
 public:
  explicit TestAcceptor(std::shared_ptr<nulloffice::Office> office) : office_(std::move(office)) {}
  void initialize(const vivu::uno::Sequence<vivu::uno::Any>& arguments) override {
    if (arguments.getLength() == 2) arguments[0] >>= accept_;
    office_->record("Acceptor " + Utf8(accept_) + " initialize " + nulloffice::describe(arguments));
    if (arguments.getLength() == 2 && accept_.startsWithAscii("refuse-start")) throw vivu::uno::RuntimeException(U("no"));
    if (arguments.getLength() == 1 && accept_.indexOf(U("refuse-activation")) >= 0) {
      throw vivu::lang::IllegalArgumentException(U("port in use"));
    }
  }

 private:
  std::shared_ptr<nulloffice::Office> office_;
  OUString accept_;
};

class AcceptorFactory : public cppu::WeakImplHelper<vivu::lang::XSingleComponentFactory, vivu::lang::XServiceInfo> {
 public:
  explicit AcceptorFactory(std::shared_ptr<nulloffice::Office> office) : office_(std::move(office)) {}
  vivu::uno::Reference<vivu::uno::XInterface> createInstanceWithContext(const vivu::uno::Reference<vivu::uno::XComponentContext>&) override {
    return vivu::uno::Reference<vivu::uno::XInterface>(static_cast<vivu::lang::XInitialization*>(new TestAcceptor(office_)));
  }
  vivu::uno::Reference<vivu::uno::XInterface> createInstanceWithArgumentsAndContext(
      const vivu::uno::Sequence<vivu::uno::Any>&, const vivu::uno::Reference<vivu::uno::XComponentContext>& c) override {
    return createInstanceWithContext(c);
  }
  OUString getImplementationName() override { return U("test.Acceptor"); }
  sal_Bool supportsService(const OUString& name) override { return name.equalsAscii("dez.ada.vivu.office.Acceptor"); }
  vivu::uno::Sequence<OUString> getSupportedServiceNames() override { return {U("dez.ada.vivu.office.Acceptor")}; }

 private:
  std::shared_ptr<nulloffice::Office> office_;
};

class AcceptorTest : public OfficeFixture {
 protected:
  AcceptorTest() : OfficeFixture("Writer=true\n", false) {}
  void SetUp() override {
    OfficeFixture::SetUp();
    resetAcceptorsForTesting();
  }
  void TearDown() override {
    resetAcceptorsForTesting();
    OfficeFixture::TearDown();
  }
};

struct Step {
  enum Kind { Start, Activate, Remove, AcceptEvent, UnacceptEvent } kind;
  std::string text;
};

TEST_F(AcceptorTest, Sequences) {
  using S = Step;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> told;       // what the acceptors were told, in order
    std::vector<std::string> registered; // the registry at the end
  } cases[] = {
      {"the same string twice", {{S::Start, "a"}, {S::Start, "a"}}, {"Acceptor a initialize [a, false]"}, {"a"}},
      {"from the command line, then start-up complete",
       {{S::Start, "a"}, {S::Activate, ""}, {S::Activate, ""}},
       {"Acceptor a initialize [a, false]", "Acceptor a initialize [true]"},
       {"a"}},
      {"an ACCEPT after start-up",
       {{S::Activate, ""}, {S::AcceptEvent, "b"}},
       {"Acceptor b initialize [b, true]"},
       {"b"}},
      {"UNACCEPT of what never started, of all on nothing, of ALL",
       {{S::UnacceptEvent, "never"}, {S::UnacceptEvent, "all"}, {S::Start, "ALL"}, {S::Start, "b"}, {S::UnacceptEvent, "ALL"}},
       {"Acceptor ALL initialize [ALL, false]", "Acceptor b initialize [b, false]"},
       {"b"}},
      {"started again after its removal",
       {{S::Start, "a"}, {S::Remove, "a"}, {S::Start, "a"}},
       {"Acceptor a initialize [a, false]", "Acceptor a initialize [a, false]"},
       {"a"}},
      {"one that refuses at its start is tried again later",
       {{S::Start, "refuse-start"}, {S::Start, "refuse-start"}},
       {"Acceptor refuse-start initialize [refuse-start, false]", "Acceptor refuse-start initialize [refuse-start, false]"},
       {}},
      {"one that refuses its activation stops no other, and can be accepted again",
       {{S::Start, "a"}, {S::Start, "b-refuse-activation"}, {S::Start, "c"}, {S::Activate, ""}, {S::AcceptEvent, "b-refuse-activation"}},
       {"Acceptor a initialize [a, false]", "Acceptor b-refuse-activation initialize [b-refuse-activation, false]",
        "Acceptor c initialize [c, false]", "Acceptor a initialize [true]", "Acceptor b-refuse-activation initialize [true]",
        "Acceptor c initialize [true]", "Acceptor b-refuse-activation initialize [b-refuse-activation, true]"},
       {"a", "b-refuse-activation", "c"}},
      {"two -accept= options in one string, empty lines skipped",
       {{S::Start, "A\nB\n\n"}, {S::Remove, "\nA"}},
       {"Acceptor A initialize [A, false]", "Acceptor B initialize [B, false]"},
       {"B"}},
      {"two through the events",
       {{S::AcceptEvent, "A\nB"}, {S::UnacceptEvent, "B\nall"}, {S::AcceptEvent, "C"}, {S::UnacceptEvent, "A\nC"}},
       {"Acceptor A initialize [A, false]", "Acceptor B initialize [B, false]", "Acceptor C initialize [C, false]"},
       {}},
  };
  vivu::uno::Reference<vivu::container::XSet>(manager_, vivu::uno::UNO_QUERY_THROW)
      ->insert(vivu::uno::Any(vivu::uno::Reference<vivu::uno::XInterface>(
          static_cast<vivu::lang::XSingleComponentFactory*>(new AcceptorFactory(office_)))));
  for (const Case& c : cases) {
    resetAcceptorsForTesting();
    office_->clearTrace();
    for (const Step& step : c.steps) {
      const OUString text = U(step.text);
      switch (step.kind) {
        case S::Start: startAcceptor(text); break;
        case S::Activate: enableAcceptors(); break;
        case S::Remove: removeAcceptor(text); break;
        case S::AcceptEvent: handleApplicationEvent(ApplicationEvent(String(), ByteString(), ByteString("ACCEPT"), String(text))); break;
        case S::UnacceptEvent:
          handleApplicationEvent(ApplicationEvent(String(), ByteString(), ByteString("UNACCEPT"), String(text)));
          break;
      }
    }
    EXPECT_EQ(Trace("Acceptor "), c.told) << c.name << "\n" << Dump();
    std::vector<std::string> registered;
    for (const OUString& a : acceptorStrings()) registered.push_back(Utf8(a));
    EXPECT_EQ(registered, c.registered) << c.name;
  }
}

TEST_F(AcceptorTest, WithoutTheServiceNothingIsRegistered) {
  vivu::uno::Reference<vivu::lang::XMultiServiceFactory> bare(cppu::createServiceManager(), vivu::uno::UNO_QUERY);
  comphelper::setProcessServiceFactory(bare);
  startAcceptor(U("pipe,name=x"));
  EXPECT_THAT(acceptorStrings(), ::testing::IsEmpty());
  comphelper::setProcessServiceFactory(manager_);
  vivu::uno::Reference<vivu::lang::XComponent>(bare, vivu::uno::UNO_QUERY)->dispose();
}

}  // namespace
}  // namespace desktop::testing
