// The services a host calls by name: sharing its exchange record with the dialog.

#include <span>
#include <string_view>

#include "runtime/RecordRegistry.h"
#include "zortana/mzor.h"

extern "C" int ZorrtShareRecord(const char* name, void* bytes, std::size_t length) {
  if (name == nullptr || *name == '\0' || bytes == nullptr || length == 0) return -1;
  // The dialog's own record has one length only; storage of another could never be
  // bound and would hold the name against the right one.
  if (std::string_view(name) == mzor::kRecordName && length != mzor::kRecordLength) return -3;
  const std::span<std::byte> storage{static_cast<std::byte*>(bytes), length};
  const auto status = zortana::runtime::RecordRegistry::instance().share(name, storage);
  return status == zortana::runtime::RecordStatus::Ok ? 0 : -2;
}

extern "C" void ZorrtWithdrawRecord(const char* name) {
  if (name != nullptr) zortana::runtime::RecordRegistry::instance().withdraw(name);
}
