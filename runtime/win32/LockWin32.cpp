// The lock on Windows: a slim reader/writer lock, taken exclusively, made in the
// lock's own storage (the tool chain's C++ library has no std::mutex).

#include <windows.h>

#include <new>

#include "runtime/Lock.h"

namespace zortana::runtime {
namespace {

SRWLOCK* native(unsigned char* storage) {
  return std::launder(reinterpret_cast<SRWLOCK*>(storage));
}

}  // namespace

Lock::Lock() {
  static_assert(sizeof(SRWLOCK) <= sizeof(native_));
  InitializeSRWLock(new (native_) SRWLOCK);
}
Lock::~Lock() = default;  // a slim lock holds no resources
void Lock::lock() {
  AcquireSRWLockExclusive(native(native_));
}
void Lock::unlock() {
  ReleaseSRWLockExclusive(native(native_));
}

}  // namespace zortana::runtime
