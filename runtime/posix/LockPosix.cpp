// The lock off Windows: a std::mutex made in the lock's own storage.

#include <mutex>
#include <new>

#include "runtime/Lock.h"

namespace zortana::runtime {
namespace {

std::mutex& native(unsigned char* storage) {
  return *std::launder(reinterpret_cast<std::mutex*>(storage));
}

}  // namespace

Lock::Lock() {
  static_assert(sizeof(std::mutex) <= sizeof(native_));
  static_assert(alignof(std::mutex) <= alignof(std::max_align_t));
  new (native_) std::mutex;
}
Lock::~Lock() {
  native(native_).~mutex();
}
void Lock::lock() {
  native(native_).lock();
}
void Lock::unlock() {
  native(native_).unlock();
}

}  // namespace zortana::runtime
