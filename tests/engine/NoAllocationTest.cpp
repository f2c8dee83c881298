// The dispatcher and the procedures allocate nothing: every global operator new is
// counted while deliveries run against a form runtime stand-in that allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "runtime/ProcedureRuntime.h"
#include "runtime/RecordRegistry.h"
#include "tests/engine/StubForm.h"

// The replacements below pair malloc with free; optimisers that inline them would
// otherwise see a new matched with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace zortana::testing {
namespace {

using dialog::Control;
using record::Field;

TEST(NoAllocation, OpeningClickAndTick) {
  static record::RecordBuffer bytes = record::blank_record();
  runtime::RecordRegistry::instance().share(record::kRecordName, bytes);
  record::ExchangeRecord rec(bytes.data());
  rec.set_integer(Field::BUTTON_SET, 3);
  rec.set_integer(Field::COUNTDOWN_SECONDS, 5);
  rec.set_integer(Field::SOUND_ON, 1);
  rec.set_integer(Field::POS_MODE, 4);
  StubForm stub;
  stub.open();  // warm-up: binds the record and builds the runtime once

  struct Run {
    const char* what;
    bool refuse;
    std::int32_t control, event;
  };
  const Run runs[] = {
      {"opening", false, dialog::control_id(Control::Form), dialog::kEventOpened},
      {"tick", false, dialog::control_id(Control::TIMER), dialog::kEventTick},
      {"click", false, dialog::control_id(Control::BT2), dialog::kEventClick},
      {"refused opening", true, dialog::control_id(Control::Form), dialog::kEventOpened},
      {"refused tick", true, dialog::control_id(Control::TIMER), dialog::kEventTick},
  };
  for (const auto& run : runs) {
    stub.refuse_all = run.refuse;
    stub.count = 0;
    g_allocations = 0;
    g_counting = true;
    stub.deliver(run.control, run.event);
    g_counting = false;
    EXPECT_GT(stub.count, 0u) << run.what;
    EXPECT_EQ(g_allocations, 0u) << run.what;
  }
  EXPECT_FALSE(runtime::ProcedureRuntime::instance().reports().empty());
}

}  // namespace
}  // namespace zortana::testing
