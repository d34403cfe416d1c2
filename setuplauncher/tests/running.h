// A dialog of the launcher's code running its own modal loop on a thread of its own, while the
// test drives it from outside as a user would: real pointer moves and presses, keys, messages.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "mfc/wnd.h"
#include "screen.h"
#include "wintest.h"

namespace tbtest {

template <class Dialog>
class Running {
 public:
  // `make` builds the dialog on its thread; `setUp` runs there once the window is up.
  explicit Running(std::function<Dialog*()> make) {
    CDialog::SetModalLoopHook(&RunCalls);
    thread_ = std::thread([this, make] {
      std::unique_ptr<Dialog> dialog(make());
      dialog_ = dialog.get();
      result_ = static_cast<int>(dialog->DoModal());
      dialog_ = nullptr;
      done_ = true;
    });
    wintest::WaitFor([this] { return (dialog_ && dialog_->m_hWnd && ::IsWindowVisible(dialog_->m_hWnd)) || done_; });
    if (!done_) {
      hwnd_ = dialog_->m_hWnd;
      ::SendMessageW(hwnd_, WM_NULL, 0, 0);  // answered once the initialisation is over
      // Above the windows of other tests on the same display, for the pointer and the screenshots.
      ::SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  ~Running() {
    if (!done_ && hwnd_) ::PostMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    wintest::WaitFor([this] { return done_.load(); }, 10000);
    if (thread_.joinable()) thread_.join();
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  HWND hwnd() const { return hwnd_; }
  Dialog* dialog() const { return dialog_; }
  HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }
  bool Closed(DWORD ms = 5000) { return wintest::WaitFor([this] { return done_.load(); }, ms); }
  int result() const { return result_; }
  // Runs `work` on the dialog's thread, from its modal loop, and waits for it: to the end,
  // since the call lives here.
  void OnItsThread(const std::function<void()>& work) {
    Call call{work};
    ::PostMessageW(hwnd_, kCallMessage, 0, reinterpret_cast<LPARAM>(&call));
    if (!wintest::WaitFor([&] { return call.done.load(); })) {
      ADD_FAILURE() << "the dialog's thread has not run the call in 30 s";
      while (!call.done) ::Sleep(10);
    }
  }
  // Paints the whole window again now, the children included.
  void Repaint() {
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
  }
  // Has the dialog's thread, once through with what it was sent or posted before, paint
  // whatever is invalid. Screenshots taken after it show the result. (From its modal loop
  // only, as OnItsThread.)
  void Settle() {
    OnItsThread([this] { ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); });
  }

  // A message whose function the modal loop runs before it hands the message out.
  static constexpr UINT kCallMessage = WM_APP + 77;
  struct Call {
    std::function<void()> work;
    std::atomic<bool> done{false};
  };
  static void RunCalls(CDialog*, const MSG& msg) {
    if (msg.message != kCallMessage) return;
    auto* call = reinterpret_cast<Call*>(msg.lParam);
    call->work();
    call->done = true;
  }

 private:
  std::thread thread_;
  std::atomic<bool> done_{false};
  Dialog* dialog_ = nullptr;
  HWND hwnd_ = nullptr;
  int result_ = -2;
};

}  // namespace tbtest
