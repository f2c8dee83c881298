#pragma once
// The module host's object for one loaded module: its instance handle, its event
// entry, and the count of live objects and server locks that DllCanUnloadNow reads.
// Safe to use from any thread.

#include <atomic>

#include "dialog/ObjectTable.h"
#include "host/ModuleHost.h"

namespace zortana::runtime {

class ModuleObject final : public IModuleHost {
 public:
  ModuleObject(InstanceHandle module_instance, dialog::EntryPoint event_entry)
      : instance_(module_instance), entry_(event_entry) {}

  // The module object in the slot, made there on first use, with one live object
  // counted for the caller so that no other thread can end it meanwhile: the caller
  // makes its own object and then calls object_gone once. Null (and nothing counted)
  // when the module exports no event entry "F-ZOR".
  static ModuleObject* claim(InstanceHandle instance, IModuleHost** slot);
  // Ends the module object in the slot and clears the slot, unless an object is alive
  // or a lock held (then false). Objects never released so end with the runtime itself.
  static bool release_unused(IModuleHost** slot);

  InstanceHandle instance() const { return instance_; }
  dialog::EntryPoint entry() const { return entry_; }

  void object_made() { ++objects_; }
  void object_gone() { --objects_; }
  void lock(bool on) { locks_ += on ? 1 : -1; }
  bool in_use() const { return objects_.load() > 0 || locks_.load() > 0; }

 private:
  InstanceHandle instance_;
  dialog::EntryPoint entry_;
  std::atomic<long> objects_{0};
  std::atomic<long> locks_{0};
};

// The module's exported event entry, looked up by its name "F-ZOR".
dialog::EntryPoint find_event_entry(InstanceHandle instance);

}  // namespace zortana::runtime
