#pragma once
// Zortana.Record, zorrt's automation object for script and late-binding clients
// (VBScript, JScript, VBA, PowerShell, .NET): a record that such a client fills by
// property, one per field of WK_ZORTANA, before it opens MZOR.FZOR, and reads the answer
// from afterwards. Every Record object in a process is a view of one record, which zorrt
// shares as WK_ZORTANA while any Record object is alive.

#include <objbase.h>

namespace zortana::runtime {

// A new class factory of Zortana.Record, with one reference.
IClassFactory* make_record_factory();
// Whether a Record object or its factory is alive, or a server lock held.
bool record_server_in_use();

}  // namespace zortana::runtime
