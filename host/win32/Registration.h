#pragma once
// The entries of our COM classes in the system registry: a class under its class
// identifier (in-process server path, apartment threading), its ProgIDs, and its type
// library from the server's TYPELIB resource. M-ZOR.dll registers the form F-ZOR,
// zorrt.dll the record object Zortana.Record.
//
// Both bitnesses of a server may be registered on one 64-bit system: the class
// identifier then has an entry in each registry view, while the ProgIDs and the type
// library's key are one for both. Unregistering one bitness keeps those shared entries
// as long as the other bitness's class is still registered; each bitness removes its own
// part of the type library's key, and the last one the key.

#include "host/ModuleHost.h"

namespace zortana::runtime {

struct ServerEntries {
  const mzor::Guid* class_id;
  const wchar_t* class_name;  // the default value of the class's keys
  const wchar_t* prog_id;     // with its version, e.g. MZOR.FZOR.1
  const wchar_t* version_independent_prog_id;
  const mzor::Guid* library_id;
  unsigned short library_major, library_minor;
};

inline constexpr wchar_t kProgId[] = L"MZOR.FZOR.1";
inline constexpr wchar_t kVersionIndependentProgId[] = L"MZOR.FZOR";
inline constexpr ServerEntries kFormServer{
    &mzor::kClsidForm, L"F-ZOR", kProgId, kVersionIndependentProgId, &mzor::kLibId, 2026, 4};
inline constexpr ServerEntries kRecordServer{&mzor::kClsidRecord,
                                             L"Zortana.Record",
                                             L"Zortana.Record.1",
                                             L"Zortana.Record",
                                             &mzor::kLibIdRecord,
                                             1,
                                             0};

HostStatus register_server(InstanceHandle module, const ServerEntries& server);
// Removes everything register_server wrote (entries already gone are no failure), but
// the ProgIDs only when no other bitness's class is registered.
HostStatus unregister_server(const ServerEntries& server);

inline HostStatus register_module(InstanceHandle module) {
  return register_server(module, kFormServer);
}
inline HostStatus unregister_module(InstanceHandle /*module*/) {
  return unregister_server(kFormServer);
}

}  // namespace zortana::runtime
