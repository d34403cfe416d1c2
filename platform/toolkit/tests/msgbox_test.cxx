// Message boxes as the launcher and the installer use them: which buttons a style offers,
// what Enter chooses, and what a front end is shown and may answer.
#include <vcl/msgbox.hxx>
#include <vcl/svapp.hxx>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

namespace {

String A(const char* ascii) { return String::CreateFromAscii(ascii); }

TEST(MessageBoxes, ButtonsAndDefaultOfEachStyle) {
  struct Case {
    WinBits style;
    std::vector<short> buttons;
    short enter;
  } cases[] = {
      {WB_OK, {RET_OK}, RET_OK},
      {WB_OK_CANCEL | WB_DEF_OK, {RET_OK, RET_CANCEL}, RET_OK},
      {WB_OK_CANCEL | WB_DEF_CANCEL, {RET_OK, RET_CANCEL}, RET_CANCEL},
      {WB_YES_NO_CANCEL | WB_DEF_YES, {RET_YES, RET_NO, RET_CANCEL}, RET_YES},
      {WB_YES_NO | WB_DEF_NO, {RET_YES, RET_NO}, RET_NO},
      {WB_RETRY_CANCEL | WB_DEF_RETRY, {RET_RETRY, RET_CANCEL}, RET_RETRY},
      // A default mark for a button the box lacks falls back to its first button.
      {WB_YES_NO | WB_DEF_OK, {RET_YES, RET_NO}, RET_YES},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxButtons(c.style), c.buttons) << c.style;
    EXPECT_EQ(BoxDefaultButton(c.style), c.enter) << c.style;
  }
}

TEST(MessageBoxes, FrontEndSeesTheBoxAndOnlyItsButtonsCount) {
  ScriptedBoxResponder script{RET_NO, RET_RETRY};
  BoxResponder* previous = SetBoxResponder(&script);
  Application::SetDisplayName(A("Suite"));

  QuestionDialog query(nullptr, WB_YES_NO_CANCEL | WB_DEF_YES, A("Save?"));
  EXPECT_EQ(query.Execute(), RET_NO);
  // Retry is not a button of an OK box: the box answers with its default.
  ErrorDialog error(nullptr, WB_OK, A("Broken"));
  EXPECT_EQ(error.Execute(), RET_OK);
  // The script is used up: Enter.
  MessageDialog plain(nullptr, WB_OK_CANCEL | WB_DEF_CANCEL, A("Title"), A("Text"));
  EXPECT_EQ(plain.Execute(), RET_CANCEL);

  auto shown = script.Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].kind, BoxKind::Query);
  EXPECT_EQ(shown[0].title, A("Suite"));  // untitled boxes carry the application's name
  EXPECT_EQ(shown[0].message, A("Save?"));
  EXPECT_EQ(shown[2].title, A("Title"));

  EXPECT_EQ(SetBoxResponder(previous), &script);
  Application::SetDisplayName(String());
}

TEST(MessageBoxes, BoxFromResourcesAndWithoutThem) {
  String error;
  std::unique_ptr<ResMgr> resources(ResMgr::Parse(
      "suite-resources 1\nbox 7 warning retrycancel retry\ntitle Disk\nmessage Insert the disk\n", "t.res",
      LANGUAGE_ENGLISH_US, &error));
  ASSERT_TRUE(resources) << error;
  ScriptedBoxResponder script;
  BoxResponder* previous = SetBoxResponder(&script);

  MessageDialog fromFile(nullptr, ResourceId(7, resources.get()));
  EXPECT_EQ(fromFile.GetKind(), BoxKind::Warning);
  EXPECT_EQ(fromFile.GetStyle(), WB_RETRY_CANCEL | WB_DEF_RETRY);
  EXPECT_EQ(fromFile.GetMessText(), A("Insert the disk"));
  EXPECT_EQ(fromFile.Execute(), RET_RETRY);

  QuestionDialog missing(nullptr, ResourceId(8, resources.get()));
  EXPECT_EQ(missing.GetStyle(), WB_OK | WB_DEF_OK);
  EXPECT_EQ(missing.Execute(), RET_OK);
  SetBoxResponder(previous);
}

TEST(MessageBoxes, TerminalFrontEndWithoutAPersonTakesEnter) {
  // ctest gives no terminal on standard input; a person running the test by hand would be asked.
  if (isatty(0)) GTEST_SKIP() << "standard input is a terminal";
  testing::internal::CaptureStderr();
  QuestionDialog box(nullptr, WB_YES_NO | WB_DEF_NO, A("Overwrite?"));
  short answer = box.Execute();
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, RET_NO);
  EXPECT_NE(shown.find("[Query]"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Overwrite?"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Yes [No]"), std::string::npos) << shown;
}

}  // namespace
