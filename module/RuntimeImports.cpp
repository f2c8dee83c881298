// The module's side of its imports from zorrt off Windows: each runtime and module-host
// function the events, the procedures and the exports call is defined here, hidden, as
// a call through the table zorrt hands out (host/ModuleImports.h). Nothing is allocated
// and nothing kept but the table's address.

#include "host/ModuleImports.h"

namespace zortana::runtime {
namespace {

// Gives the table by reference, without a null check, so ZorrtModuleImportsV1 must return a valid
// pointer. The table must also outlast the module's detach, whose calls come through here too.
const ModuleImports& imports() {
  // A local static is set on the first call, whichever wrapper makes it, and C++ guards that
  // against concurrent first calls. It therefore works during attach, when RtAttach may be the
  // first call, without relying on the initialisation order of other globals.
  static const ModuleImports* const table = ZorrtModuleImportsV1();
  return *table;
}

}  // namespace

// The services wrappers hand on their arguments in the same order and return the table's answer
// untouched; a signature changed here must change in the table too.
std::int32_t InvokeById(dialog::ObjectRef object, const dialog::OperationDescriptor* descriptor,
                        std::int32_t kind, std::int32_t result_type, void* result,
                        std::int32_t reserved, std::int32_t argument_count,
                        std::int32_t argument_type, const void* argument) {
  return imports().services.invoke_by_id(object, descriptor, kind, result_type, result, reserved,
                                         argument_count, argument_type, argument);
}
// The state travels through the pointer, and the returned integer is a separate value;
// CheckSetValue takes the same pointer as const.
std::int32_t CheckGetValue(dialog::ObjectRef object, std::int16_t* state) {
  return imports().services.check_get_value(object, state);
}
std::int32_t CheckSetValue(dialog::ObjectRef object, const std::int16_t* state) {
  return imports().services.check_set_value(object, state);
}
// The three RtPlan calls share the nested rt_plan group. Block, static area and frame go by
// reference, so zorrt works on the caller's own objects, not copies.
std::uint8_t RtPlanStart(ControlBlock& block, std::int32_t later, const ProgramDescriptor& program,
                         StaticAreaHeader& static_area, const void* constant_area,
                         FrameHeader& frame, std::int32_t zero) {
  return imports().services.rt_plan.start(block, later, program, static_area, constant_area, frame,
                                          zero);
}
void RtPlanRefuse(ControlBlock& block, std::int32_t code, std::uint32_t return_point) {
  imports().services.rt_plan.refuse(block, code, return_point);
}
std::int32_t RtPlanHandBack(ControlBlock& block, std::uint8_t token,
                            const std::int32_t* result_pair, std::int32_t return_code) {
  return imports().services.rt_plan.hand_back(block, token, result_pair, return_code);
}
std::int32_t RtBindExternal(ControlBlock& block, const RecordDescriptor& descriptor) {
  return imports().services.rt_bind_external(block, descriptor);
}
void RtRaise(ControlBlock& block, std::int32_t code, ActivationRecord* const* arguments) {
  imports().services.rt_raise(block, code, arguments);
}
std::int32_t RtJob(ControlBlock& block) {
  return imports().services.rt_job(block);
}
std::int32_t RtObject(ControlBlock& block) {
  return imports().services.rt_object(block);
}
// process_attach passes 0 and the address of its handle, not the handle itself, and ignores the
// returned integer.
std::int32_t RtAttach(std::int32_t zero, void* const* instance) {
  return imports().rt_attach(zero, instance);
}
std::int32_t RtCleanup() {
  return imports().rt_cleanup();
}

// The count lives behind the table, not in this module. Attach raises it after RtAttach; detach
// lowers it before asking may_clean_up.
void ModuleLoads::count_up() {
  imports().loads_count_up();
}
void ModuleLoads::count_down() {
  imports().loads_count_down();
}
std::int32_t ModuleLoads::may_clean_up() {
  return imports().loads_may_clean_up();
}

// The exports pass &g_pModule as module, a pointer to the slot, which lets the host store its
// module object there.
HostStatus ModuleHost::sDllGetClassObject(InstanceHandle instance, IModuleHost** module,
                                          const HostGuid& clsid, const HostGuid& iid, void** out) {
  return imports().get_class_object(instance, module, clsid, iid, out);
}
// Differs from sDllGetClassObject only in the key: create_form, given this export, arrives with
// u"F-ZOR" and kIidClassFactory in place of a class identifier.
HostStatus ModuleHost::sDllGetClassObjectByName(InstanceHandle instance, IModuleHost** module,
                                                const WideChar* name, const HostGuid& iid,
                                                void** out) {
  return imports().get_class_object_by_name(instance, module, name, iid, out);
}
HostStatus ModuleHost::sDllCanUnloadNow(InstanceHandle instance, IModuleHost** module) {
  return imports().can_unload_now(instance, module);
}
HostStatus ModuleHost::sDllRegisterServer(InstanceHandle instance, IModuleHost** module) {
  return imports().register_server(instance, module);
}
HostStatus ModuleHost::sDllUnregisterServer(InstanceHandle instance, IModuleHost** module) {
  return imports().unregister_server(instance, module);
}

}  // namespace zortana::runtime
