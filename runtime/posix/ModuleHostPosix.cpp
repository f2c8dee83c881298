// The module host off Windows: class objects and form objects with COM-shaped
// vtables (see zortana/mzor.h), the event entry found with dlsym, and no registry.

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>

#include "dialog/headless/ScriptedWindowSystem.h"
#include "runtime/FormSession.h"
#include "runtime/ModuleObject.h"

namespace zortana::runtime {
namespace {

using mzor::Guid;
using mzor::Status;

// Script for the modal runs of every form ("" when no host set one).
std::string g_script;

// One form as the host sees it: a reference count around a FormSession, with each interface call
// passed on to that session. The count starts at 1, owned by whoever ran new, and the object
// deletes itself when Release brings it to 0. It must therefore live on the heap, which the
// private destructor enforces.
class Form final : public mzor::MethodSet {
 public:
  explicit Form(ModuleObject& module)
      : module_(module), session_(module.instance(), module.entry()) {
    // Pairs with object_gone() in Release; the two must stay balanced, one call each per form.
    module_.object_made();
  }
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Status QueryInterface(const Guid& iid, void** out) override {
    if (out == nullptr) return mzor::kPointer;
    *out = nullptr;
    // Both ids get the same pointer. For another id the caller is left with null and no reference
    // is added, so there is nothing to release.
    if (!(iid == mzor::kIidUnknown || iid == mzor::kIidMethodSet)) return mzor::kNoInterface;
    AddRef();
    *out = static_cast<mzor::MethodSet*>(this);
    return mzor::kOk;
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    // The new count is kept in a local because refs_ no longer exists once delete this has run,
    // and the return still needs the value.
    const std::uint32_t left = --refs_;
    if (left == 0) {
      // Must come before the delete: module_ is a member and cannot be read afterwards.
      module_.object_gone();
      delete this;
    }
    return left;
  }

  Status Activate(mzor::VariantBool* result) override { return answer(result, session_.is_open()); }
  Status Deactivate(mzor::VariantBool* result) override {
    return answer(result, session_.deactivate());
  }
  Status DoModal(mzor::VariantBool* result) override { return answer(result, session_.do_modal()); }
  // The style argument is ignored, so this runs the same modal session as DoModal.
  Status DoModal2(const std::int32_t* /*modal_style*/, mzor::VariantBool* result) override {
    return answer(result, session_.do_modal());
  }
  Status get_Enabled(mzor::VariantBool* result) override {
    return answer(result, session_.enabled());
  }
  Status put_Enabled(mzor::VariantBool value) override {
    session_.set_enabled(value != 0);
    return mzor::kOk;
  }

 private:
  ~Form() = default;
  // Turns a session's bool into the interface's kTrue or kFalse. The value is an argument, so the
  // session call has already been made when a null result is answered with kPointer.
  static Status answer(mzor::VariantBool* result, bool value) {
    if (result == nullptr) return mzor::kPointer;
    *result = value ? mzor::kTrue : mzor::kFalse;
    return mzor::kOk;
  }

  ModuleObject& module_;
  FormSession session_;
  std::atomic<std::uint32_t> refs_{1};
};

// Makes forms for one module. It counts its references and reports to the module in the same way
// as Form.
class Factory final : public mzor::ClassFactory {
 public:
  explicit Factory(ModuleObject& module) : module_(module) { module_.object_made(); }
  Factory(const Factory&) = delete;
  Factory& operator=(const Factory&) = delete;

  Status QueryInterface(const Guid& iid, void** out) override {
    if (out == nullptr) return mzor::kPointer;
    *out = nullptr;
    if (!(iid == mzor::kIidUnknown || iid == mzor::kIidClassFactory)) return mzor::kNoInterface;
    AddRef();
    *out = static_cast<mzor::ClassFactory*>(this);
    return mzor::kOk;
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) {
      module_.object_gone();
      delete this;
    }
    return left;
  }
  // The new form starts with one reference. If QueryInterface succeeds the count goes to 2 and the
  // Release below brings it back to 1, which is the caller's. If the id is refused the count goes
  // from 1 to 0 and the form is deleted, with *out still null.
  Status CreateInstance(mzor::Unknown* outer, const Guid& iid, void** out) override {
    if (out == nullptr) return mzor::kPointer;
    *out = nullptr;
    // A form cannot be part of an outer object, so a non-null outer is refused before anything is
    // made.
    if (outer != nullptr) return mzor::kNoAggregation;
    auto* form = new Form(module_);
    const Status status = form->QueryInterface(iid, out);
    form->Release();
    return status;
  }
  Status LockServer(int lock) override {
    module_.lock(lock != 0);
    return mzor::kOk;
  }

 private:
  ~Factory() = default;
  ModuleObject& module_;
  std::atomic<std::uint32_t> refs_{1};
};

// Shared end of both class lookups, by id and by name. The factory is handed over as in
// CreateInstance: the local reference is dropped, leaving the caller's or, on a refused id, none.
// *out is cleared first, so each later failure leaves it null.
Status class_object(InstanceHandle instance, IModuleHost** slot, const Guid& iid, void** out) {
  if (out == nullptr) return mzor::kPointer;
  *out = nullptr;
  ModuleObject* module = ModuleObject::in_slot(instance, slot);
  if (module == nullptr) return mzor::kUnexpected;
  auto* factory = new Factory(*module);
  const Status status = factory->QueryInterface(iid, out);
  factory->Release();
  return status;
}

}  // namespace

// Gets from an address inside the module to its file path with dladdr, then from the path to a
// handle dlsym can search. Returns null when any step fails.
dialog::EntryPoint find_event_entry(InstanceHandle instance) {
  Dl_info info{};
  if (instance == nullptr || dladdr(instance, &info) == 0 || info.dli_fname == nullptr) {
    return nullptr;
  }
  // RTLD_NOLOAD gives a handle only if the file is already loaded, so this lookup never loads a
  // module itself.
  void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  void* symbol = dlsym(handle, "F-ZOR");
  dlclose(handle);  // RTLD_NOLOAD took one more reference; the module stays loaded
  return reinterpret_cast<dialog::EntryPoint>(symbol);
}

// Parses the stored text anew on each call, so every window gets its own script from the first
// event on. Returns null when no script is set or the text does not parse.
std::unique_ptr<dialog::WindowSystem> make_module_window(InstanceHandle /*module*/) {
  if (g_script.empty()) return nullptr;
  std::string error;
  auto script = dialog::parse_event_script(g_script, &error);
  if (!script) return nullptr;
  return std::make_unique<dialog::ScriptedWindowSystem>(std::move(*script));
}

HostStatus ModuleHost::sDllGetClassObject(InstanceHandle instance, IModuleHost** module,
                                          const HostGuid& clsid, const HostGuid& iid, void** out) {
  if (!(clsid == mzor::kClsidForm)) {
    // class_object, which checks and clears out, is not reached on this path, so both are done
    // here.
    if (out != nullptr) *out = nullptr;
    return mzor::kClassNotAvailable;
  }
  return class_object(instance, module, iid, out);
}

HostStatus ModuleHost::sDllGetClassObjectByName(InstanceHandle instance, IModuleHost** module,
                                                const WideChar* name, const HostGuid& iid,
                                                void** out) {
  if (name == nullptr || std::u16string_view(name) != mzor::kFormNameWide) {
    if (out != nullptr) *out = nullptr;
    return mzor::kClassNotAvailable;
  }
  return class_object(instance, module, iid, out);
}

// An empty slot means there is no module object to keep, so the answer is kOk. While the object is
// in use the answer is kFalseStatus and the slot is left alone; otherwise the object is released
// before kOk is returned.
HostStatus ModuleHost::sDllCanUnloadNow(InstanceHandle /*instance*/, IModuleHost** module) {
  if (module == nullptr || *module == nullptr) return mzor::kOk;
  auto* object = dynamic_cast<ModuleObject*>(*module);
  if (object != nullptr && object->in_use()) return mzor::kFalseStatus;
  ModuleObject::release(module);
  return mzor::kOk;
}

// There is no system registry here: registering succeeds and records nothing.
HostStatus ModuleHost::sDllRegisterServer(InstanceHandle /*instance*/, IModuleHost** /*module*/) {
  return mzor::kOk;
}
HostStatus ModuleHost::sDllUnregisterServer(InstanceHandle /*instance*/, IModuleHost** /*module*/) {
  return mzor::kOk;
}

}  // namespace zortana::runtime

// Parses the text only to check it and then stores the text itself, which make_module_window
// parses again. A refused script returns -1 and leaves the earlier one in force. Empty text skips
// the parse, and from then on no scripted window is made.
extern "C" int ZorrtUseEventScript(const char* script) {
  std::string error;
  const std::string text = script != nullptr ? script : "";
  if (!text.empty() && !zortana::dialog::parse_event_script(text, &error)) {
    std::fprintf(stderr, "zorrt: event script refused: %s\n", error.c_str());
    return -1;
  }
  zortana::runtime::g_script = text;
  return 0;
}
