// Message boxes: error, warning, query and info, with the classic button sets. What shows a
// box and collects the answer is a front end behind BoxResponder: the terminal one by
// default, a scripted one in tests, WindowBoxResponder (dialog.hxx) with the X display.
#pragma once

#include <cstdint>
#include <vector>

#include <tools/answerscript.hxx>
#include <tools/resmgr.hxx>
#include <tools/string.hxx>

class Window;
typedef std::int64_t WinBits;

// Button sets.
inline constexpr WinBits WB_OK = 0x0010;
inline constexpr WinBits WB_OK_CANCEL = 0x0020;
inline constexpr WinBits WB_YES_NO = 0x0040;
inline constexpr WinBits WB_YES_NO_CANCEL = 0x0080;
inline constexpr WinBits WB_RETRY_CANCEL = 0x0100;
// The button chosen by Enter.
inline constexpr WinBits WB_DEF_OK = 0x0200;
inline constexpr WinBits WB_DEF_CANCEL = 0x0400;
inline constexpr WinBits WB_DEF_RETRY = 0x0800;
inline constexpr WinBits WB_DEF_YES = 0x1000;
inline constexpr WinBits WB_DEF_NO = 0x2000;

// Answers.
inline constexpr short RET_CANCEL = 0;
inline constexpr short RET_OK = 1;
inline constexpr short RET_YES = 2;
inline constexpr short RET_NO = 3;
inline constexpr short RET_RETRY = 4;
inline constexpr short RET_IGNORE = 5;

enum class BoxKind { Message, Error, Warning, Query, Info };

struct BoxRequest {
  BoxKind kind;
  WinBits style;
  String title;
  String message;
  Window* parent = nullptr;  // null: the default dialog parent
};

// The buttons a style offers, in their order on screen, and the one Enter chooses.
std::vector<short> BoxButtons(WinBits style);
// "OK", "Cancel", "Yes", "No", "Retry", "Ignore".
String BoxButtonLabel(short answer);
short BoxDefaultButton(WinBits style);

class BoxResponder {
 public:
  virtual ~BoxResponder() = default;
  // Shows the box and returns the answer, one of the buttons of the request's style.
  virtual short Answer(const BoxRequest& request) = 0;
};

// Installs the front end that answers boxes and returns the one it replaces; null puts the
// terminal front end back. The caller keeps ownership.
BoxResponder* SetBoxResponder(BoxResponder* responder);

// For tests: answers from a script, in order, and records every box it was shown. When the
// script runs out it takes the default button.
class ScriptedBoxResponder : public BoxResponder {
 public:
  explicit ScriptedBoxResponder(std::initializer_list<short> answers = {}) : script_(answers) {}
  short Answer(const BoxRequest& request) override;
  void Push(short answer) { script_.Push(answer); }
  std::vector<BoxRequest> Shown() const { return script_.Shown(); }

 private:
  tools::AnswerScript<BoxRequest, short> script_;
};

class MessageDialog {
 public:
  MessageDialog(Window* parent, WinBits style, const String& title, const String& message);
  // A box of the resource file; one that is not there shows empty texts with OK.
  MessageDialog(Window* parent, const ResourceId& id);
  virtual ~MessageDialog() = default;

  short Execute();

  void SetText(const String& title) { request_.title = title; }
  const String& GetText() const { return request_.title; }
  void SetMessText(const String& message) { request_.message = message; }
  const String& GetMessText() const { return request_.message; }
  WinBits GetStyle() const { return request_.style; }
  BoxKind GetKind() const { return request_.kind; }

 protected:
  MessageDialog(BoxKind kind, Window* parent, WinBits style, const String& message);
  MessageDialog(BoxKind kind, Window* parent, const ResourceId& id);

 private:
  BoxRequest request_;
};

class ErrorDialog : public MessageDialog {
 public:
  ErrorDialog(Window* parent, WinBits style, const String& message) : MessageDialog(BoxKind::Error, parent, style, message) {}
  ErrorDialog(Window* parent, const ResourceId& id) : MessageDialog(BoxKind::Error, parent, id) {}
};

class WarningDialog : public MessageDialog {
 public:
  WarningDialog(Window* parent, WinBits style, const String& message) : MessageDialog(BoxKind::Warning, parent, style, message) {}
  WarningDialog(Window* parent, const ResourceId& id) : MessageDialog(BoxKind::Warning, parent, id) {}
};

class QuestionDialog : public MessageDialog {
 public:
  QuestionDialog(Window* parent, WinBits style, const String& message) : MessageDialog(BoxKind::Query, parent, style, message) {}
  QuestionDialog(Window* parent, const ResourceId& id) : MessageDialog(BoxKind::Query, parent, id) {}
};

class InfoDialog : public MessageDialog {
 public:
  explicit InfoDialog(Window* parent, const String& message) : MessageDialog(BoxKind::Info, parent, WB_OK | WB_DEF_OK, message) {}
  InfoDialog(Window* parent, const ResourceId& id) : MessageDialog(BoxKind::Info, parent, id) {}
};
