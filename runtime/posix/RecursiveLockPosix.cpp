// The recursive lock off Windows: a std::recursive_mutex made in the lock's own storage.

#include <mutex>
#include <new>

#include "runtime/RecursiveLock.h"

namespace zortana::runtime {
namespace {

std::recursive_mutex& native(unsigned char* storage) {
  return *std::launder(reinterpret_cast<std::recursive_mutex*>(storage));
}

}  // namespace

RecursiveLock::RecursiveLock() {
  static_assert(sizeof(std::recursive_mutex) <= sizeof(native_));
  static_assert(alignof(std::recursive_mutex) <= alignof(std::max_align_t));
  new (native_) std::recursive_mutex;
}
RecursiveLock::~RecursiveLock() {
  native(native_).~recursive_mutex();
}
void RecursiveLock::lock() {
  native(native_).lock();
}
void RecursiveLock::unlock() {
  native(native_).unlock();
}

}  // namespace zortana::runtime
