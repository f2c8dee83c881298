// The engine's cost: one full opening and one countdown tick through the module's
// entry, against a form runtime that does nothing (the dispatcher and procedures
// alone) and against the real form runtime with its dialog model and operation log.

#include <benchmark/benchmark.h>

#include "bench/NullForm.h"
#include "dialog/FormRuntime.h"
#include "events/Entry.h"
#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "runtime/ProcedureRuntime.h"
#include "runtime/RecordRegistry.h"

namespace zortana::bench {
namespace {

using dialog::Control;
using record::Field;

// A record of the typical road: three buttons, default 2, an icon, a countdown, a
// check box, texts in every line.
record::RecordBuffer& typical_record(std::int16_t countdown) {
  static record::RecordBuffer bytes = [] {
    record::RecordBuffer b = record::blank_record();
    runtime::RecordRegistry::instance().share(record::kRecordName, b);
    return b;
  }();
  bytes = record::blank_record();
  record::ExchangeRecord r(bytes.data());
  r.set_integer(Field::BUTTON_SET, 3);
  r.set_integer(Field::DEFAULT_BUTTON, 2);
  r.set_integer(Field::ICON_INDEX, 5);
  r.set_integer(Field::COUNTDOWN_SECONDS, countdown);
  r.set_integer(Field::SOUND_ON, 1);
  for (Field f : {Field::TITLE, Field::LINE_1, Field::LINE_2, Field::LINE_3, Field::LINE_4,
                  Field::CHECK_CAPTION, Field::TIP_BT1, Field::TIP_CHECK}) {
    const auto& l = record::layout(f);
    for (std::size_t i = 0; i < l.length / 2; ++i) bytes[l.offset + i] = std::byte{'x'};
  }
  return bytes;
}

constexpr std::int32_t kOpened = dialog::kEventOpened;
constexpr std::int32_t kTick = dialog::kEventTick;
const std::int32_t kForm = dialog::control_id(Control::Form);
const std::int32_t kTimer = dialog::control_id(Control::TIMER);
// Ticks per opening in the tick benchmarks; the count never reaches the timeout.
constexpr std::int16_t kTicksPerOpening = 30000;

void OpeningThroughEntry(benchmark::State& state) {
  typical_record(30);
  NullForm form;
  for (auto _ : state) benchmark::DoNotOptimize(form.deliver(kForm, kOpened));
}
BENCHMARK(OpeningThroughEntry);

void TickThroughEntry(benchmark::State& state) {
  typical_record(kTicksPerOpening + 1);
  NullForm form;
  form.deliver(kForm, kOpened);
  std::int32_t ticks = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(form.deliver(kTimer, kTick));
    if (++ticks == kTicksPerOpening) {
      state.PauseTiming();
      form.deliver(kForm, kOpened);
      ticks = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(TickThroughEntry);

void OpeningThroughFormRuntime(benchmark::State& state) {
  typical_record(30);
  dialog::FormRuntime form(&events::entry);
  for (auto _ : state) {
    benchmark::DoNotOptimize(form.do_modal());
    form.clear_log();
  }
  runtime::ProcedureRuntime::instance().clear_reports();
}
BENCHMARK(OpeningThroughFormRuntime);

void TickThroughFormRuntime(benchmark::State& state) {
  typical_record(kTicksPerOpening + 1);
  dialog::FormRuntime form(&events::entry);
  form.do_modal();
  std::int32_t ticks = 0;
  for (auto _ : state) {
    form.deliver(kTimer, kTick);
    if (++ticks == kTicksPerOpening) {
      state.PauseTiming();
      form.clear_log();
      form.do_modal();
      ticks = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(TickThroughFormRuntime);

}  // namespace
}  // namespace zortana::bench

BENCHMARK_MAIN();
