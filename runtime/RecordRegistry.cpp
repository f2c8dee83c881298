/*
 * Keeps a list of names with spans over the hosts' storage, searched from the front under one
 * lock. share and withdraw raise the generation only when they change the list, and acquire hands
 * it out together with the address.
 */
#include "runtime/RecordRegistry.h"

#include <algorithm>

namespace zortana::runtime {

RecordRegistry& RecordRegistry::instance() {
  static RecordRegistry registry;
  return registry;
}

// The caller must hold lock_, and the pointer is good only until entries_ changes.
RecordRegistry::Entry* RecordRegistry::find(std::string_view name) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [name](const Entry& e) { return e.name == name; });
  return it == entries_.end() ? nullptr : &*it;
}

RecordStatus RecordRegistry::share(std::string_view name, std::span<std::byte> storage) {
  const Held held(lock_);
  if (Entry* e = find(name)) {
    if (e->storage.data() == storage.data() && e->storage.size() == storage.size()) {
      return RecordStatus::Ok;
    }
    return RecordStatus::AlreadyShared;
  }
  entries_.push_back(Entry{std::string(name), storage});
  changed();
  return RecordStatus::Ok;
}

RecordBinding RecordRegistry::acquire(std::string_view name, std::size_t length) {
  const Held held(lock_);
  // Relaxed order is enough: the counter changes only under lock_, held here, so it matches the
  // entries read below.
  const std::uint64_t now = generation_.load(std::memory_order_relaxed);
  const Entry* e = find(name);
  if (e == nullptr) return {nullptr, RecordStatus::NotShared, now};
  if (e->storage.size() != length) return {nullptr, RecordStatus::LengthMismatch, now};
  return {e->storage.data(), RecordStatus::Ok, now};
}

std::optional<std::size_t> RecordRegistry::shared_length(std::string_view name) {
  const Held held(lock_);
  const Entry* e = find(name);
  if (e == nullptr) return std::nullopt;
  return e->storage.size();
}

void RecordRegistry::withdraw(std::string_view name) {
  const Held held(lock_);
  // Withdrawing an unknown name leaves the generation alone, so bindings to other records need no
  // new lookup.
  if (std::erase_if(entries_, [name](const Entry& e) { return e.name == name; }) != 0) changed();
}

}  // namespace zortana::runtime
