#include "runtime/RecordRegistry.h"

#include <algorithm>

namespace zortana::runtime {

RecordRegistry& RecordRegistry::instance() {
  static RecordRegistry registry;
  return registry;
}

RecordRegistry::Entry* RecordRegistry::find(std::string_view name) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [name](const Entry& e) { return e.name == name; });
  return it == entries_.end() ? nullptr : &*it;
}

RecordStatus RecordRegistry::share(std::string_view name, std::span<std::byte> storage) {
  if (Entry* e = find(name)) {
    if (e->storage.data() == storage.data() && e->storage.size() == storage.size()) {
      return RecordStatus::Ok;
    }
    return RecordStatus::AlreadyShared;
  }
  entries_.push_back(Entry{std::string(name), storage, nullptr});
  return RecordStatus::Ok;
}

RecordBinding RecordRegistry::acquire(std::string_view name, std::size_t length) {
  if (Entry* e = find(name)) {
    if (e->storage.size() != length) return {nullptr, RecordStatus::LengthMismatch};
    return {e->storage.data(), RecordStatus::Ok};
  }
  auto owned = std::make_unique<std::byte[]>(length);
  std::span<std::byte> storage{owned.get(), length};
  entries_.push_back(Entry{std::string(name), storage, std::move(owned)});
  return {storage.data(), RecordStatus::Ok};
}

void RecordRegistry::withdraw(std::string_view name) {
  std::erase_if(entries_, [name](const Entry& e) { return e.name == name; });
}

}  // namespace zortana::runtime
