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

  // Storage asked for by name is created once, zero-filled, and found again.
  const RecordBinding made = registry.acquire("T_MADE", 4);
  ASSERT_NE(made.address, nullptr);
  EXPECT_EQ(made.address[3], std::byte{0});
  EXPECT_EQ(registry.acquire("T_MADE", 4).address, made.address);
  registry.withdraw("T_HOST");
  registry.withdraw("T_MADE");
  EXPECT_NE(registry.acquire("T_HOST", 9).address, host.data());
  registry.withdraw("T_HOST");
}

}  // namespace
}  // namespace zortana::runtime
