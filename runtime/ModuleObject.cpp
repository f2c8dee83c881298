#include "runtime/ModuleObject.h"

namespace zortana::runtime {

ModuleObject* ModuleObject::in_slot(InstanceHandle instance, IModuleHost** slot) {
  if (slot == nullptr) return nullptr;
  if (*slot == nullptr) {
    const dialog::EntryPoint entry = find_event_entry(instance);
    if (entry == nullptr) return nullptr;
    *slot = new ModuleObject(instance, entry);
  }
  return dynamic_cast<ModuleObject*>(*slot);
}

}  // namespace zortana::runtime
