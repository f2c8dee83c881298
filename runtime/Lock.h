#pragma once
// A mutual-exclusion lock for the runtime's process-wide state (the record registry,
// the module objects, the event script). The platform's own mutex lives inside it:
// the Windows tool chain has no std::mutex, so each adapter folder supplies it.

#include <cstddef>

namespace zortana::runtime {

class Lock {
 public:
  Lock();
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  void lock();
  void unlock();

 private:
  alignas(std::max_align_t) unsigned char native_[64];
};

// Holds a lock for the rest of its scope.
class Held {
 public:
  explicit Held(Lock& lock) : lock_(lock) { lock_.lock(); }
  ~Held() { lock_.unlock(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  Lock& lock_;
};

}  // namespace zortana::runtime
