#pragma once
// Process-wide registry of named external records: a host shares its own storage
// under a name; the dialog binds by the same name and length. A length that differs
// from the shared one is an error, and so is a name nobody shared: the registry never
// makes storage of its own, so a record is always the host's bytes. Safe to call from
// any thread.

#include <cstddef>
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

 private:
  struct Entry {
    std::string name;
    std::span<std::byte> storage;
  };
  Entry* find(std::string_view name);

  Lock lock_;
  std::vector<Entry> entries_;
};

}  // namespace zortana::runtime
