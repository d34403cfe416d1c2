#include "emergencysave.hxx"

#include <atomic>
#include <vector>

#include <dez/ada/vivu/frame/XStorable.hxx>
#include <dez/ada/vivu/util/XModifiable.hxx>
#include <osl/file.h>
#include <svtools/pathoptions.hxx>
#include <svtools/recoverylist.hxx>
#include <unotools/configstore.hxx>
#include <unotools/tempfiles.hxx>
#include <vcl/svapp.hxx>

#include "officeservices.hxx"

namespace desktop {

namespace {

using namespace dez::ada::vivu;
using rtl::OUString;

std::atomic<bool> saving{false};
std::atomic<bool> done{false};

struct SavingFlag {
  ~SavingFlag() { saving = false; }
};

// The last string value of a load argument; empty without one.
OUString Argument(const uno::Sequence<beans::PropertyValue>& arguments, const char* name) {
  OUString value;
  for (const beans::PropertyValue& argument : arguments) {
    OUString text;
    if (argument.Name.equalsAscii(name) && (argument.Value >>= text)) value = text;
  }
  return value;
}

// One document: a copy in the backup folder when it is to be stored, an entry in the list.
void SaveDocument(const uno::Any& element, int flags, const OUString& backupFolder, std::vector<RecoveryEntry>& recovery) {
  uno::Reference<frame::XFrame> frame(element, uno::UNO_QUERY);
  if (!frame.is()) return;
  uno::Reference<frame::XController> controller = frame->getController();
  if (!controller.is()) return;
  uno::Reference<frame::XModel> model = controller->getModel();
  if (!model.is()) return;
  uno::Reference<util::XModifiable> modifiable(model, uno::UNO_QUERY);
  // The URL as the document has it, escapes and all: a name holding "#", "%" or "?" comes
  // back to the same file. A document never stored has its title instead.
  uno::Sequence<beans::PropertyValue> arguments = model->getArgs();
  const OUString url = model->getURL();
  RecoveryEntry entry;
  entry.sourceUrl = url.isEmpty() ? Argument(arguments, "Title") : url;
  entry.filterName = Argument(arguments, "FilterName");
  const OUString password = Argument(arguments, "Password");

  if (modifiable.is() && modifiable->isModified() && (flags & kSaveModified)) {
    uno::Reference<frame::XStorable> storable(model, uno::UNO_QUERY);
    if (!storable.is()) return;
    // A name nothing in the folder has; the store makes the file.
    OUString backup = url.isEmpty() ? utl::TempFileService::CreateName(backupFolder, OUString(u"exc"), OUString(u".sav"))
                                    : utl::TempFileService::CreateName(backupFolder);
    if (backup.isEmpty()) return;
    uno::Sequence<beans::PropertyValue> storeArguments;
    if (!password.isEmpty()) storeArguments = {makeProperty(u"Password", uno::Any(password))};
    try {
      storable->storeToURL(backup, storeArguments);
    } catch (...) {
      // A copy that did not come out whole is worth nothing, and must not be offered.
      osl_removeFile(backup);
      throw;
    }
    entry.backupUrl = backup;
    recovery.push_back(entry);
  } else if (flags & kRecordUnmodified) {
    entry.backupUrl = entry.sourceUrl;
    recovery.push_back(entry);
  }
}

}  // namespace

bool isEmergencySaveDone() { return done; }

void setEmergencySaveDone(bool value) { done = value; }

bool emergencySave(int flags) {
  if (done) return true;
  if (!Application::IsInMain() || (flags & (kSaveModified | kRecordUnmodified)) == 0) return false;
  if (saving.exchange(true)) return false;
  SavingFlag clearAtEnd;
  // The crash handler calls this: nothing may leave it, whatever the office throws.
  try {
    uno::Reference<frame::XFramesSupplier> desktop(officeDesktop(), uno::UNO_QUERY);
    uno::Reference<frame::XFrames> frames = desktop.is() ? desktop->getFrames() : uno::Reference<frame::XFrames>();
    if (!frames.is()) return false;
    const OUString backupFolder = PathOptions().GetBackupPath();
    osl_createDirectoryPath(backupFolder);
    std::vector<RecoveryEntry> recovery;
    const sal_Int32 count = frames->getCount();
    for (sal_Int32 i = 0; i < count; ++i) {
      try {
        SaveDocument(frames->getByIndex(i), flags, backupFolder, recovery);
      } catch (...) {
        // This document is lost; the next one is saved.
      }
    }
    RecoveryList().Add(recovery);
    // The list is written as the copies are: at once, without waiting for the disk, which a
    // crashed process never needed. Only a lost power could lose it, and the copies with it.
    utl::ConfigurationStore::get().store(utl::ConfigurationStore::Sync::Atomic);
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace desktop
