/*
 * Counts heap allocations through sanitizer hooks that see every thread, while the switch and the
 * counter are per thread, so a count covers only the thread that started it.
 */
#include "fuzz/AllocationCount.h"

#include <sanitizer/allocator_interface.h>

#include <cstdlib>
#include <new>

#include "fuzz/FuzzForm.h"

namespace zortana::fuzz {
namespace {

thread_local bool counting = false;
thread_local std::size_t allocations = 0;

void on_malloc(const volatile void* /*pointer*/, std::size_t /*size*/) {
  if (counting) ++allocations;
}
void on_free(const volatile void* /*pointer*/) {}

}  // namespace

void install_allocation_hooks() {
  if (__sanitizer_install_malloc_and_free_hooks(&on_malloc, &on_free) == 0) {
    violated("the sanitizer allocator refused the allocation hooks");
  }
  // Through volatile pointers, so the compiler cannot drop the pair of calls.
  void* (*volatile allocate)(std::size_t) = &std::malloc;
  void* (*volatile allocate_object)(std::size_t) = &::operator new;
  start_counting();
  void* raw = allocate(8);
  void* object = allocate_object(8);
  const std::size_t seen = stop_counting();
  ::operator delete(object);
  std::free(raw);
  // One malloc and one operator new must give exactly 2; a lower count would make later
  // zero-allocation checks pass without proof.
  if (seen != 2) violated("the allocation hooks do not see every allocation");
}

void start_counting() {
  // Starting again discards an earlier count.
  allocations = 0;
  counting = true;
}

std::size_t stop_counting() {
  counting = false;
  return allocations;
}

}  // namespace zortana::fuzz
