#include <vcl/msgbox.hxx>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include <osl/thread.h>
#include <vcl/svapp.hxx>

#include "terminal.hxx"

namespace {

struct ButtonName {
  short answer;
  const char* label;
};
constexpr ButtonName kButtons[] = {
    {RET_OK, "OK"}, {RET_CANCEL, "Cancel"}, {RET_YES, "Yes"}, {RET_NO, "No"}, {RET_RETRY, "Retry"}, {RET_IGNORE, "Ignore"},
};

const char* Label(short answer) {
  for (auto& b : kButtons) {
    if (b.answer == answer) return b.label;
  }
  return "?";
}

const char* KindName(BoxKind kind) {
  switch (kind) {
    case BoxKind::Error: return "Error";
    case BoxKind::Warning: return "Warning";
    case BoxKind::Query: return "Query";
    case BoxKind::Info: return "Information";
    case BoxKind::Message: break;
  }
  return "Message";
}

std::string Printable(const String& text) { return ByteString(text, osl_getThreadTextEncoding()).str(); }

}  // namespace

void vcl::detail::PrintOnTerminal(const char* kind, const String& title, const std::vector<String>& texts,
                                  const std::vector<String>& buttons, size_t chosen) {
  std::string line = "[" + std::string(kind) + "] " + Printable(title) + "\n";
  for (const String& text : texts) line += Printable(text) + "\n";
  for (size_t b = 0; b < buttons.size(); ++b) line += b == chosen ? "[" + Printable(buttons[b]) + "] " : Printable(buttons[b]) + " ";
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

namespace {

// Shows the box on standard error. A person at a terminal answers by the first letter of a
// button (Enter takes the default); without one, or headless, the default button is taken.
class TerminalResponder : public BoxResponder {
 public:
  short Answer(const BoxRequest& request) override {
    std::vector<short> buttons = BoxButtons(request.style);
    short chosen = BoxDefaultButton(request.style);
    std::vector<String> labels;
    for (short b : buttons) labels.push_back(BoxButtonLabel(b));
    vcl::detail::PrintOnTerminal(KindName(request.kind), request.title, {request.message}, labels,
                                 size_t(std::find(buttons.begin(), buttons.end(), chosen) - buttons.begin()));
    if (Application::IsHeadlessModeEnabled() || !isatty(fileno(stdin))) return chosen;
    char reply[64];
    if (!std::fgets(reply, sizeof reply, stdin)) return chosen;
    char first = char(std::tolower(static_cast<unsigned char>(reply[0])));
    for (short b : buttons) {
      if (std::tolower(static_cast<unsigned char>(Label(b)[0])) == first) return b;
    }
    return chosen;
  }
};

TerminalResponder terminal;
std::atomic<BoxResponder*> current{&terminal};

WinBits StyleFromResource(const ResBox& box) {
  struct Name {
    const char* name;
    WinBits bits;
  };
  static const Name sets[] = {{"ok", WB_OK}, {"okcancel", WB_OK_CANCEL}, {"yesno", WB_YES_NO},
                              {"yesnocancel", WB_YES_NO_CANCEL}, {"retrycancel", WB_RETRY_CANCEL}};
  static const Name defaults[] = {{"ok", WB_DEF_OK}, {"cancel", WB_DEF_CANCEL}, {"retry", WB_DEF_RETRY},
                                  {"yes", WB_DEF_YES}, {"no", WB_DEF_NO}};
  WinBits style = WB_OK;
  for (auto& s : sets) {
    if (box.buttons.Equals(s.name)) style = s.bits;
  }
  for (auto& d : defaults) {
    if (box.defaultButton.Equals(d.name)) style |= d.bits;
  }
  return style;
}

BoxKind KindFromResource(const ResBox& box) {
  if (box.kind.Equals("error")) return BoxKind::Error;
  if (box.kind.Equals("warning")) return BoxKind::Warning;
  if (box.kind.Equals("query")) return BoxKind::Query;
  if (box.kind.Equals("info")) return BoxKind::Info;
  return BoxKind::Message;
}

}  // namespace

String BoxButtonLabel(short answer) { return String::CreateFromAscii(Label(answer)); }

std::vector<short> BoxButtons(WinBits style) {
  if (style & WB_YES_NO_CANCEL) return {RET_YES, RET_NO, RET_CANCEL};
  if (style & WB_YES_NO) return {RET_YES, RET_NO};
  if (style & WB_RETRY_CANCEL) return {RET_RETRY, RET_CANCEL};
  if (style & WB_OK_CANCEL) return {RET_OK, RET_CANCEL};
  return {RET_OK};
}

short BoxDefaultButton(WinBits style) {
  std::vector<short> buttons = BoxButtons(style);
  const std::pair<WinBits, short> marks[] = {{WB_DEF_OK, RET_OK},       {WB_DEF_CANCEL, RET_CANCEL}, {WB_DEF_RETRY, RET_RETRY},
                                             {WB_DEF_YES, RET_YES},     {WB_DEF_NO, RET_NO}};
  for (auto& [bit, answer] : marks) {
    if ((style & bit) && std::count(buttons.begin(), buttons.end(), answer)) return answer;
  }
  return buttons.front();
}

BoxResponder* SetBoxResponder(BoxResponder* responder) {
  BoxResponder* previous = current.exchange(responder ? responder : &terminal);
  return previous == &terminal ? nullptr : previous;
}

short ScriptedBoxResponder::Answer(const BoxRequest& request) {
  return script_.Next(request, BoxDefaultButton(request.style));
}

MessageDialog::MessageDialog(Window* parent, WinBits style, const String& title, const String& message)
    : request_{BoxKind::Message, style, title, message, parent} {}

MessageDialog::MessageDialog(BoxKind kind, Window* parent, WinBits style, const String& message)
    : request_{kind, style, String(), message, parent} {}

MessageDialog::MessageDialog(Window* parent, const ResourceId& id) : MessageDialog(BoxKind::Message, parent, id) {
  if (ResMgr* manager = id.GetResMgr()) {
    if (auto box = manager->GetBox(id.GetId())) request_.kind = KindFromResource(*box);
  }
}

MessageDialog::MessageDialog(BoxKind kind, Window* parent, const ResourceId& id)
    : request_{kind, WB_OK | WB_DEF_OK, String(), String(), parent} {
  ResMgr* manager = id.GetResMgr();
  if (!manager) return;
  if (auto box = manager->GetBox(id.GetId())) {
    request_.style = StyleFromResource(*box);
    request_.title = box->title;
    request_.message = box->message;
  }
}

short MessageDialog::Execute() {
  BoxRequest request = request_;
  if (request.title.IsEmpty()) request.title = Application::GetDisplayName();
  short answer = current.load()->Answer(request);
  // A front end can only press a button the box has.
  std::vector<short> buttons = BoxButtons(request_.style);
  return std::count(buttons.begin(), buttons.end(), answer) ? answer : BoxDefaultButton(request_.style);
}
