// The emergency save over the null office's documents and a real backup folder: which
// documents are stored and recorded for each set of flags, failing stores, an unreachable
// desktop, a crash during the save, and a name with "#" and "%" saved and offered back.
#include "officefixture.hxx"

#include <gmock/gmock.h>

#include <dez/ada/vivu/util/XModifiable.hxx>
#include <svtools/recoverylist.hxx>
#include <vcl/exceptiontypes.hxx>

#include "emergencysave.hxx"
#include "launcharguments.hxx"
#include "officeservices.hxx"
#include "startupdocuments.hxx"

namespace desktop::testing {
namespace {

using ::testing::IsEmpty;

class EmergencySaveTest : public OfficeFixture {
 protected:
  EmergencySaveTest() : OfficeFixture("Writer=true\n", false) {}
  void SetUp() override {
    OfficeFixture::SetUp();
    backup_ = root_ / "user" / "user" / "backup";
    setEmergencySaveDone(false);
  }
  void TearDown() override {
    setEmergencySaveDone(false);
    OfficeFixture::TearDown();
  }

  vivu::uno::Reference<vivu::frame::XModel> Load(const std::string& url,
                                                 const vivu::uno::Sequence<vivu::beans::PropertyValue>& arguments,
                                                 bool modified) {
    vivu::uno::Reference<vivu::frame::XComponentLoader> loader(office_->desktop(), vivu::uno::UNO_QUERY);
    vivu::uno::Reference<vivu::frame::XModel> model(loader->loadComponentFromURL(U(url), U("_default"), 0, arguments),
                                                    vivu::uno::UNO_QUERY);
    if (modified) vivu::uno::Reference<vivu::util::XModifiable>(model, vivu::uno::UNO_QUERY)->setModified(true);
    return model;
  }
  // A new document with changes, a stored one with changes (filter and password), a stored
  // one without changes (no filter).
  void ThreeDocuments() {
    Load("private:factory/swriter", {makeProperty(u"FilterName", vivu::uno::Any(U("writer8")))}, true);
    Load(FileUrl(root_ / "report.sxw"),
         {makeProperty(u"FilterName", vivu::uno::Any(U("writer8"))), makeProperty(u"Password", vivu::uno::Any(U("secret")))},
         true);
    Load(FileUrl(root_ / "notes.sxw"), {}, false);
  }
  std::vector<RecoveryEntry> Entries() {
    utl::ConfigurationStore::get().reload();  // as the next start reads them
    std::vector<RecoveryEntry> entries;
    RecoveryList list;
    for (RecoveryEntry e; list.TakeNext(e);) entries.push_back(e);
    return entries;
  }
  std::vector<std::string> BackupFiles() {
    std::vector<std::string> names;
    if (!fs::exists(backup_)) return names;
    for (const auto& entry : fs::directory_iterator(backup_)) names.push_back(entry.path().filename().string());
    return names;
  }
  bool InBackupFolder(const OUString& url) {
    OUString path;
    osl_getSystemPathFromFileURL(url, &path);
    return fs::path(path.toUtf8()).parent_path() == backup_ && fs::exists(fs::path(path.toUtf8()));
  }

  fs::path backup_;
};

TEST_F(EmergencySaveTest, WhatEachFlagStoresAndRecords) {
  struct Case {
    int flags;
    bool result;
    int stored;               // storeToURL calls
    std::vector<char> kinds;  // per entry: 'n' new document (exc*.sav), 'c' a copy, 's' backup = source
  } cases[] = {
      {0, false, 0, {}}, {1, true, 2, {'n', 'c'}}, {2, true, 0, {'s', 's', 's'}}, {3, true, 2, {'n', 'c', 's'}}, {4, false, 0, {}},
  };
  ThreeDocuments();
  for (const Case& c : cases) {
    office_->clearTrace();
    fs::remove_all(backup_);
    bool result = false;
    InToolkitMain([&] { result = emergencySave(c.flags); });
    EXPECT_EQ(result, c.result) << c.flags;
    EXPECT_EQ(Trace("Document").size(), size_t(c.stored)) << c.flags << "\n" << Dump();
    std::vector<RecoveryEntry> entries = Entries();
    ASSERT_EQ(entries.size(), c.kinds.size()) << c.flags;
    for (size_t i = 0; i < entries.size(); ++i) {
      const RecoveryEntry& e = entries[i];
      const std::string backup = Utf8(e.backupUrl);
      switch (c.kinds[i]) {
        case 'n': {
          EXPECT_EQ(Utf8(e.sourceUrl), "Untitled 1") << c.flags;  // a new document has its title
          const std::string name = backup.substr(backup.rfind('/') + 1);
          EXPECT_EQ(name.rfind("exc", 0), 0u) << name;
          EXPECT_EQ(name.substr(name.size() - 4), ".sav") << name;
          EXPECT_TRUE(InBackupFolder(e.backupUrl)) << backup;
          EXPECT_EQ(Utf8(e.filterName), "writer8");
          break;
        }
        case 'c':
          EXPECT_EQ(Utf8(e.sourceUrl), FileUrl(root_ / "report.sxw"));
          EXPECT_TRUE(InBackupFolder(e.backupUrl)) << backup;
          EXPECT_NE(backup.find(".tmp"), std::string::npos);
          break;
        case 's':
          EXPECT_EQ(e.backupUrl, e.sourceUrl) << c.flags;
          break;
      }
    }
    if (c.flags == 3) {
      // The copy of the document opened with a password is stored with it; the one without
      // a filter is recorded with none.
      EXPECT_EQ(Trace("Document 2 storeToURL")[0].substr(Trace("Document 2 storeToURL")[0].rfind(' ') + 1), "[Password=secret]");
      EXPECT_EQ(Utf8(entries[2].filterName), "");
    }
  }
}

TEST_F(EmergencySaveTest, AFailingStoreLeavesNoPartialCopyAndTheOthersGoOn) {
  ThreeDocuments();
  nulloffice::Behaviour failing;
  failing.failStore = true;  // half a copy, then an error
  office_->setBehaviour(failing);
  bool result = false;
  InToolkitMain([&] { result = emergencySave(3); });
  EXPECT_TRUE(result);
  EXPECT_EQ(Trace("Document 1 storeToURL").size(), 1u);
  EXPECT_EQ(Trace("Document 2 storeToURL").size(), 1u);  // the next document was still tried
  EXPECT_THAT(BackupFiles(), IsEmpty());
  std::vector<RecoveryEntry> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);  // only the unchanged document, recorded as it is
  EXPECT_EQ(entries[0].backupUrl, entries[0].sourceUrl);
}

// A desktop that cannot be had: the save did not run, and says so.
class BrokenDesktop : public cppu::WeakImplHelper<vivu::lang::XSingleComponentFactory, vivu::lang::XServiceInfo> {
 public:
  vivu::uno::Reference<vivu::uno::XInterface> createInstanceWithContext(const vivu::uno::Reference<vivu::uno::XComponentContext>&) override {
    throw vivu::uno::RuntimeException(U("the desktop is gone"));
  }
  vivu::uno::Reference<vivu::uno::XInterface> createInstanceWithArgumentsAndContext(
      const vivu::uno::Sequence<vivu::uno::Any>&, const vivu::uno::Reference<vivu::uno::XComponentContext>& c) override {
    return createInstanceWithContext(c);
  }
  OUString getImplementationName() override { return U("test.BrokenDesktop"); }
  sal_Bool supportsService(const OUString& name) override { return name.equalsAscii("dez.ada.vivu.frame.Desktop"); }
  vivu::uno::Sequence<OUString> getSupportedServiceNames() override { return {U("dez.ada.vivu.frame.Desktop")}; }
};

TEST_F(EmergencySaveTest, RunsOnlyWhereItCan) {
  ThreeDocuments();
  office_->clearTrace();
  // Outside the toolkit's main nothing is saved.
  EXPECT_FALSE(emergencySave(3));
  EXPECT_THAT(Trace("Document"), IsEmpty());
  vivu::uno::Reference<vivu::container::XSet>(manager_, vivu::uno::UNO_QUERY_THROW)
      ->insert(vivu::uno::Any(vivu::uno::Reference<vivu::uno::XInterface>(
          static_cast<vivu::lang::XSingleComponentFactory*>(new BrokenDesktop))));
  bool result = true;
  InToolkitMain([&] { result = emergencySave(3); });
  EXPECT_FALSE(result);
  EXPECT_THAT(Entries(), IsEmpty());
}

TEST_F(EmergencySaveTest, ACrashDuringTheSaveSavesNothingMore) {
  ThreeDocuments();
  nulloffice::Behaviour crashing;
  crashing.crashAt = "Document 1 storeToURL";
  crashing.crashType = EXC_USER;
  office_->setBehaviour(crashing);
  std::vector<bool> inner;
  bool outer = false;
  InToolkitMain([&] { outer = emergencySave(1); }, [&] { inner.push_back(emergencySave(1)); });
  EXPECT_TRUE(outer);
  EXPECT_EQ(inner, std::vector<bool>{false});  // the handler's own save did not run again
  EXPECT_EQ(Trace("Document 2 storeToURL").size(), 1u);
}

TEST_F(EmergencySaveTest, ANameWithHashAndPercentComesBackToTheSameFile) {
  const std::string url = FileUrl(root_) + "/a%23b%25c.sxw";  // "a#b%c.sxw"
  Load(url, {makeProperty(u"FilterName", vivu::uno::Any(U("writer8")))}, true);
  InToolkitMain([&] { EXPECT_TRUE(emergencySave(1)); });
  utl::ConfigurationStore::get().reload();
  office_->shutDown();  // the office that crashed is gone
  office_->clearTrace();

  // The next start offers it: the question reads the name as a person does, Yes loads the
  // copy and points it at the very file it came from.
  answers_.Push(RET_YES);
  std::vector<OUString> none;
  LaunchArguments arguments(none);
  openStartupDocuments(arguments);
  Pump();
  ASSERT_EQ(answers_.Shown().size(), 1u);
  EXPECT_NE(Utf8(answers_.Shown()[0].message).find("/a#b%c.sxw"), std::string::npos) << Utf8(answers_.Shown()[0].message);
  std::vector<std::string> loads = Trace("Desktop loadComponentFromURL");
  ASSERT_EQ(loads.size(), 1u) << Dump();
  EXPECT_NE(loads[0].find("SalvagedFile=" + url + "]"), std::string::npos) << loads[0];
  std::vector<std::string> attached = Trace("Document 2 attachResource");
  ASSERT_EQ(attached.size(), 1u) << Dump();
  EXPECT_EQ(attached[0].substr(0, attached[0].find(' ', 27)), "Document 2 attachResource " + url);
}

}  // namespace
}  // namespace desktop::testing
