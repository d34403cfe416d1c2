#include "launchercontext.hxx"

#include <mutex>

#include <osl/file.h>
#include <svtools/javaoptions.hxx>
#include <vcl/msgbox.hxx>
#include <vcl/svapp.hxx>
#include <vos/process.hxx>

#include "launcherresources.hxx"
#include "officeservices.hxx"

namespace desktop {

namespace {

using namespace dez::ada::vivu;
using rtl::OUString;

enum class Outcome { GoOn, GiveUp };

// Gives the solar mutex up wholly for the lifetime of the object, and takes it back as
// often as the thread held it.
class SolarMutexGivenUp {
 public:
  SolarMutexGivenUp() : held_(Application::ReleaseSolarMutex()) {}
  ~SolarMutexGivenUp() { Application::AcquireSolarMutex(held_); }

 private:
  unsigned long held_;
};

struct JavaProblem {
  sal_uInt16 box;
  sal_uInt16 title;
  bool switchOn;  // OK switches Java on; otherwise it runs the set-up program
};

// Which problem the request holds, in the order the handler tests them; null for another.
const JavaProblem* ProblemOf(const uno::Any& request, OUString& missingRuntime) {
  static const JavaProblem notConfigured{2000, 10200, false}, disabled{2001, 10201, true}, missing{2002, 10202, false},
      vmFailed{2003, 10203, false};
  if (request.has<java::JavaNotConfiguredException>()) return &notConfigured;
  if (request.has<java::JavaDisabledException>()) return &disabled;
  java::MissingJavaRuntimeException missingException;
  if (request >>= missingException) {
    missingRuntime = missingException.RuntimeLocation;
    return &missing;
  }
  if (request.has<java::JavaVMCreationFailureException>()) return &vmFailed;
  return nullptr;
}

Outcome Ask(const JavaProblem& problem, const OUString& missingRuntime) {
  vos::LockGuard solar(Application::GetSolarMutex());
  ErrorDialog box(nullptr, LauncherResId(problem.box));
  box.SetText(LauncherResId(problem.title).toString());
  if (problem.box == 2002) {
    OUString path;
    if (osl_getSystemPathFromFileURL(missingRuntime, &path) != osl_File_E_None) path = missingRuntime;
    String message = box.GetMessText();
    message.SearchAndReplace(String::CreateFromAscii("%s"), String(path));
    box.SetMessText(message);
  }
  switch (box.Execute()) {
    case RET_CANCEL:
      return Outcome::GiveUp;
    case RET_OK:
      if (problem.switchOn) {
        JavaOptions java;
        java.SetEnabled(true);
        java.Commit();
        return Outcome::GoOn;
      }
      return runJavaSetup(OUString()) ? Outcome::GoOn : Outcome::GiveUp;
    default:
      return Outcome::GoOn;  // a button of the resource's own: go on as it is
  }
}

std::mutex setupMutex;

}  // namespace

uno::Any LauncherContext::getValueByName(const OUString& name) {
  if (name.equalsAscii("java-vm.interaction-handler")) {
    return uno::Any(uno::Reference<task::XInteractionHandler>(new JavaProblemHandler));
  }
  return previous_.is() ? previous_->getValueByName(name) : uno::Any();
}

void installLauncherContext() { uno::setCurrentContext(new LauncherContext(uno::getCurrentContext())); }

void JavaProblemHandler::handle(const uno::Reference<task::XInteractionRequest>& request) {
  if (!request.is()) return;
  uno::Any problem = request->getRequest();
  uno::Reference<task::XInteractionAbort> abort;
  uno::Reference<task::XInteractionRetry> retry;
  for (const uno::Reference<task::XInteractionContinuation>& continuation : request->getContinuations()) {
    if (!abort.is()) abort = uno::Reference<task::XInteractionAbort>(continuation, uno::UNO_QUERY);
    if (!retry.is()) retry = uno::Reference<task::XInteractionRetry>(continuation, uno::UNO_QUERY);
  }

  OUString missingRuntime;
  const JavaProblem* known = ProblemOf(problem, missingRuntime);
  Outcome outcome = known ? Ask(*known, missingRuntime) : Outcome::GiveUp;
  if (outcome == Outcome::GoOn) {
    if (retry.is()) {
      retry->select();
      return;
    }
    if (abort.is()) {
      vos::LockGuard solar(Application::GetSolarMutex());
      WarningDialog(nullptr, LauncherResId(2050)).Execute();
    }
  }
  if (abort.is()) abort->select();
}

bool runJavaSetup(const OUString& argument) {
  const OUString folder = programFolderUrl();
  bool started = false;
  {
    // The set-up may run for minutes: meanwhile the office's windows repaint and the main
    // thread, which may be waiting for this very thread, gets on.
    SolarMutexGivenUp free;
    std::lock_guard oneAtATime(setupMutex);
    vos::OProcess setup(folder + OUString(u"jvmsetup.exe"), folder);
    if (setup.execute(vos::OProcess::OPTION_NORMAL, vos::ArgumentList{argument}) == vos::OProcess::E_None) {
      started = true;
      setup.join();
    }
  }
  if (started) return true;
  vos::LockGuard solar(Application::GetSolarMutex());
  ErrorDialog box(nullptr, LauncherResId(2004));
  box.SetText(LauncherResId(10204).toString());
  box.Execute();
  return false;
}

bool javaHandlerReady() { return true; }

}  // namespace desktop
