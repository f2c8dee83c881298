#include "host/ModuleObject.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "runtime/Lock.h"

namespace zortana::runtime {
namespace {

// Every module object the host has made: the modules never release theirs.
std::vector<std::unique_ptr<ModuleObject>>& owned() {
  static std::vector<std::unique_ptr<ModuleObject>> objects;
  return objects;
}

// Guards owned() and every module's slot: two threads asking for a first class object
// at once make one module object, and an unload never ends one that is being claimed.
Lock& slots_lock() {
  static Lock lock;
  return lock;
}

}  // namespace

ModuleObject* ModuleObject::claim(InstanceHandle instance, IModuleHost** slot) {
  if (slot == nullptr) return nullptr;
  const Held held(slots_lock());
  if (*slot == nullptr) {
    const dialog::EntryPoint entry = find_event_entry(instance);
    if (entry == nullptr) return nullptr;
    owned().push_back(std::make_unique<ModuleObject>(instance, entry));
    *slot = owned().back().get();
  }
  auto* module = dynamic_cast<ModuleObject*>(*slot);
  if (module != nullptr) module->object_made();
  return module;
}

bool ModuleObject::release_unused(IModuleHost** slot) {
  if (slot == nullptr) return true;
  const Held held(slots_lock());
  if (*slot == nullptr) return true;
  auto* module = dynamic_cast<ModuleObject*>(*slot);
  if (module != nullptr && module->in_use()) return false;
  std::erase_if(owned(),
                [slot](const std::unique_ptr<ModuleObject>& o) { return o.get() == *slot; });
  *slot = nullptr;
  return true;
}

}  // namespace zortana::runtime
