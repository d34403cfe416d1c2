// The answers of a scripted front end in tests (message boxes, the setup wizard): taken in
// order, with every request they answered recorded. A front end may be asked from any thread.
#pragma once

#include <deque>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace tools {

template <typename Request, typename Answer>
class AnswerScript {
 public:
  AnswerScript(std::initializer_list<Answer> answers) : answers_(answers) {}

  // Records `request` and takes the next answer; `whenEmpty` once the script has run out.
  Answer Next(Request request, Answer whenEmpty) {
    std::lock_guard lock(mutex_);
    shown_.push_back(std::move(request));
    if (answers_.empty()) return whenEmpty;
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  void Push(Answer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
  }

  std::vector<Request> Shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  mutable std::mutex mutex_;
  std::deque<Answer> answers_;
  std::vector<Request> shown_;
};

}  // namespace tools
