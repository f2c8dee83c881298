#pragma once
// The blank record hosts start from: every text field spaces, every integer 0,
// CHECK_INITIAL "0".

#include <array>
#include <cstddef>
#include <span>

#include "record/RecordLayout.h"

namespace zortana::record {

using RecordBuffer = std::array<std::byte, kRecordLength>;

void fill_blank(std::span<std::byte, kRecordLength> bytes);
RecordBuffer blank_record();

}  // namespace zortana::record
