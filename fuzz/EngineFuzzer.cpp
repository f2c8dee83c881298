// Fuzzes the module's entry with any record and any sequence of deliveries, user
// actions and refused operations, and checks what must always hold:
// - the dialog writes only POS_MODE, POS_X, POS_Y and the three answer fields, each only
//   with the value its rule gives, and never any other byte (SPARE_TEXT above all);
// - every refused operation is reported exactly once, in statement order;
// - a click always leaves ANSWER_TIMEOUT 0;
// - no delivery allocates;
// - AddressSanitizer and UndefinedBehaviorSanitizer find nothing (the record is exactly
//   575 heap bytes, so a touch beyond it is caught).
//
// Input: up to 575 bytes of record (a shorter input is padded from the blank record),
// then commands of three bytes [c][x][r]; r is the refusal mask of that delivery.
//   c % 8 = 0, 6  click on BT(x % 3 + 1), while the form is open
//           1, 7  timer tick, while the form is open and TIMER runs
//           2     timer tick whatever the state
//           3     the form opened anew
//           4     any delivery: control 0x7000000 + (x & 15), event by (c >> 3) & 3:
//                 opened, click, tick, or x read as a signed byte
//           5     the user sets the check box to x read as a signed byte
// Every input starts with an opening.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include "dialog/Control.h"
#include "dialog/FormRuntime.h"
#include "fuzz/AllocationCount.h"
#include "fuzz/FuzzForm.h"
#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "runtime/ProcedureRuntime.h"
#include "runtime/RecordRegistry.h"

namespace zortana::fuzz {
namespace {

using dialog::Control;
using record::Field;
using record::kRecordLength;

std::byte* g_record = nullptr;
FuzzForm* g_form = nullptr;

// What the dialog is expected to remember between deliveries: the countdown's seconds.
struct Expectation {
  std::int16_t remaining = 0;
};

enum class Route { None, Opened, Click1, Click2, Click3, Tick };

// Which procedure a delivery runs: the first row naming the control decides.
Route route_of(std::int32_t control_id, std::int32_t event_id) {
  struct Row {
    Control control;
    std::int32_t event;
    Route route;
  };
  static constexpr Row kRows[] = {
      {Control::Form, dialog::kEventOpened, Route::Opened},
      {Control::BT1, dialog::kEventClick, Route::Click1},
      {Control::BT2, dialog::kEventClick, Route::Click2},
      {Control::BT3, dialog::kEventClick, Route::Click3},
      {Control::TIMER, dialog::kEventTick, Route::Tick},
  };
  for (const Row& row : kRows) {
    if (dialog::control_id(row.control) == control_id) {
      return row.event == event_id ? row.route : Route::None;
    }
  }
  return Route::None;
}

// The record as the rules leave it after the delivery, from the record before it.
record::RecordBuffer expected_after(const record::RecordBuffer& before, Route route,
                                    Expectation& e) {
  record::RecordBuffer after = before;
  record::ExchangeRecord r(after.data());
  switch (route) {
    case Route::None:
      break;
    case Route::Opened: {
      if (r.integer(Field::POS_MODE) > 4) r.set_integer(Field::POS_MODE, 1);
      if (r.integer(Field::POS_MODE) == 4) {
        if (r.integer(Field::POS_X) < 1) r.set_integer(Field::POS_X, 200);
        if (r.integer(Field::POS_Y) < 1) r.set_integer(Field::POS_Y, 300);
      }
      const std::int16_t seconds = r.integer(Field::COUNTDOWN_SECONDS);
      e.remaining = seconds > 0 ? seconds : std::int16_t{0};
      break;
    }
    case Route::Click1:
    case Route::Click2:
    case Route::Click3: {
      if (!g_form->check_read()) violated("a click did not read the check box");
      const bool ticked = !g_form->check_read_refused() && g_form->check_state() != 0;
      r.set_integer(Field::ANSWER_BUTTON, std::int16_t(int(route) - int(Route::Click1) + 1));
      r.set_integer(Field::ANSWER_CHECK, ticked ? 1 : 0);
      r.set_unsigned_integer(Field::ANSWER_TIMEOUT, 0);
      break;
    }
    case Route::Tick: {
      e.remaining = static_cast<std::int16_t>(e.remaining - 1);
      if (e.remaining <= 0) {
        const int default_button = r.integer(Field::DEFAULT_BUTTON);
        const int magnitude = default_button < 0 ? -default_button : default_button;
        r.set_unsigned_integer(Field::ANSWER_TIMEOUT,
                               static_cast<std::uint16_t>(default_button == 0 ? 1 : magnitude));
      }
      break;
    }
  }
  return after;
}

void check_reports() {
  const auto& reports = runtime::ProcedureRuntime::instance().reports();
  if (reports.size() != g_form->refused()) {
    std::fprintf(stderr, "%zu refused, %zu reported\n", g_form->refused(), reports.size());
    violated("refused operations and failure reports differ");
  }
  for (std::size_t i = 1; i < reports.size(); ++i) {
    if (reports[i].statement <= reports[i - 1].statement) {
      violated("failure reports out of statement order or repeated");
    }
  }
  if (runtime::ProcedureRuntime::instance().guard_refusals() != 0) {
    violated("the procedure guard tripped");
  }
}

void deliver(Expectation& e, std::int32_t control_id, std::int32_t event_id, std::uint8_t mask) {
  record::RecordBuffer before;
  std::copy_n(g_record, kRecordLength, before.begin());
  const Route route = route_of(control_id, event_id);

  g_form->plan_refusals(mask);
  start_counting();
  g_form->deliver(control_id, event_id);
  if (stop_counting() != 0) violated("a delivery allocated");

  check_reports();
  runtime::ProcedureRuntime::instance().clear_reports();

  const record::RecordBuffer expected = expected_after(before, route, e);
  const auto mismatch =
      std::mismatch(expected.begin(), expected.end(), g_record, g_record + kRecordLength);
  if (mismatch.first != expected.end()) {
    std::fprintf(stderr, "byte %td holds %u, the rules give %u\n",
                 mismatch.first - expected.begin(), std::to_integer<unsigned>(*mismatch.second),
                 std::to_integer<unsigned>(*mismatch.first));
    violated("the record holds a byte that no rule writes");
  }
  const bool clicked = route == Route::Click1 || route == Route::Click2 || route == Route::Click3;
  if (clicked && record::ExchangeRecord(g_record).unsigned_integer(Field::ANSWER_TIMEOUT) != 0) {
    violated("a click left ANSWER_TIMEOUT nonzero");
  }
}

void open_anew(Expectation& e, std::uint8_t mask) {
  g_form->make_anew();
  deliver(e, dialog::control_id(Control::Form), dialog::kEventOpened, mask);
}

}  // namespace
}  // namespace zortana::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  using namespace zortana;
  fuzz::install_allocation_hooks();
  fuzz::g_record = new std::byte[record::kRecordLength];
  const auto status = runtime::RecordRegistry::instance().share(
      record::kRecordName, std::span<std::byte>(fuzz::g_record, record::kRecordLength));
  if (status != runtime::RecordStatus::Ok) fuzz::violated("the record could not be shared");
  fuzz::g_form = new fuzz::FuzzForm();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zortana;
  using fuzz::g_form;
  std::span<std::byte, record::kRecordLength> bytes(fuzz::g_record, record::kRecordLength);
  record::fill_blank(bytes);
  const std::size_t head = std::min(size, record::kRecordLength);
  std::copy_n(reinterpret_cast<const std::byte*>(data), head, bytes.begin());
  runtime::ProcedureRuntime::instance().clear_reports();

  fuzz::Expectation e;
  std::size_t at = head;
  const auto next = [&] { return at < size ? data[at++] : std::uint8_t{0}; };
  fuzz::open_anew(e, size > head ? next() : std::uint8_t{0});

  const std::int32_t tick_id = dialog::control_id(dialog::Control::TIMER);
  while (at < size) {
    const std::uint8_t c = next();
    const std::uint8_t x = next();
    const std::uint8_t mask = next();
    const auto signed_x = static_cast<std::int8_t>(x);
    switch (c % 8) {
      case 0:
      case 6:
        if (g_form->is_open()) {
          fuzz::deliver(e, dialog::control_id(dialog::Control::BT1) + x % 3, dialog::kEventClick,
                        mask);
        }
        break;
      case 1:
      case 7:
        if (g_form->is_open() && g_form->timer_running()) {
          fuzz::deliver(e, tick_id, dialog::kEventTick, mask);
        }
        break;
      case 2:
        fuzz::deliver(e, tick_id, dialog::kEventTick, mask);
        break;
      case 3:
        fuzz::open_anew(e, mask);
        break;
      case 4: {
        const std::int32_t events[] = {dialog::kEventOpened, dialog::kEventClick,
                                       dialog::kEventTick, signed_x};
        fuzz::deliver(e, dialog::kControlIdBase + (x & 15), events[(c >> 3) & 3], mask);
        break;
      }
      case 5:
        g_form->user_sets_check(signed_x);
        break;
    }
  }
  return 0;
}
