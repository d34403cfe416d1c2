#include <vcl/pathdialog.hxx>

struct PathDialog::Parts {};

PathDialog::PathDialog(Window* parent, WinBits style, bool existingOnly)
    : ModalDialog(parent, style | WB_MOVEABLE | WB_CLOSEABLE), existingOnly_(existingOnly) {}
PathDialog::~PathDialog() = default;
void PathDialog::SetPath(const String& path) { path_ = path; }
std::vector<String> PathDialog::GetEntries() const { return {}; }
void PathDialog::OpenEntry(const String&) {}
void PathDialog::Refresh() {}
bool PathDialog::Accept() { return true; }
short PathDialog::Execute() { return ModalDialog::Execute(); }
