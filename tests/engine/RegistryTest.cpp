#include <gtest/gtest.h>

#include <array>

#include "runtime/RecordRegistry.h"

namespace zortana::runtime {
namespace {

TEST(RecordRegistry, SharesByNameAndLengthAndNeverOverlaps) {
  RecordRegistry& registry = RecordRegistry::instance();
  std::array<std::byte, 8> host{};
  ASSERT_EQ(registry.share("T_HOST", host), RecordStatus::Ok);
  EXPECT_EQ(registry.share("T_HOST", host), RecordStatus::Ok);  // the same storage again
  std::array<std::byte, 8> other{};
  EXPECT_EQ(registry.share("T_HOST", other), RecordStatus::AlreadyShared);

  const RecordBinding same = registry.acquire("T_HOST", 8);
  EXPECT_EQ(same.status, RecordStatus::Ok);
  EXPECT_EQ(same.address, host.data());
  EXPECT_EQ(registry.acquire("T_HOST", 9).status, RecordStatus::LengthMismatch);
  EXPECT_EQ(registry.acquire("T_HOST", 9).address, nullptr);

  // A name nobody shared is never bound, and asking for it makes nothing that would
  // hold the name against the host's own storage later.
  EXPECT_EQ(registry.acquire("T_MADE", 4).status, RecordStatus::NotShared);
  EXPECT_EQ(registry.acquire("T_MADE", 4).address, nullptr);
  EXPECT_EQ(registry.shared_length("T_MADE"), std::nullopt);
  std::array<std::byte, 4> late{};
  EXPECT_EQ(registry.share("T_MADE", late), RecordStatus::Ok);
  EXPECT_EQ(registry.acquire("T_MADE", 4).address, late.data());
  EXPECT_EQ(registry.shared_length("T_HOST"), 8u);
  registry.withdraw("T_HOST");
  registry.withdraw("T_MADE");
  EXPECT_EQ(registry.acquire("T_HOST", 8).status, RecordStatus::NotShared);
  EXPECT_EQ(registry.shared_length("T_HOST"), std::nullopt);
}

}  // namespace
}  // namespace zortana::runtime
