#pragma once
// Process-wide registry of named external records: a host shares its own storage
// under a name; the dialog binds by the same name and length. A length that differs
// from the shared one is an error, and so is a name nobody shared: the registry never
// makes storage of its own, so a record is always the host's bytes. Safe to call from
// any thread. Sharing and withdrawing take the lock; a caller that keeps what it
// acquired checks the generation, read without the lock, to know it still holds.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Lock.h"

namespace zortana::runtime {

enum class RecordStatus { Ok, LengthMismatch, AlreadyShared, NotShared };

struct RecordBinding {
  std::byte* address = nullptr;
  RecordStatus status = RecordStatus::Ok;
  // The registry's generation the answer was given in: it holds while that stays.
  std::uint64_t generation = 0;
};

class RecordRegistry {
 public:
  static RecordRegistry& instance();

  // Makes the host's storage the record of that name. A name already bound to other
  // storage is refused, so two sides never see different bytes under one name.
  RecordStatus share(std::string_view name, std::span<std::byte> storage);
  // The shared storage of that name, when it has that length.
  RecordBinding acquire(std::string_view name, std::size_t length);
  // The length the name is shared with, if it is shared.
  std::optional<std::size_t> shared_length(std::string_view name);
  // Forgets a shared name (the storage stays the host's).
  void withdraw(std::string_view name);
  // Counts the changes made by share and withdraw; no lock, no allocation, so the
  // delivery path can ask it every time.
  std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

 private:
  struct Entry {
    std::string name;
    std::span<std::byte> storage;
  };
  Entry* find(std::string_view name);
  // Called with the lock held, after the change.
  void changed() { generation_.fetch_add(1, std::memory_order_release); }

  Lock lock_;
  std::vector<Entry> entries_;
  // 64 bits, so it never comes round to a value a caller still holds.
  std::atomic<std::uint64_t> generation_{0};
  static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
};

}  // namespace zortana::runtime
