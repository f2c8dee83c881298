// The module M-ZOR.so as a host sees it: its exports, class objects, unload answers,
// load count, and whole modal runs that leave their answers in the shared record.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/ModuleLoads.h"
#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "zortana/mzor.h"

namespace {

using zortana::record::ExchangeRecord;
using zortana::record::Field;

// Fn has to be the exact function pointer type of the export, since the cast checks nothing. A
// missing name gives null, which SetUp asserts against.
template <typename Fn>
Fn symbol(void* module, const char* name) {
  return reinterpret_cast<Fn>(dlsym(module, name));
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before dlopen, so that the difference seen later comes from this load alone.
    loads_before = zortana::runtime::ModuleLoads::count();
    module = dlopen(MZOR_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    get_class_object = symbol<mzor::DllGetClassObjectFn>(module, "DllGetClassObject");
    by_name = symbol<mzor::CfDllGetClassObjectByNameFn>(module, "CfDllGetClassObjectByName");
    can_unload = symbol<mzor::DllCanUnloadNowFn>(module, "DllCanUnloadNow");
    ASSERT_NE(get_class_object, nullptr);
    ASSERT_NE(by_name, nullptr);
    ASSERT_NE(can_unload, nullptr);
    record = zortana::record::blank_record();
    // The record is shared once, here. The modal test later assigns new contents to it without
    // sharing again, so record has to keep its storage across assignments.
    ASSERT_EQ(ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()), 0);
  }
  // Runs even when an assertion in SetUp failed, hence the null test, which also covers the test
  // that closes the module itself. The record is withdrawn while its bytes still exist.
  void TearDown() override {
    ZorrtUseEventScript("");
    ZorrtWithdrawRecord(mzor::kRecordName);
    if (module != nullptr) dlclose(module);
  }

  // Returns a form that the caller must release, or null after recording the failed step.
  mzor::MethodSet* make_form() {
    mzor::ClassFactory* factory = nullptr;
    EXPECT_EQ(
        by_name(mzor::kFormNameWide, mzor::kIidClassFactory, reinterpret_cast<void**>(&factory)),
        mzor::kOk);
    if (factory == nullptr) return nullptr;
    mzor::MethodSet* form = nullptr;
    EXPECT_EQ(
        factory->CreateInstance(nullptr, mzor::kIidMethodSet, reinterpret_cast<void**>(&form)),
        mzor::kOk);
    // The form does not need its factory any more; keeping this reference would hold up
    // can_unload().
    factory->Release();
    return form;
  }

  void* module = nullptr;
  mzor::DllGetClassObjectFn get_class_object = nullptr;
  mzor::CfDllGetClassObjectByNameFn by_name = nullptr;
  mzor::DllCanUnloadNowFn can_unload = nullptr;
  zortana::record::RecordBuffer record{};
  std::int32_t loads_before = 0;
};

TEST_F(ModuleTest, ExportsEverySixEntriesByName) {
  for (const char* name : {"CfDllGetClassObjectByName", "DllCanUnloadNow", "DllGetClassObject",
                           "DllRegisterServer", "DllUnregisterServer", "F-ZOR"}) {
    EXPECT_NE(dlsym(module, name), nullptr) << name;
  }
  for (const char* name : {"g_hinstDll", "g_pModule", "DllMain"}) {
    EXPECT_EQ(dlsym(module, name), nullptr) << name;
  }
  auto reg = symbol<mzor::DllRegisterServerFn>(module, "DllRegisterServer");
  // Both registration exports have the same signature, so one function pointer type serves for the
  // two.
  auto unreg = symbol<mzor::DllRegisterServerFn>(module, "DllUnregisterServer");
  EXPECT_EQ(reg(), mzor::kOk);
  EXPECT_EQ(unreg(), mzor::kOk);
}

TEST_F(ModuleTest, LoadingCountsTheModuleAndUnloadingUncountsIt) {
  EXPECT_EQ(zortana::runtime::ModuleLoads::count(), loads_before + 1);
  dlclose(module);
  // Keeps TearDown from closing the same handle a second time.
  module = nullptr;
  EXPECT_EQ(zortana::runtime::ModuleLoads::count(), loads_before);
  EXPECT_NE(zortana::runtime::ModuleLoads::may_clean_up(), 0);
}

TEST_F(ModuleTest, ClassObjectsOnlyForTheFormByClassOrName) {
  const mzor::Guid other{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  struct ByClass {
    const mzor::Guid* clsid;
    const mzor::Guid* iid;
    mzor::Status status;
  };
  // The class is judged before the interface: the form's class with kIidMethodSet gives
  // kNoInterface, as its class object is a factory, while an unknown class gives
  // kClassNotAvailable even with a valid interface.
  for (const ByClass& c :
       {ByClass{&mzor::kClsidForm, &mzor::kIidClassFactory, mzor::kOk},
        ByClass{&mzor::kClsidForm, &mzor::kIidUnknown, mzor::kOk},
        ByClass{&mzor::kClsidForm, &mzor::kIidMethodSet, mzor::kNoInterface},
        ByClass{&other, &mzor::kIidClassFactory, mzor::kClassNotAvailable},
        ByClass{&mzor::kLibId, &mzor::kIidClassFactory, mzor::kClassNotAvailable}}) {
    int poison = 0;
    // Starts out non-null, so a refusal passes only if the call itself sets the pointer to null.
    void* out = &poison;
    EXPECT_EQ(get_class_object(*c.clsid, *c.iid, &out), c.status);
    EXPECT_EQ(out != nullptr, c.status == mzor::kOk);
    if (out != nullptr) static_cast<mzor::Unknown*>(out)->Release();
  }
  struct ByName {
    const char16_t* name;
    mzor::Status status;
  };
  // Names must match exactly: other case, a trailing space, an empty name and a null pointer are
  // all refused.
  for (const ByName& c :
       {ByName{u"F-ZOR", mzor::kOk}, ByName{u"f-zor", mzor::kClassNotAvailable},
        ByName{u"F-ZOR ", mzor::kClassNotAvailable}, ByName{u"", mzor::kClassNotAvailable},
        ByName{nullptr, mzor::kClassNotAvailable}}) {
    void* out = nullptr;
    EXPECT_EQ(by_name(c.name, mzor::kIidClassFactory, &out), c.status);
    if (out != nullptr) static_cast<mzor::Unknown*>(out)->Release();
  }
}

TEST_F(ModuleTest, CanUnloadOnlyWithoutLiveObjectsOrLocks) {
  EXPECT_EQ(can_unload(), mzor::kOk);
  mzor::ClassFactory* factory = nullptr;
  ASSERT_EQ(get_class_object(mzor::kClsidForm, mzor::kIidClassFactory,
                             reinterpret_cast<void**>(&factory)),
            mzor::kOk);
  EXPECT_EQ(can_unload(), mzor::kFalseStatus);
  factory->LockServer(1);
  mzor::MethodSet* form = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, mzor::kIidMethodSet, reinterpret_cast<void**>(&form)),
            mzor::kOk);
  void* aggregate = nullptr;
  // The form is passed as an outer object here; aggregation is refused and yields no pointer.
  EXPECT_EQ(factory->CreateInstance(form, mzor::kIidUnknown, &aggregate), mzor::kNoAggregation);
  EXPECT_EQ(aggregate, nullptr);
  factory->Release();
  EXPECT_EQ(can_unload(), mzor::kFalseStatus);  // the form and the lock
  form->Release();
  EXPECT_EQ(can_unload(), mzor::kFalseStatus);  // the lock
  // The first factory is gone, yet its lock still counts. A new factory can undo it because the
  // lock count is shared by the factories, not kept in each.
  ASSERT_EQ(
      by_name(mzor::kFormNameWide, mzor::kIidClassFactory, reinterpret_cast<void**>(&factory)),
      mzor::kOk);
  factory->LockServer(0);
  EXPECT_EQ(can_unload(), mzor::kFalseStatus);  // the new factory
  factory->Release();
  EXPECT_EQ(can_unload(), mzor::kOk);
}

TEST_F(ModuleTest, ModalRunsLeaveTheirAnswersInTheSharedRecord) {
  struct Case {
    const char* script;
    int button_set, default_button, countdown, check_initial;
    bool answered;
    int button, check, timeout;
  };
  // With a countdown of 30, thirty ticks end the run: button and check stay -1 and the timeout
  // answer is 2, the default button. Twenty-nine ticks fall one short, so DoModal reports no
  // answer and all three fields keep their starting values.
  const Case cases[] = {
      {"click:2", 3, 2, 0, 0, true, 2, 0, 0},    {"click:1", 0, 1, 0, 1, true, 1, 1, 0},
      {"tick*30", 3, 2, 30, 0, true, -1, -1, 2}, {"tick*29", 3, 2, 30, 0, false, -1, -1, -1},
      {"", 3, 2, 0, 0, false, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    record = zortana::record::blank_record();
    ExchangeRecord rec(record.data());
    rec.set_integer(Field::BUTTON_SET, static_cast<std::int16_t>(c.button_set));
    rec.set_integer(Field::DEFAULT_BUTTON, static_cast<std::int16_t>(c.default_button));
    rec.set_integer(Field::COUNTDOWN_SECONDS, static_cast<std::int16_t>(c.countdown));
    std::string caption = "Recordar";
    caption.resize(20, ' ');
    std::memcpy(record.data() + zortana::record::layout(Field::CHECK_CAPTION).offset,
                caption.data(), 20);
    // The initial check state is stored as a digit character, so 1 becomes the byte '1'.
    record[zortana::record::layout(Field::CHECK_INITIAL).offset] = std::byte('0' + c.check_initial);
    for (Field f : {Field::ANSWER_BUTTON, Field::ANSWER_CHECK}) rec.set_integer(f, -1);
    // 0xFFFF reads back as -1 through integer(), the same mark for "not written" as in the two
    // fields above.
    rec.set_unsigned_integer(Field::ANSWER_TIMEOUT, 0xFFFF);

    ASSERT_EQ(ZorrtUseEventScript(c.script), 0);
    mzor::MethodSet* form = make_form();
    ASSERT_NE(form, nullptr);
    // 7 would count as answered below, so the runs without an answer also prove that DoModal
    // writes its result.
    mzor::VariantBool answered = 7;
    EXPECT_EQ(form->DoModal(&answered), mzor::kOk);
    EXPECT_EQ(answered != 0, c.answered);
    EXPECT_EQ(rec.integer(Field::ANSWER_BUTTON), c.button);
    EXPECT_EQ(rec.integer(Field::ANSWER_CHECK), c.check);
    EXPECT_EQ(rec.integer(Field::ANSWER_TIMEOUT), c.timeout);
    form->Release();
  }
}

TEST_F(ModuleTest, FormMethodsOutsideAModalRun) {
  mzor::MethodSet* form = make_form();
  ASSERT_NE(form, nullptr);
  mzor::VariantBool v = 7;
  EXPECT_EQ(form->Activate(&v), mzor::kOk);
  EXPECT_EQ(v, mzor::kFalse);
  EXPECT_EQ(form->Deactivate(&v), mzor::kOk);
  EXPECT_EQ(v, mzor::kFalse);
  EXPECT_EQ(form->get_Enabled(&v), mzor::kOk);
  EXPECT_EQ(v, mzor::kTrue);
  EXPECT_EQ(form->put_Enabled(mzor::kFalse), mzor::kOk);
  EXPECT_EQ(form->get_Enabled(&v), mzor::kOk);
  EXPECT_EQ(v, mzor::kFalse);
  // Set once for two runs: both DoModal2 calls below get their click from it, the second with a
  // null style.
  ASSERT_EQ(ZorrtUseEventScript("click:1"), 0);
  const std::int32_t style = 1;
  EXPECT_EQ(form->DoModal2(&style, &v), mzor::kOk);
  EXPECT_EQ(v, mzor::kTrue);
  EXPECT_EQ(form->DoModal2(nullptr, &v), mzor::kOk);
  EXPECT_EQ(v, mzor::kTrue);
  EXPECT_EQ(form->DoModal(nullptr), mzor::kPointer);
  // A malformed script is refused with -1.
  EXPECT_EQ(ZorrtUseEventScript("click:9x"), -1);
  form->Release();
}

}  // namespace
