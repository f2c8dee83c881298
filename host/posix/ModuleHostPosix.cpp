// The module host off Windows: class objects and form objects with COM-shaped
// vtables (see zortana/mzor.h), the event entry found with dlsym, and no registry.

#include <dlfcn.h>

#include <atomic>
#include <string_view>

#include "host/FormSession.h"
#include "host/ModuleObject.h"
#include "runtime/Lock.h"

namespace zortana::runtime {
namespace {

using mzor::Guid;
using mzor::Status;

// What every object of the module shares: its interface query, its reference count,
// and its place among the module's live objects from its making to its end.
template <typename Derived, typename Interface>
class CountedObject : public Interface {
 public:
  // The reference count starts at 1, which belongs to the creator, who must end it with Release.
  // iid is kept by reference, so it must outlive the object; both derived classes pass a constant.
  CountedObject(ModuleObject& module, const Guid& iid) : module_(module), iid_(iid) {
    module_.object_made();
  }
  CountedObject(const CountedObject&) = delete;
  CountedObject& operator=(const CountedObject&) = delete;

  Status QueryInterface(const Guid& iid, void** out) override {
    // The out pointer is cleared before the interface test, so a caller that ignores kNoInterface
    // finds null there.
    if (out == nullptr) return mzor::kPointer;
    *out = nullptr;
    if (!(iid == mzor::kIidUnknown || iid == iid_)) return mzor::kNoInterface;
    this->AddRef();
    *out = static_cast<Interface*>(this);
    return mzor::kOk;
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    // The new count is kept in a local because the object's members are gone after the delete. The
    // cast to Derived is needed since this class's destructor is not virtual and would not destroy
    // the form's session.
    const std::uint32_t left = --refs_;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

 protected:
  // A base destructor runs after the derived members are destroyed, so the module stays in use
  // until the form's session has ended.
  ~CountedObject() { module_.object_gone(); }
  ModuleObject& module() const { return module_; }

 private:
  ModuleObject& module_;
  const Guid& iid_;
  std::atomic<std::uint32_t> refs_{1};
};

class Form final : public CountedObject<Form, mzor::MethodSet> {
 public:
  explicit Form(ModuleObject& module)
      : CountedObject(module, mzor::kIidMethodSet), session_(module.instance(), module.entry()) {}

  // Activate only reports whether the session is open; it does not open anything.
  Status Activate(mzor::VariantBool* result) override { return answer(result, session_.is_open()); }
  Status Deactivate(mzor::VariantBool* result) override {
    return answer(result, session_.deactivate());
  }
  Status DoModal(mzor::VariantBool* result) override { return answer(result, session_.do_modal()); }
  // The style is not read, so this runs the same as DoModal.
  Status DoModal2(const std::int32_t* /*modal_style*/, mzor::VariantBool* result) override {
    return answer(result, session_.do_modal());
  }
  Status get_Enabled(mzor::VariantBool* result) override {
    return answer(result, session_.enabled());
  }
  Status put_Enabled(mzor::VariantBool value) override {
    // Any nonzero value enables the form, not only kTrue.
    session_.set_enabled(value != 0);
    return mzor::kOk;
  }

 private:
  ~Form() = default;
  static Status answer(mzor::VariantBool* result, bool value) {
    if (result == nullptr) return mzor::kPointer;
    *result = value ? mzor::kTrue : mzor::kFalse;
    return mzor::kOk;
  }

  // The destructor is private so that only Release ends a form; the base needs friendship to
  // delete it.
  friend class CountedObject<Form, mzor::MethodSet>;
  FormSession session_;
};

class Factory final : public CountedObject<Factory, mzor::ClassFactory> {
 public:
  explicit Factory(ModuleObject& module) : CountedObject(module, mzor::kIidClassFactory) {}
  Status CreateInstance(mzor::Unknown* outer, const Guid& iid, void** out) override {
    if (out == nullptr) return mzor::kPointer;
    *out = nullptr;
    if (outer != nullptr) return mzor::kNoAggregation;
    auto* form = new Form(module());
    // The new form holds one reference. If the query succeeds the count goes to 2 and the Release
    // below leaves 1 for the caller; if it fails the count goes from 1 to 0 and the form is
    // deleted.
    const Status status = form->QueryInterface(iid, out);
    form->Release();
    return status;
  }
  Status LockServer(int lock) override {
    // Each nonzero call adds one lock, so it takes an equal number of zero calls before the module
    // can unload.
    module().lock(lock != 0);
    return mzor::kOk;
  }

 private:
  friend class CountedObject<Factory, mzor::ClassFactory>;
  ~Factory() = default;
};

Status class_object(InstanceHandle instance, IModuleHost** slot, const Guid& iid, void** out) {
  if (out == nullptr) return mzor::kPointer;
  *out = nullptr;
  // claim returns with one live object already counted. It gives null for a null slot, for a
  // module without the event entry, or for a slot holding another kind of object.
  ModuleObject* module = ModuleObject::claim(instance, slot);
  if (module == nullptr) return mzor::kUnexpected;
  auto* factory = new Factory(*module);
  // The count goes from 1 after claim to 2 with the factory and back to 1 here. Dropping the claim
  // before the factory exists would let release_unused on another thread delete the module object
  // in between.
  module->object_gone();  // the factory counts itself now
  const Status status = factory->QueryInterface(iid, out);
  factory->Release();
  return status;
}

}  // namespace

dialog::EntryPoint find_event_entry(InstanceHandle instance) {
  Dl_info info{};
  // dladdr maps an address inside the module back to the file it was loaded from, which dlopen
  // needs as a name.
  if (instance == nullptr || dladdr(instance, &info) == 0 || info.dli_fname == nullptr) {
    return nullptr;
  }
  // RTLD_NOLOAD yields a handle only if the file is loaded already, so this lookup never loads a
  // module.
  void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  // A missing symbol gives null, which passes through the cast and makes claim fail.
  void* symbol = dlsym(handle, "F-ZOR");
  dlclose(handle);  // RTLD_NOLOAD took one more reference; the module stays loaded
  return reinterpret_cast<dialog::EntryPoint>(symbol);
}

HostStatus ModuleHost::sDllGetClassObject(InstanceHandle instance, IModuleHost** module,
                                          const HostGuid& clsid, const HostGuid& iid, void** out) {
  // A foreign class id is turned away before claim, so no module object is made for it.
  if (!(clsid == mzor::kClsidForm)) {
    if (out != nullptr) *out = nullptr;
    return mzor::kClassNotAvailable;
  }
  return class_object(instance, module, iid, out);
}

HostStatus ModuleHost::sDllGetClassObjectByName(InstanceHandle instance, IModuleHost** module,
                                                const WideChar* name, const HostGuid& iid,
                                                void** out) {
  // The name must match exactly, including case.
  if (name == nullptr || std::u16string_view(name) != mzor::kFormNameWide) {
    if (out != nullptr) *out = nullptr;
    return mzor::kClassNotAvailable;
  }
  return class_object(instance, module, iid, out);
}

HostStatus ModuleHost::sDllCanUnloadNow(InstanceHandle /*instance*/, IModuleHost** module) {
  // A null or empty slot also answers kOk, since there is nothing left to keep loaded.
  return ModuleObject::release_unused(module) ? mzor::kOk : mzor::kFalseStatus;
}

// There is no system registry here: registering succeeds and records nothing.
HostStatus ModuleHost::sDllRegisterServer(InstanceHandle /*instance*/, IModuleHost** /*module*/) {
  return mzor::kOk;
}
HostStatus ModuleHost::sDllUnregisterServer(InstanceHandle /*instance*/, IModuleHost** /*module*/) {
  return mzor::kOk;
}

}  // namespace zortana::runtime
