// Resource files: the texts, message boxes, dialogs, controls and pictures of a program, one file per program
// part and language, named part + "645" + the language's two-digit number (lower case),
// for instance "dkt64501.res" (English) and "dkt64586.res" (Chinese). They are compiled by
// platform/office/tools/rescompile from one source file per part; rescompile's header
// documents both formats.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tools/lang.hxx>
#include <tools/string.hxx>

// The two-digit numbers of resource file names, and back. 0 / LANGUAGE_UNKNOWN when unknown.
sal_uInt16 LanguageToResourceNumber(LanguageType language);
LanguageType ResourceNumberToLanguage(sal_uInt16 number);

struct ResBox {
  ByteString kind;     // "error", "warning", "query" or "info"
  ByteString buttons;  // "ok", "okcancel", "yesno", "yesnocancel", "retrycancel"
  ByteString defaultButton;
  String title;
  String message;
};

// A control: in a dialog, or stand-alone (loaded into any parent window). Position and size
// are application-font units of the parent.
struct ResControl {
  sal_uInt16 id;
  ByteString type;  // "fixedtext", "fixedimage", "fixedbitmap", "fixedline", "edit", "checkbox",
                    // "pushbutton", "okbutton", "cancelbutton", "progressbar", "multilineedit"
  long x, y, width, height;
  String text;
  std::string picture;  // the bytes of a picture file (BMP, XPM or GIF); empty for none
};

struct ResDialog {
  long width, height;
  String title;
  std::vector<ResControl> controls;
  std::map<sal_uInt16, String> strings;      // its own strings, by local id
  std::map<sal_uInt16, std::string> images;  // its own pictures, by local id
};

// Called on every string read, so a program can replace placeholders in its texts.
typedef void (*StringHook)(String& text);

class ResMgr {
 public:
  // The file for `language` (LANGUAGE_SYSTEM: the system's UI language; LANGUAGE_UNKNOWN:
  // the system's, else any); null when there is none or it is unreadable.
  static ResMgr* CreateResMgr(const char* prefixName, LanguageType language = LANGUAGE_SYSTEM);
  // Like CreateResMgr, falling back to the system's UI language, then English, then any
  // language; `language` tells which one was found.
  static ResMgr* SearchCreateResMgr(const char* prefixName, LanguageType& language);

  // Where resource files are looked for: the folder "resource" beside the program unless
  // set here (folders separated by ';').
  static void SetSearchPath(const String& folders);
  static void SetStringHook(StringHook hook);
  static StringHook GetStringHook();
  // The manager of ResIds made without one.
  static void SetDefault(ResMgr* manager);
  static ResMgr* GetDefault();

  // Reads compiled resources from memory; null, with the reason in `error`, when they are
  // broken. Load uses it for files; tests and the fuzzer call it directly.
  static ResMgr* Parse(std::string_view bytes, const std::string& name, LanguageType language, String* error);

  ~ResMgr();
  const String& GetFileName() const { return fileName_; }
  LanguageType GetLanguage() const { return language_; }

  bool HasString(sal_uInt16 id) const { return strings_.count(id) != 0; }
  // Texts come through the read hook; a missing string reads as empty.
  String ReadString(sal_uInt16 id) const;
  std::optional<ResBox> GetBox(sal_uInt16 id) const;
  std::optional<ResDialog> GetDialog(sal_uInt16 id) const;
  // A stand-alone control of the given type (ids of different kinds do not meet).
  std::optional<ResControl> GetControl(sal_uInt16 id, const ByteString& type) const;
  // The bytes of a picture file.
  std::optional<std::string> GetImage(sal_uInt16 id) const;

  // While a dialog is being built from its resource, its own strings and images come
  // before the file's for ResourceId::toString and the images made from a ResourceId of
  // this manager. Scopes nest, per thread; Close takes the given one away wherever it is.
  static void OpenLocalScope(const ResMgr* manager, sal_uInt16 dialogId);
  static void CloseLocalScope(const ResMgr* manager, sal_uInt16 dialogId);
  // The innermost open dialog of `manager` that has a string or an image of that local id.
  static std::optional<String> GetLocalString(const ResMgr* manager, sal_uInt16 id);
  static std::optional<std::string> GetLocalImage(const ResMgr* manager, sal_uInt16 id);

 private:
  ResMgr() = default;
  static ResMgr* Open(const char* prefix, sal_uInt16 number, LanguageType language);
  static ResMgr* Load(const std::filesystem::path& path, LanguageType language, String* error);
  static void Hook(String& text);

  String fileName_;
  LanguageType language_ = LANGUAGE_UNKNOWN;
  std::map<sal_uInt16, String> strings_;
  std::map<sal_uInt16, ResBox> boxes_;
  std::map<sal_uInt16, ResDialog> dialogs_;
  std::map<std::pair<std::string, sal_uInt16>, ResControl> controls_;  // (type, id)
  std::map<sal_uInt16, std::string> images_;
};

class ResourceId {
 public:
  explicit ResourceId(sal_uInt16 id, ResMgr* manager = nullptr) : id_(id), manager_(manager) {}
  sal_uInt16 GetId() const { return id_; }
  ResMgr* GetResMgr() const { return manager_ ? manager_ : ResMgr::GetDefault(); }
  // The string: the open dialog's own one first (see ResMgr::OpenLocalScope).
  String toString() const;

 private:
  sal_uInt16 id_;
  ResMgr* manager_;
};
