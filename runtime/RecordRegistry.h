#pragma once
// Process-wide registry of named external records: a host shares its own storage
// under a name, or asks for storage of a name and length; the dialog binds by the
// same name and length. A length that differs from the registered one is an error.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zortana::runtime {

enum class RecordStatus { Ok, LengthMismatch, AlreadyShared };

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
  // The storage of that name, created zero-filled on first request.
  RecordBinding acquire(std::string_view name, std::size_t length);
  // Forgets a shared name (the storage stays the host's).
  void withdraw(std::string_view name);

 private:
  struct Entry {
    std::string name;
    std::span<std::byte> storage;
    std::unique_ptr<std::byte[]> owned;
  };
  Entry* find(std::string_view name);
  std::vector<Entry> entries_;
};

}  // namespace zortana::runtime
