#pragma once
// A lock the thread that holds it may take again: for state a callback may reach again
// while it runs (the host's message handler calling back into the library). The
// platform's own mutex lives inside it, as in Lock.

#include <cstddef>

namespace zortana::runtime {

class RecursiveLock {
 public:
  RecursiveLock();
  ~RecursiveLock();
  RecursiveLock(const RecursiveLock&) = delete;
  RecursiveLock& operator=(const RecursiveLock&) = delete;

  void lock();
  void unlock();

  // Holds the lock for the rest of its scope.
  class Held {
   public:
    explicit Held(RecursiveLock& lock) : lock_(lock) { lock_.lock(); }
    ~Held() { lock_.unlock(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    RecursiveLock& lock_;
  };

 private:
  alignas(std::max_align_t) unsigned char native_[64];
};

}  // namespace zortana::runtime
