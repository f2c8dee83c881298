// zortana_show and its companions from a C++ test: how each way a dialog ends comes back,
// each refusal with its status and its line (and nothing on standard error), the host's
// own share of the record left alone, the last error kept per thread, and the module
// looked for beside libzorrt only.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/FormSession.h"
#include "host/ModalRefusal.h"
#include "host/ModuleForm.h"
#include "host/ShowDialog.h"
#include "runtime/RecordRegistry.h"
#include "tests/consumer/HeadersInExternC.h"
#include "tests/support/StderrOf.h"
#include "zortana/zortana.h"

namespace {

namespace fs = std::filesystem;

using zortana::testing::stderr_of;

long field(const zortana::Record& record, zortana_field which) {
  return record.integer(which);
}

class CApi : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("ZORTANA_BACKEND");
    record.set_text(ZORTANA_FIELD_TITLE, "Prueba");
    record.set_int(ZORTANA_FIELD_BUTTON_SET, 3);  // BT1 to BT3 shown
  }
  void TearDown() override {
    ZorrtUseEventScript("");
    ZorrtWithdrawRecord(ZORTANA_RECORD_NAME);
    unsetenv("ZORTANA_BACKEND");
  }
  // zortana_show with this script, and what it wrote on standard error.
  int show(const char* script, std::string* err = nullptr) {
    EXPECT_EQ(ZorrtUseEventScript(script), 0);
    int result = 0;
    const std::string text = stderr_of([&] { result = zortana_show(record.data()); });
    if (err != nullptr) *err = text;
    return result;
  }

  zortana::Record record;
};

TEST_F(CApi, EachEndingComesBackAsItsOwnValue) {
  struct Case {
    const char* script;
    int countdown;
    int default_button;
    int result;
    long answer_timeout;
  };
  const Case cases[] = {
      {"click:1", 0, 0, ZORTANA_BUTTON_1, 0},
      {"click:2", 0, 0, ZORTANA_BUTTON_2, 0},
      {"click:3", 0, 2, ZORTANA_BUTTON_3, 0},
      {"tick*3", 3, 2, ZORTANA_TIMED_OUT, 2},         // the countdown runs out
      {"tick*3", 3, 0, ZORTANA_TIMED_OUT, 1},         // with no default the timeout answer is 1
      {"tick*2", 3, 2, ZORTANA_EVENTS_ENDED, 0},      // the script ends first: nobody answered
      {"deliver:1:0", 0, 0, ZORTANA_EVENTS_ENDED, 0}  // an event with no procedure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.script << " countdown " << c.countdown);
    record = zortana::Record();
    record.set_int(ZORTANA_FIELD_BUTTON_SET, 3);
    record.set_int(ZORTANA_FIELD_COUNTDOWN_SECONDS, c.countdown);
    record.set_int(ZORTANA_FIELD_DEFAULT_BUTTON, c.default_button);
    std::string err;
    EXPECT_EQ(show(c.script, &err), c.result);
    EXPECT_EQ(err, "");
    EXPECT_STREQ(zortana_last_error(), "");
    EXPECT_EQ(field(record, ZORTANA_FIELD_ANSWER_TIMEOUT), c.answer_timeout);
    if (c.result <= ZORTANA_BUTTON_3) {
      EXPECT_EQ(field(record, ZORTANA_FIELD_ANSWER_BUTTON), c.result);
    }
    // The call withdrew the record it shared.
    EXPECT_FALSE(zortana::runtime::RecordRegistry::instance().shared_length(ZORTANA_RECORD_NAME));
  }
}

TEST_F(CApi, ARunNobodyAnswersClaimsNoAnswerLeftInTheRecord) {
  // A button answer of an earlier run is still in the record; a run nobody answers must
  // not report it again.
  ASSERT_EQ(show("click:2"), ZORTANA_BUTTON_2);
  EXPECT_EQ(show("tick"), ZORTANA_EVENTS_ENDED);
  EXPECT_EQ(field(record, ZORTANA_FIELD_ANSWER_BUTTON), 2);
}

TEST_F(CApi, RefusalsSayWhyAndWriteNothingOnStandardError) {
  struct Case {
    const char* backend;  // ZORTANA_BACKEND, or null for none
    const char* script;
    int result;
    const char* said;  // part of zortana_last_error
  };
  const Case cases[] = {
      {"bogus", "click:1", ZORTANA_ERROR_NO_WINDOW, "ZORTANA_BACKEND='bogus' names no backend"},
      {"headless", "", ZORTANA_ERROR_NO_WINDOW, "headless and no event script is set"},
      {"tty", "click:1", ZORTANA_ERROR_NO_WINDOW, "only headless plays events"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backend);
    setenv("ZORTANA_BACKEND", c.backend, 1);
    std::string err;
    EXPECT_EQ(show(c.script, &err), c.result);
    EXPECT_EQ(err, "");
    EXPECT_NE(std::string(zortana_last_error()).find(c.said), std::string::npos)
        << zortana_last_error();
    EXPECT_FALSE(zortana::runtime::RecordRegistry::instance().shared_length(ZORTANA_RECORD_NAME));
  }
  // A later call that is not refused clears the message.
  unsetenv("ZORTANA_BACKEND");
  EXPECT_EQ(show("click:1"), ZORTANA_BUTTON_1);
  EXPECT_STREQ(zortana_last_error(), "");
}

// zortana_prepare decides as zortana_show would: a run that needs no preparation says so,
// one that would be refused is refused for the same reason, and none of it reaches
// standard error or loads a window system (ZORTANA_BACKEND=tty with a script is refused
// before any terminal is looked at).
TEST_F(CApi, PrepareDecidesAsTheDialogWouldAndSaysWhyOnNoStream) {
  struct Case {
    const char* backend;  // ZORTANA_BACKEND, or null for none
    const char* script;
    int result;
    const char* said;  // part of zortana_last_error; "" for none
  };
  const Case cases[] = {
      {nullptr, "click:1", ZORTANA_NOTHING_TO_PREPARE, ""},
      {"headless", "tick", ZORTANA_NOTHING_TO_PREPARE, ""},
      {"bogus", "click:1", ZORTANA_ERROR_NO_WINDOW, "ZORTANA_BACKEND='bogus' names no backend"},
      {"headless", "", ZORTANA_ERROR_NO_WINDOW, "headless and no event script is set"},
      {"tty", "click:1", ZORTANA_ERROR_NO_WINDOW, "only headless plays events"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.backend != nullptr ? c.backend : "(unset)") + " " + c.script);
    if (c.backend != nullptr) {
      setenv("ZORTANA_BACKEND", c.backend, 1);
    } else {
      unsetenv("ZORTANA_BACKEND");
    }
    ASSERT_EQ(ZorrtUseEventScript(c.script), 0);
    int result = 0;
    EXPECT_EQ(stderr_of([&] { result = zortana_prepare(); }), "");
    EXPECT_EQ(result, c.result);
    const std::string said = zortana_last_error();
    if (*c.said == '\0') {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
  }
  // The dialog still answers after them.
  unsetenv("ZORTANA_BACKEND");
  EXPECT_EQ(show("click:2"), ZORTANA_BUTTON_2);
}

TEST_F(CApi, ANullRecordIsRefused) {
  ASSERT_EQ(ZorrtUseEventScript("click:1"), 0);
  EXPECT_EQ(zortana_show(nullptr), ZORTANA_ERROR_NULL_RECORD);
  EXPECT_STREQ(zortana_last_error(), "the record is a null pointer");
}

TEST_F(CApi, TheHostsOwnShareOfTheRecordStays) {
  ASSERT_EQ(ZorrtShareRecord(ZORTANA_RECORD_NAME, record.data(), record.size()), 0);
  EXPECT_EQ(show("click:3"), ZORTANA_BUTTON_3);
  EXPECT_EQ(zortana::runtime::RecordRegistry::instance().shared_length(ZORTANA_RECORD_NAME),
            ZORTANA_RECORD_LENGTH);
}

TEST_F(CApi, ARecordSharedWithOtherStorageIsNeitherUsedNorTakenBack) {
  zortana::Record other;
  ASSERT_EQ(ZorrtShareRecord(ZORTANA_RECORD_NAME, other.data(), other.size()), 0);
  EXPECT_EQ(show("click:2"), ZORTANA_ERROR_RECORD_IN_USE);
  EXPECT_NE(std::string(zortana_last_error()).find("shared with other storage"), std::string::npos)
      << zortana_last_error();
  EXPECT_EQ(field(other, ZORTANA_FIELD_ANSWER_BUTTON), 0);
  EXPECT_EQ(zortana::runtime::RecordRegistry::instance().acquire(ZORTANA_RECORD_NAME, 575).address,
            reinterpret_cast<std::byte*>(other.data()));
}

// An event entry whose first delivery (the opened event) waits until the test lets it
// go: a modal run held open on its own thread.
struct HeldOpen {
  std::mutex m;
  std::condition_variable cv;
  bool entered = false;
  bool released = false;
  int deliveries = 0;
};
HeldOpen g_held;

std::int32_t holding_entry(zortana::dialog::ObjectRef const*, const std::int32_t*,
                           const std::int32_t*, void*, void*) {
  std::unique_lock lock(g_held.m);
  if (g_held.deliveries++ != 0) return 0;
  g_held.entered = true;
  g_held.cv.notify_all();
  g_held.cv.wait_for(lock, std::chrono::seconds(20), [] { return g_held.released; });
  return 0;
}

TEST_F(CApi, WhileADialogIsOpenElsewhereACallIsBusyWhateverRecordItPasses) {
  zortana::Record held_record;
  ASSERT_EQ(ZorrtShareRecord(ZORTANA_RECORD_NAME, held_record.data(), held_record.size()), 0);
  ASSERT_EQ(ZorrtUseEventScript("click:1"), 0);
  zortana::runtime::FormSession held(nullptr, &holding_entry);
  std::thread runner([&] { held.do_modal(); });
  {
    std::unique_lock lock(g_held.m);
    ASSERT_TRUE(g_held.cv.wait_for(lock, std::chrono::seconds(20), [] { return g_held.entered; }))
        << "the held run never started";
  }
  for (unsigned char* passed : {record.data(), held_record.data()}) {
    std::string err = stderr_of([&] { EXPECT_EQ(zortana_show(passed), ZORTANA_ERROR_BUSY); });
    EXPECT_EQ(err, "");
    EXPECT_STREQ(zortana_last_error(), "a dialog is open already in this process");
  }
  {
    const std::lock_guard lock(g_held.m);
    g_held.released = true;
  }
  g_held.cv.notify_all();
  runner.join();
  // The host's share outlived the refused calls; the held run never got an answer.
  EXPECT_EQ(zortana::runtime::RecordRegistry::instance().acquire(ZORTANA_RECORD_NAME, 575).address,
            reinterpret_cast<std::byte*>(held_record.data()));
  EXPECT_EQ(field(held_record, ZORTANA_FIELD_ANSWER_BUTTON), 0);
}

TEST_F(CApi, AModuleThatCannotBeLoadedIsRefusedWithItsPath) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("capi-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string missing = (dir / "zortana" / "M-ZOR.so").string();
  const std::string broken = (dir / "broken.so").string();
  std::FILE* f = std::fopen(broken.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("not a shared object\n", f);
  std::fclose(f);
  struct Case {
    std::vector<std::string> places;
    std::string said;
  };
  const Case cases[] = {
      {{missing}, "is not installed with libzorrt (looked for " + missing + ")"},
      {{missing, broken}, "cannot load the module " + broken},
      // A real library that is not the module.
      {{ZORRT_PATH}, std::string(ZORRT_PATH) + " is not the module"},
      {{}, "libzorrt cannot tell"},
  };
  ASSERT_EQ(ZorrtUseEventScript("click:1"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    std::string err = stderr_of([&] {
      EXPECT_EQ(zortana::runtime::show_dialog(record.data(), c.places, "libzorrt cannot tell"),
                ZORTANA_ERROR_NO_MODULE);
    });
    EXPECT_EQ(err, "");
    EXPECT_NE(std::string(zortana_last_error()).find(c.said), std::string::npos)
        << zortana_last_error();
    EXPECT_FALSE(zortana::runtime::RecordRegistry::instance().shared_length(ZORTANA_RECORD_NAME));
  }
  fs::remove_all(dir);
}

TEST_F(CApi, EachThreadKeepsItsOwnLastError) {
  EXPECT_EQ(zortana_show(nullptr), ZORTANA_ERROR_NULL_RECORD);
  std::string other_thread;
  std::thread([&] {
    other_thread = zortana_last_error();
    setenv("ZORTANA_BACKEND", "bogus", 1);
    EXPECT_EQ(show("click:1"), ZORTANA_ERROR_NO_WINDOW);
  }).join();
  EXPECT_EQ(other_thread, "");
  EXPECT_STREQ(zortana_last_error(), "the record is a null pointer");
}

TEST(ModalRefusal, TheInnermostCatchTakesTheFirstRefusalElseStandardErrorHearsIt) {
  using zortana::runtime::note_refusal;
  using zortana::runtime::Refusal;
  using zortana::runtime::RefusalCatch;
  using zortana::runtime::refuse;
  std::string outer_why;
  const std::string err = stderr_of([&] {
    const RefusalCatch outer;
    {
      const RefusalCatch inner;
      note_refusal(Refusal::Busy, "first");
      refuse(Refusal::NoWindow, "second");
      EXPECT_EQ(inner.kind(), Refusal::Busy);
      EXPECT_EQ(inner.why(), "first");
    }
    EXPECT_FALSE(outer.kind());
    refuse(Refusal::Failed, "third");
    outer_why = outer.why();
  });
  EXPECT_EQ(err, "");
  EXPECT_EQ(outer_why, "third");
  // With no catch open: DoModal's own lines, and a note says nothing.
  EXPECT_EQ(stderr_of([] { refuse(Refusal::NoWindow, "no display"); }),
            "zorrt: DoModal refused: no display\n");
  EXPECT_EQ(stderr_of([] { refuse(Refusal::NoRecord, "no record"); }),
            "zorrt: DoModal refused: no record\n");
  EXPECT_EQ(stderr_of([] { refuse(Refusal::Failed, "terminal lost"); }),
            "zorrt: DoModal ended: terminal lost\n");
  EXPECT_EQ(stderr_of([] { note_refusal(Refusal::Busy, "open"); }), "");
}

TEST(CApiTexts, EveryResultHasItsOwnTextAndTheVersionIsTheHeaders) {
  const int results[] = {
      ZORTANA_BUTTON_1,          ZORTANA_BUTTON_2,        ZORTANA_BUTTON_3,
      ZORTANA_TIMED_OUT,         ZORTANA_CLOSED,          ZORTANA_EVENTS_ENDED,
      ZORTANA_ERROR_NULL_RECORD, ZORTANA_ERROR_NO_MODULE, ZORTANA_ERROR_RECORD_IN_USE,
      ZORTANA_ERROR_BUSY,        ZORTANA_ERROR_NO_WINDOW, ZORTANA_ERROR_FAILED,
      ZORTANA_ERROR_INTERNAL};
  std::vector<std::string> seen;
  for (const int result : results) {
    const std::string text = zortana_status_text(result);
    EXPECT_NE(text, "unknown status") << result;
    EXPECT_EQ(std::find(seen.begin(), seen.end(), text), seen.end()) << text;
    seen.push_back(text);
    // Endings are positive and refusals negative, so no refusal reads as an answer.
    EXPECT_NE(result, 0);
  }
  EXPECT_STREQ(zortana_status_text(0), "unknown status");
  EXPECT_STREQ(zortana_status_text(-100), "unknown status");
  EXPECT_STREQ(zortana_version(), ZORTANA_VERSION);
  EXPECT_TRUE(zortana::tests::headers_declare_one_api());
}

}  // namespace
