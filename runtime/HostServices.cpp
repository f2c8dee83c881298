// The services a host calls by name: sharing its exchange record with the dialog.

#include <cstring>
#include <span>

#include "runtime/RecordRegistry.h"
#include "zortana/mzor.h"

extern "C" int ZorrtShareRecord(const char* name, void* bytes, std::size_t length) {
  if (name == nullptr || *name == '\0' || bytes == nullptr || length == 0) return -1;
  const std::span<std::byte> storage{static_cast<std::byte*>(bytes), length};
  const auto status = zortana::runtime::RecordRegistry::instance().share(name, storage);
  return status == zortana::runtime::RecordStatus::Ok ? 0 : -2;
}

extern "C" void ZorrtWithdrawRecord(const char* name) {
  if (name != nullptr) zortana::runtime::RecordRegistry::instance().withdraw(name);
}
