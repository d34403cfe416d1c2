// The application the engine's wizard and worker thread talk back to: they post it the
// numbered user events of the run, and the wizard reads its environment.
#pragma once

class SiEnvironment;

class SiEventTarget {
 public:
  virtual ~SiEventTarget() = default;
  // Queues the event; callable from any thread.
  virtual void PostUserEvent(unsigned long event) = 0;
  virtual SiEnvironment* GetEnvironment() = 0;
};
