// The folder chooser: a modal dialog with a path field, the list of the folders in the
// folder it names (".." first, to go up), OK and Cancel. Clicking a folder in the list (or
// Up and Down there) puts it into the field, clicking it again (or Space) opens it; typing
// a folder's path into the field lists its folders. OK (Return) ends with the field's
// folder, Cancel (Escape, the close box) leaves the path as it was.
#pragma once

#include <memory>

#include <vcl/dialog.hxx>

class PathDialog : public ModalDialog {
 public:
  // Without WB_DIALOGLOOK the chooser shows in the style's field colour. With `existingOnly`, OK takes only a folder that exists (a path that names none is
  // refused with a line saying so); without, any path (a folder to be made later).
  explicit PathDialog(Window* parent, WinBits style = WB_DIALOGLOOK, bool existingOnly = false);
  ~PathDialog() override;

  // Where the chooser starts; the path is kept as given (a system path). Without one it
  // starts in the current folder.
  void SetPath(const String& path);
  // The chosen folder after OK, as an absolute system path without a trailing separator
  // (the root keeps its own); before, or after Cancel, what SetPath gave.
  const String& GetPath() const { return path_; }
  bool IsExistingOnly() const { return existingOnly_; }

  // The folders the list shows now, ".." first when there is a parent folder.
  std::vector<String> GetEntries() const;
  // Opens `name` (an entry of the list, ".." included): the field shows it, and the list
  // its folders.
  void OpenEntry(const String& name);

  short Execute() override;

 private:
  struct Parts;
  friend struct Parts;
  void Refresh();
  bool Accept();

  std::unique_ptr<Parts> parts_;
  String path_;
  bool existingOnly_;
};
