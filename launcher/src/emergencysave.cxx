// A copy of each modified document goes to the backup folder. The copies are not entered in
// the recovery list, so the next start does not offer them (see the README's "does not do").
#include "emergencysave.hxx"

#include <atomic>

#include <dez/ada/vivu/frame/XStorable.hxx>
#include <dez/ada/vivu/util/XModifiable.hxx>
#include <osl/file.h>
#include <svtools/pathoptions.hxx>
#include <unotools/configmgr.hxx>

#include "officeservices.hxx"

namespace desktop {

namespace {
using namespace dez::ada::vivu;
std::atomic<bool> saving{false};
std::atomic<bool> done{false};
}  // namespace

bool isEmergencySaveDone() { return done; }

void setEmergencySaveDone(bool value) { done = value; }

bool emergencySave(int) {
  if (done) return true;
  if (saving.exchange(true)) return false;
  uno::Reference<frame::XFramesSupplier> desktop(officeDesktop(), uno::UNO_QUERY);
  rtl::OUString backup = PathOptions().GetBackupPath();
  osl_createDirectoryPath(backup);
  uno::Reference<frame::XFrames> frames = desktop.is() ? desktop->getFrames() : uno::Reference<frame::XFrames>();
  sal_Int32 count = frames.is() ? frames->getCount() : 0;
  for (sal_Int32 i = 0; i < count; ++i) {
    uno::Reference<frame::XFrame> frame(frames->getByIndex(i), uno::UNO_QUERY);
    uno::Reference<frame::XController> controller = frame.is() ? frame->getController() : uno::Reference<frame::XController>();
    uno::Reference<frame::XModel> model = controller.is() ? controller->getModel() : uno::Reference<frame::XModel>();
    uno::Reference<util::XModifiable> modifiable(model, uno::UNO_QUERY);
    uno::Reference<frame::XStorable> storable(model, uno::UNO_QUERY);
    if (!modifiable.is() || !storable.is() || !modifiable->isModified()) continue;
    try {
      storable->storeToURL(backup + rtl::OUString(u"/exc") + rtl::OUString::number(sal_Int64(i)) + rtl::OUString(u".bak"), {});
    } catch (const uno::Exception&) {
    }
  }
  utl::ConfigurationManager::GetConfigManager()->StoreConfigItems();
  saving = false;
  return true;
}

}  // namespace desktop
