/*
 * Holds one process-wide content hub, made by Start and disposed by ShutDown, and deletes files
 * and folder trees by URL. hubMutex guards the hub reference; DeleteContent uses neither and works
 * straight on the file system.
 */
#include <unotools/contenthub.hxx>

#include <mutex>
#include <vector>

#include <dez/ada/vivu/lang/XComponent.hxx>
#include <osl/file.h>

namespace utl {

namespace {

using namespace dez::ada::vivu;
using rtl::OUString;

std::mutex hubMutex;
uno::Reference<uno::XInterface>& Hub() {
  static uno::Reference<uno::XInterface> hub;
  return hub;
}

// Depth-first, and never through a link: a link to a folder elsewhere goes, the folder stays.
void Remove(const OUString& url) {
  oslFileStatus status;
  if (osl_getFileStatus(url, &status, osl_FileStatus_Mask_Type) != osl_File_E_None) return;
  if (status.eType == osl_File_Type_Directory) {
    std::vector<OUString> entries;
    if (osl_listDirectory(url, &entries) == osl_File_E_None) {
      for (const OUString& entry : entries) Remove(entry);
    }
    osl_removeDirectory(url);
  } else if (osl_removeFile(url) != osl_File_E_None && status.eType == osl_File_Type_Link) {
    osl_removeDirectory(url);  // a Windows folder link goes as a folder, without its target
  }
}

}  // namespace

bool ContentHub::Start(const uno::Reference<lang::XMultiServiceFactory>& factory, const uno::Sequence<uno::Any>& arguments) {
  std::lock_guard lock(hubMutex);
  // A hub that already runs is kept and the new arguments are ignored. The lock spans the creation
  // too, so two threads cannot each make one.
  if (Hub().is()) return true;
  if (!factory.is()) return false;
  try {
    Hub() = factory->createInstanceWithArguments(OUString(u"dez.ada.vivu.ucb.ContentHub"), arguments);
  } catch (const uno::Exception&) {
    Hub().clear();
  }
  return Hub().is();
}

void ContentHub::ShutDown() {
  // The reference is taken out under the lock but disposed outside it, so a dispose that calls
  // back into IsRunning does not deadlock on hubMutex.
  uno::Reference<uno::XInterface> hub;
  {
    std::lock_guard lock(hubMutex);
    hub.swap(Hub());
  }
  uno::Reference<lang::XComponent> component(hub, uno::UNO_QUERY);
  if (component.is()) component->dispose();
}

bool ContentHub::IsRunning() {
  std::lock_guard lock(hubMutex);
  return Hub().is();
}

bool DeleteContent(const OUString& url) {
  if (url.isEmpty()) return false;
  Remove(url);
  // Success means that nothing is found at the URL afterwards, so one that never existed gives
  // true as well.
  return osl_getDirectoryItem(url) != osl_File_E_None;
}

}  // namespace utl
