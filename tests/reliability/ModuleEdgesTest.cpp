// The module M-ZOR.so at its edges: the record shared wrongly or not at all, the record
// registry and the module's objects used from four threads at once, one modal run per
// process, the limit on a host's event script, and the host's message handler.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/FormSession.h"
#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "runtime/RecordRegistry.h"
#include "tests/support/StderrOf.h"
#include "zortana/mzor.h"

namespace {

using zortana::record::ExchangeRecord;
using zortana::record::Field;
using zortana::runtime::RecordRegistry;

constexpr int kThreads = 4;

using zortana::testing::stderr_of;

std::size_t lines_in(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

// The module, loaded afresh for each test (and again by reload), so that its first
// delivery binds the record anew.
class ModuleEdges : public ::testing::Test {
 protected:
  void SetUp() override { load(); }
  void TearDown() override {
    ZorrtUseEventScript("");
    ZorrtWithdrawRecord(mzor::kRecordName);
    unload();
  }
  void load() {
    module = dlopen(MZOR_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    by_name = reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
        dlsym(module, "CfDllGetClassObjectByName"));
    can_unload = reinterpret_cast<mzor::DllCanUnloadNowFn>(dlsym(module, "DllCanUnloadNow"));
    ASSERT_NE(by_name, nullptr);
    ASSERT_NE(can_unload, nullptr);
  }
  void unload() {
    if (module != nullptr) dlclose(module);
    module = nullptr;
  }
  void reload() {
    unload();
    load();
  }

  mzor::MethodSet* make_form() const { return mzor::create_form(by_name); }
  // One modal run through a new form object: kTrue, kFalse, or 7 when it failed.
  mzor::VariantBool do_modal() const {
    mzor::MethodSet* form = make_form();
    if (form == nullptr) return 7;
    mzor::VariantBool answered = 7;
    if (form->DoModal(&answered) != mzor::kOk) answered = 7;
    form->Release();
    return answered;
  }

  void* module = nullptr;
  mzor::CfDllGetClassObjectByNameFn by_name = nullptr;
  mzor::DllCanUnloadNowFn can_unload = nullptr;
  zortana::record::RecordBuffer record = zortana::record::blank_record();
};

TEST_F(ModuleEdges, ShareRecordRefusesTheDialogsRecordOfAnyOtherLength) {
  std::array<std::byte, 600> bytes{};
  std::array<std::byte, 600> other{};
  struct Case {
    const char* name;
    void* storage;
    std::size_t length;
    int status;
  };
  const Case cases[] = {
      {"WK_ZORTANA", bytes.data(), 575, 0},  {"WK_ZORTANA", bytes.data(), 574, -3},
      {"WK_ZORTANA", bytes.data(), 576, -3}, {"WK_ZORTANA", bytes.data(), 1, -3},
      {"WK_ZORTANA", bytes.data(), 0, -1},   {"WK_ZORTANA", nullptr, 575, -1},
      {"", bytes.data(), 575, -1},           {nullptr, bytes.data(), 575, -1},
      {"WK_ZORTANA ", bytes.data(), 574, 0},  // another name: any length
      {"T_OTHER", bytes.data(), 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.name ? c.name : "(null)") << " " << c.length);
    EXPECT_EQ(ZorrtShareRecord(c.name, c.storage, c.length), c.status);
    // A refused share leaves the name free for the right storage.
    if (c.name != nullptr && *c.name != '\0') {
      if (c.status != 0) {
        EXPECT_EQ(ZorrtShareRecord(c.name, other.data(), 575), 0);
      }
      ZorrtWithdrawRecord(c.name);
    }
  }
  // The same storage again is no error; other storage under a taken name is.
  ASSERT_EQ(ZorrtShareRecord("WK_ZORTANA", bytes.data(), 575), 0);
  EXPECT_EQ(ZorrtShareRecord("WK_ZORTANA", bytes.data(), 575), 0);
  EXPECT_EQ(ZorrtShareRecord("WK_ZORTANA", other.data(), 575), -2);
}

TEST_F(ModuleEdges, DoModalWithoutTheRecordRefusesAtOnceAndTakesNoName) {
  std::array<std::byte, 600> wrong{};
  struct Case {
    const char* what;
    std::size_t shared_length;  // 0: nothing shared
    const char* message;
  };
  const Case cases[] = {
      {"nothing shared", 0, "zorrt: DoModal refused: no record WK_ZORTANA is shared"},
      {"574 bytes", 574,
       "zorrt: DoModal refused: the record WK_ZORTANA is shared with 574 bytes; it has exactly "
       "575"},
      {"576 bytes", 576, "the record WK_ZORTANA is shared with 576 bytes"},
      {"1 byte", 1, "the record WK_ZORTANA is shared with 1 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reload();
    ASSERT_EQ(ZorrtUseEventScript("click:1"), 0);
    // ZorrtShareRecord refuses these lengths, so they reach the registry directly.
    if (c.shared_length != 0) {
      ASSERT_EQ(
          RecordRegistry::instance().share(mzor::kRecordName, {wrong.data(), c.shared_length}),
          zortana::runtime::RecordStatus::Ok);
    }
    mzor::VariantBool answered = 7;
    const std::string said = stderr_of([&] { answered = do_modal(); });
    EXPECT_EQ(answered, mzor::kFalse);
    EXPECT_EQ(lines_in(said), 1u) << said;
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    EXPECT_TRUE(
        std::all_of(wrong.begin(), wrong.end(), [](std::byte b) { return b == std::byte{0}; }));

    // Nothing took the name meanwhile: the host's record is shared now and answered.
    ZorrtWithdrawRecord(mzor::kRecordName);
    record = zortana::record::blank_record();
    ASSERT_EQ(ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()), 0);
    EXPECT_EQ(stderr_of([&] { answered = do_modal(); }), "");
    EXPECT_EQ(answered, mzor::kTrue);
    EXPECT_EQ(ExchangeRecord(record.data()).integer(Field::ANSWER_BUTTON), 1);
    ZorrtWithdrawRecord(mzor::kRecordName);
  }
}

TEST_F(ModuleEdges, FourThreadsShareAndWithdrawWithoutLosingAName) {
  constexpr int kNames = 3000;
  static std::array<std::array<std::byte, kNames>, kThreads> storage{};
  static std::array<std::byte, 1> other{};
  std::atomic<int> faults{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &faults] {
      for (int i = 0; i < kNames; ++i) {
        const std::string name =
            std::string("T").append(std::to_string(t)).append("_").append(std::to_string(i));
        if (ZorrtShareRecord(name.c_str(), &storage[std::size_t(t)][std::size_t(i)], 1) != 0)
          ++faults;
        // Visible at once to every thread: other storage cannot take it.
        if (ZorrtShareRecord(name.c_str(), other.data(), 1) != -2) ++faults;
        if (i % 2 == 1) ZorrtWithdrawRecord(name.c_str());
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(faults.load(), 0);
  int lost = 0, kept_withdrawn = 0;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kNames; ++i) {
      const std::string name =
          std::string("T").append(std::to_string(t)).append("_").append(std::to_string(i));
      const bool shared = ZorrtShareRecord(name.c_str(), other.data(), 1) == -2;
      if (i % 2 == 0 && !shared) ++lost;
      if (i % 2 == 1 && shared) ++kept_withdrawn;
      ZorrtWithdrawRecord(name.c_str());
    }
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(kept_withdrawn, 0);
}

TEST_F(ModuleEdges, FourThreadsMakeAndEndObjectsAndTheModuleUnloadsAfter) {
  std::atomic<int> faults{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t, &faults] {
      for (int i = 0; i < 500; ++i) {
        mzor::ClassFactory* factory = nullptr;
        if (by_name(mzor::kFormNameWide, mzor::kIidClassFactory,
                    reinterpret_cast<void**>(&factory)) != mzor::kOk) {
          ++faults;
          continue;
        }
        factory->LockServer(1);
        mzor::MethodSet* form = nullptr;
        if (factory->CreateInstance(nullptr, mzor::kIidMethodSet,
                                    reinterpret_cast<void**>(&form)) != mzor::kOk) {
          ++faults;
        }
        factory->LockServer(0);
        factory->Release();
        if (form == nullptr) continue;
        mzor::VariantBool v = 7;
        form->AddRef();
        if (form->put_Enabled(i % 2 ? mzor::kTrue : mzor::kFalse) != mzor::kOk) ++faults;
        if (form->get_Enabled(&v) != mzor::kOk || v != (i % 2 ? mzor::kTrue : mzor::kFalse)) {
          ++faults;
        }
        if (form->Activate(&v) != mzor::kOk || v != mzor::kFalse) ++faults;
        form->Release();
        form->Release();
        if (t == 0) can_unload();  // may answer either way while the others work
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(faults.load(), 0);
  EXPECT_EQ(can_unload(), mzor::kOk);
}

// An event entry that notes how many modal runs are inside it at once, and stays a
// little (some thousand yields) so that overlapping runs would meet there.
std::atomic<int> g_inside{0};
std::atomic<int> g_most_inside{0};
std::int32_t overlap_entry(zortana::dialog::ObjectRef const*, const std::int32_t*,
                           const std::int32_t*, void*, void*) {
  const int now = ++g_inside;
  int most = g_most_inside.load();
  while (now > most && !g_most_inside.compare_exchange_weak(most, now)) {
  }
  for (int i = 0; i < 2000; ++i) std::this_thread::yield();
  --g_inside;
  return 0;
}

TEST_F(ModuleEdges, FourThreadsOpeningAtOnceGetOneModalRunAtATime) {
  ASSERT_EQ(ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()), 0);
  ASSERT_EQ(ZorrtUseEventScript("tick*3,click:2"), 0);
  ExchangeRecord(record.data()).set_integer(Field::BUTTON_SET, 3);
  std::atomic<int> answered{0}, refused{0}, faults{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 300; ++i) {
        const mzor::VariantBool v = do_modal();
        if (v == mzor::kTrue) {
          ++answered;
        } else if (v == mzor::kFalse) {
          ++refused;
        } else {
          ++faults;
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(faults.load(), 0);
  EXPECT_EQ(answered.load() + refused.load(), kThreads * 300);
  EXPECT_GT(answered.load(), 0);
  EXPECT_EQ(ExchangeRecord(record.data()).integer(Field::ANSWER_BUTTON), 2);

  // Forms of their own on each thread: never two runs inside the dialog at once (a
  // script that answers nothing keeps each run to its opening, with no window).
  ASSERT_EQ(ZorrtUseEventScript("tick"), 0);
  threads.clear();
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      zortana::runtime::FormSession session(nullptr, &overlap_entry);
      for (int i = 0; i < 100; ++i) session.do_modal();
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(g_most_inside.load(), 1);
}

// An event entry whose first delivery (the opened event) waits until the test lets it
// go: a modal run held open on its own thread.
struct HeldOpen {
  std::mutex m;
  std::condition_variable cv;
  bool entered = false;
  bool released = false;
  std::atomic<int> deliveries{0};
};
HeldOpen g_held;

std::int32_t holding_entry(zortana::dialog::ObjectRef const*, const std::int32_t*,
                           const std::int32_t*, void*, void*) {
  if (g_held.deliveries++ != 0) return 0;
  std::unique_lock lock(g_held.m);
  g_held.entered = true;
  g_held.cv.notify_all();
  g_held.cv.wait_for(lock, std::chrono::seconds(20), [] { return g_held.released; });
  return 0;
}

std::atomic<int> g_other_deliveries{0};
std::int32_t counting_entry(zortana::dialog::ObjectRef const*, const std::int32_t*,
                            const std::int32_t*, void*, void*) {
  ++g_other_deliveries;
  return 0;
}

TEST_F(ModuleEdges, WhileOneRunIsOpenEveryOtherThreadIsAnsweredFalseAtOnce) {
  ASSERT_EQ(ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()), 0);
  ASSERT_EQ(ZorrtUseEventScript("click:1"), 0);
  zortana::runtime::FormSession held(nullptr, &holding_entry);
  zortana::runtime::FormSession other(nullptr, &counting_entry);
  bool held_answer = true;
  std::thread runner([&] { held_answer = held.do_modal(); });
  {
    std::unique_lock lock(g_held.m);
    ASSERT_TRUE(g_held.cv.wait_for(lock, std::chrono::seconds(20), [] { return g_held.entered; }))
        << "the held run never started";
  }
  // The run is open on the runner thread: every call from here is answered at once.
  struct Call {
    const char* what;
    std::function<bool()> call;
  };
  const Call calls[] = {
      {"DoModal of another session", [&] { return other.do_modal(); }},
      {"DoModal of the same session", [&] { return held.do_modal(); }},
      {"DoModal through the module", [&] { return do_modal() != mzor::kFalse; }},
      {"Deactivate of the open form", [&] { return held.deactivate(); }},
      {"Activate of the open form", [&] { return held.is_open(); }},
  };
  for (const Call& c : calls) EXPECT_FALSE(c.call()) << c.what;
  EXPECT_EQ(g_other_deliveries.load(), 0);
  EXPECT_EQ(ExchangeRecord(record.data()).integer(Field::ANSWER_BUTTON), 0);
  {
    const std::lock_guard lock(g_held.m);
    g_held.released = true;
  }
  g_held.cv.notify_all();
  runner.join();
  EXPECT_FALSE(held_answer);  // its entry answered nothing
  // The run is over: the next one opens.
  EXPECT_EQ(do_modal(), mzor::kTrue);
  EXPECT_EQ(ExchangeRecord(record.data()).integer(Field::ANSWER_BUTTON), 1);
}

TEST_F(ModuleEdges, EventScriptOverOneMebibyteIsRefusedAndTheLastOneStays) {
  ASSERT_EQ(ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()), 0);
  ExchangeRecord(record.data()).set_integer(Field::BUTTON_SET, 3);
  std::string prefix;
  for (int i = 0; i < 209712; ++i) prefix += "tick,";  // 1,048,560 bytes
  struct Case {
    std::string script;
    int status;
    const char* message;  // on standard error
    int answer;           // ANSWER_BUTTON after a modal run with the script in use
  };
  const Case cases[] = {
      {"click:3", 0, "", 3},
      {prefix + "tick*200,click:1,", -1,
       "zorrt: event script refused: the script has 1048577 bytes; at most 1048576 (1 MiB) are "
       "accepted\n",
       3},
      {prefix + "tick*20,click:2,", 0, "", 2},  // exactly 1 MiB, ticks on a stopped timer
      {"click:9", -1, "zorrt: event script refused: bad event 'click:9'", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.size());
    int status = 7;
    const std::string said = stderr_of([&] { status = ZorrtUseEventScript(c.script.c_str()); });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(said.substr(0, std::string(c.message).size()), c.message);
    EXPECT_LE(lines_in(said), 1u);
    ExchangeRecord(record.data()).set_integer(Field::ANSWER_BUTTON, 0);
    EXPECT_EQ(do_modal(), mzor::kTrue);
    EXPECT_EQ(ExchangeRecord(record.data()).integer(Field::ANSWER_BUTTON), c.answer);
  }
}

// The lines a host's message handler was given, and whether each came with its context.
struct Heard {
  std::vector<std::string> lines;
  bool wrong_context = false;
  bool call_again = false;  // on the first line, call zorrt once more from the handler
};

Heard g_heard;

void hear(const char* line, void* context) {
  g_heard.wrong_context |= context != &g_heard;
  g_heard.lines.emplace_back(line);
  if (g_heard.call_again && g_heard.lines.size() == 1) ZorrtUseEventScript("click:8");
}

TEST_F(ModuleEdges, MessagesGoToTheHostsHandlerWhichMayCallZorrtAgain) {
  struct Case {
    const char* what;
    std::function<void()> call;
    bool call_again;
    std::vector<std::string> heard;  // the beginnings of the lines, in order
  };
  const Case cases[] = {
      {"a refused event script",
       [] { ZorrtUseEventScript("click:9"); },
       false,
       {"zorrt: event script refused: bad event 'click:9'"}},
      {"a DoModal without the record",
       [this] { do_modal(); },
       false,
       {"zorrt: DoModal refused: no record WK_ZORTANA is shared"}},
      {"the handler calls zorrt again",
       [] { ZorrtUseEventScript("click:9"); },
       true,
       {"zorrt: event script refused: bad event 'click:9'",
        "zorrt: event script refused: bad event 'click:8'"}},
  };
  Heard& heard = g_heard;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.lines.clear();
    heard.call_again = c.call_again;
    ZorrtSetMessageHandler(&hear, &heard);
    const std::string said = stderr_of([&] {
      ZorrtSetMessageHandler(&hear, &heard);  // stderr_of handed standard error back
      c.call();
    });
    EXPECT_EQ(said, "");
    ASSERT_EQ(heard.lines.size(), c.heard.size());
    for (std::size_t i = 0; i < c.heard.size(); ++i) {
      EXPECT_EQ(heard.lines[i].rfind(c.heard[i], 0), 0u) << heard.lines[i];
      EXPECT_EQ(heard.lines[i].find('\n'), std::string::npos) << heard.lines[i];
    }
  }
  EXPECT_FALSE(heard.wrong_context);
  // Without a handler the lines go to standard error again, and the old one hears nothing.
  heard.lines.clear();
  ZorrtSetMessageHandler(nullptr, nullptr);
  const std::string said = stderr_of([] { ZorrtUseEventScript("click:9"); });
  EXPECT_EQ(said.rfind("zorrt: event script refused: bad event 'click:9'", 0), 0u) << said;
  EXPECT_TRUE(heard.lines.empty());
}

}  // namespace

TEST_F(ModuleEdges, ARecordSharedAnewAfterAWithdrawalIsTheOneAnswered) {
  // The first opening binds the record; the host then takes it back (and uses those bytes
  // for something else) and shares other storage while the module stays loaded. The
  // answer goes to the new storage only.
  ASSERT_EQ(ZorrtUseEventScript("click:1"), 0);
  ASSERT_EQ(ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()), 0);
  ASSERT_EQ(do_modal(), mzor::kTrue);
  ASSERT_EQ(ExchangeRecord(record.data()).integer(Field::ANSWER_BUTTON), 1);
  ZorrtWithdrawRecord(mzor::kRecordName);

  record.fill(std::byte{0x5a});
  const auto taken_back = record;
  auto fresh = zortana::record::blank_record();
  ASSERT_EQ(ZorrtShareRecord(mzor::kRecordName, fresh.data(), fresh.size()), 0);
  EXPECT_EQ(do_modal(), mzor::kTrue);
  EXPECT_EQ(ExchangeRecord(fresh.data()).integer(Field::ANSWER_BUTTON), 1);
  EXPECT_EQ(record, taken_back);
  ZorrtWithdrawRecord(mzor::kRecordName);
}
