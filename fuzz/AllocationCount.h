#pragma once
// Counts the heap allocations made on this thread while counting is on, through the
// sanitizer allocator's hooks, which see malloc and operator new alike.

#include <cstddef>

namespace zortana::fuzz {

// Installs the hooks and checks that they see an allocation.
void install_allocation_hooks();
void start_counting();
// Stops counting and returns how many allocations were made since start_counting().
std::size_t stop_counting();

}  // namespace zortana::fuzz
