/*
 * Creates a module object when a host's slot is empty and owns it until release(); the slot itself
 * holds only a plain pointer.
 */
#include "runtime/ModuleObject.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace zortana::runtime {
namespace {

// Every module object the host has made: the modules never release theirs.
std::vector<std::unique_ptr<ModuleObject>>& owned() {
  static std::vector<std::unique_ptr<ModuleObject>> objects;
  return objects;
}

}  // namespace

ModuleObject* ModuleObject::in_slot(InstanceHandle instance, IModuleHost** slot) {
  if (slot == nullptr) return nullptr;
  if (*slot == nullptr) {
    const dialog::EntryPoint entry = find_event_entry(instance);
    // The slot stays null here, so a later call looks for the entry again.
    if (entry == nullptr) return nullptr;
    owned().push_back(std::make_unique<ModuleObject>(instance, entry));
    *slot = owned().back().get();
  }
  // Gives null when the slot holds another kind of IModuleHost.
  return dynamic_cast<ModuleObject*>(*slot);
}

void ModuleObject::release(IModuleHost** slot) {
  if (slot == nullptr || *slot == nullptr) return;
  // Compares through the slot, so the slot is cleared only afterwards.
  std::erase_if(owned(),
                [slot](const std::unique_ptr<ModuleObject>& o) { return o.get() == *slot; });
  *slot = nullptr;
}

}  // namespace zortana::runtime
