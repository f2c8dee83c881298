// The recursive lock on Windows: a critical section, which its owner may enter again,
// made in the lock's own storage (the tool chain's C++ library has no std::mutex).

#include <windows.h>

#include <new>

#include "runtime/RecursiveLock.h"

namespace zortana::runtime {
namespace {

CRITICAL_SECTION* native(unsigned char* storage) {
  return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage));
}

}  // namespace

RecursiveLock::RecursiveLock() {
  static_assert(sizeof(CRITICAL_SECTION) <= sizeof(native_));
  InitializeCriticalSection(new (native_) CRITICAL_SECTION);
}
RecursiveLock::~RecursiveLock() {
  DeleteCriticalSection(native(native_));
}
void RecursiveLock::lock() {
  EnterCriticalSection(native(native_));
}
void RecursiveLock::unlock() {
  LeaveCriticalSection(native(native_));
}

}  // namespace zortana::runtime
