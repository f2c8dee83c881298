#pragma once
// What a host needs to use the message dialog module M-ZOR: the fixed identifiers of
// its type library, form class and interfaces, the names of its exports, and the two
// services of the zorrt runtime through which a host shares its exchange record and
// (off Windows) chooses where the dialog's events come from.
//
// On Windows the module is an ordinary in-process COM server: create the class
// CLSID_F_ZOR (or ask CfDllGetClassObjectByName for L"F-ZOR") and drive the form
// through IDispatch. Elsewhere the same exports hand out objects with the COM-shaped
// vtables declared below.
//
// The window. DoModal shows the dialog as the command-line program does: the Qt window
// when a display can be opened, else the terminal dialog when the process has a
// terminal (off Windows), the native window on Windows, and no window but the host's
// event script once one is set with ZorrtUseEventScript. The environment variable
// ZORTANA_BACKEND forces one: qt, tty or headless (win32 or headless on Windows); a
// value that names none, a backend that cannot start, headless with no script, or a
// script with a real window forced make DoModal answer false at once, with one line on
// standard error and no window. In a host that is a Qt Widgets application (a
// QApplication exists) the dialog uses that application and is modal to its active
// window; elsewhere the first Qt dialog makes the process's one QApplication, which
// stays until the process ends. The Qt part is loaded from zortana/libzortana-qt.so in
// zorrt's own folder (<prefix>/<libdir>/zortana), never from a setting.
//
// Threads. The record services below and the module's objects (class objects, form
// objects, their reference counts, DllCanUnloadNow) may be called from any thread at
// any time. DoModal must be called on the host's user-interface thread (the thread of
// its QApplication in a Qt host, the thread whose messages the host pumps on Windows):
// the dialog runs there. A Qt DoModal on another thread than the QApplication's answers
// false at once. One modal run is open per process at a time: a DoModal from any
// thread while one is open returns false at once, and Activate or Deactivate called
// from another thread than the one running that form's dialog returns false and does
// not touch it.

#include <cstddef>
#include <cstdint>

namespace mzor {

// Same layout as the Windows GUID.
struct Guid {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];
};
constexpr bool operator==(const Guid& a, const Guid& b) {
  if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.data4[i] != b.data4[i]) return false;
  }
  return true;
}

// Type library M-ZOR, version 2026.4.
inline constexpr Guid kLibId{
    0x4226f926, 0xcdd5, 0x4517, {0x99, 0xf5, 0x83, 0x30, 0x1a, 0x04, 0x43, 0x75}};
// The form class F-ZOR.
inline constexpr Guid kClsidForm{
    0xd4ff0a84, 0x406f, 0x4354, {0x81, 0x21, 0x29, 0xcd, 0x4e, 0x46, 0x2a, 0x04}};
// Its default interface _MethodSetF-ZOR (a dispatch interface).
inline constexpr Guid kIidMethodSet{
    0x90e61233, 0xda99, 0x418d, {0x9f, 0x57, 0xa4, 0x6b, 0x68, 0x76, 0x34, 0x7a}};
// Its default source interface _EventSetF-ZOR (no events).
inline constexpr Guid kIidEventSet{
    0xca8584be, 0x4f2e, 0x489f, {0xbb, 0x5d, 0x8b, 0x70, 0xc4, 0xbd, 0x29, 0x8a}};
// The standard IUnknown and IClassFactory.
inline constexpr Guid kIidUnknown{0x00000000, 0x0000, 0x0000, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kIidClassFactory{0x00000001, 0x0000, 0x0000, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};

// The record object of zorrt.dll for script and late-binding clients (ProgID
// Zortana.Record): type library Zortana 1.0, class Record, dispatch interface IRecord.
// Every Record object of a process is a view of one WK_ZORTANA record that zorrt shares
// while any of them is alive: blank when the first is made, withdrawn when the last goes.
inline constexpr Guid kLibIdRecord{
    0xe64cfecf, 0x721b, 0x4022, {0xa1, 0xb2, 0x7f, 0x4d, 0x8f, 0x38, 0x83, 0x34}};
inline constexpr Guid kClsidRecord{
    0xd6ce700a, 0xbbe1, 0x4299, {0x84, 0xe0, 0x41, 0x62, 0x95, 0x43, 0x2a, 0x00}};
inline constexpr Guid kIidRecord{
    0x94901d32, 0x7086, 0x423d, {0xbf, 0x0a, 0x47, 0xdc, 0x90, 0xef, 0xfc, 0xd4}};

inline constexpr char kFormName[] = "F-ZOR";
inline constexpr char16_t kFormNameWide[] = u"F-ZOR";
inline constexpr char kRecordName[] = "WK_ZORTANA";
inline constexpr std::size_t kRecordLength = 575;

// Dispatch identifiers of _MethodSetF-ZOR.
inline constexpr std::int32_t kDispActivate = 0x700020D;
inline constexpr std::int32_t kDispDeactivate = 0x700020E;
inline constexpr std::int32_t kDispDoModal = 0x7000213;
inline constexpr std::int32_t kDispDoModal2 = 0x7000219;
inline constexpr std::int32_t kDispEnabled = -514;

// Dispatch identifiers of IRecord: one property per record field, named after it, with
// the identifier 1 + the field's place in record order (POS_X 1 ... ANSWER_TIMEOUT 27);
// texts are strings, integers numbers, the three ANSWER_ fields read-only. Bytes is the
// whole record, read as an array of 575 variants each a byte and written whole from any
// array of 575 numbers from 0 to 255; Clear makes it blank.
inline constexpr std::int32_t kDispRecordFirstField = 1;
inline constexpr std::int32_t kDispRecordBytes = 100;
inline constexpr std::int32_t kDispRecordClear = 101;

using Status = std::int32_t;
using VariantBool = std::int16_t;  // 0 false, -1 true
inline constexpr VariantBool kTrue = -1;
inline constexpr VariantBool kFalse = 0;

inline constexpr Status kOk = 0;
inline constexpr Status kFalseStatus = 1;
inline constexpr Status kNoInterface = std::int32_t(0x80004002u);
inline constexpr Status kPointer = std::int32_t(0x80004003u);
inline constexpr Status kNoAggregation = std::int32_t(0x80040110u);
inline constexpr Status kClassNotAvailable = std::int32_t(0x80040111u);
inline constexpr Status kUnexpected = std::int32_t(0x8000FFFFu);

#ifndef _WIN32
// COM-shaped interfaces handed out by the module's exports off Windows.
class Unknown {
 public:
  virtual Status QueryInterface(const Guid& iid, void** out) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~Unknown() = default;
};

class ClassFactory : public Unknown {
 public:
  virtual Status CreateInstance(Unknown* outer, const Guid& iid, void** out) = 0;
  virtual Status LockServer(int lock) = 0;

 protected:
  ~ClassFactory() = default;
};

// _MethodSetF-ZOR as a vtable. Every method reports kOk and its boolean in *result.
class MethodSet : public Unknown {
 public:
  // Brings an open form to the front; false when the form is not open.
  virtual Status Activate(VariantBool* result) = 0;
  // Closes an open form and ends its modal run; false when the form is not open.
  virtual Status Deactivate(VariantBool* result) = 0;
  // Opens the form modally on the calling thread (the host's user-interface thread) and
  // returns when it has closed: true when the dialog closed itself (a button or the
  // countdown), false when the window was closed without an answer (title bar, Escape)
  // or the events ran out. False at once, with no window, when a modal run is open
  // already in this process, and also, with one line on standard error, when no record
  // WK_ZORTANA of kRecordLength bytes is shared or no window may be shown (see "The
  // window" above).
  virtual Status DoModal(VariantBool* result) = 0;
  // As DoModal; modal_style may be null (the optional argument left out).
  virtual Status DoModal2(const std::int32_t* modal_style, VariantBool* result) = 0;
  virtual Status get_Enabled(VariantBool* result) = 0;
  virtual Status put_Enabled(VariantBool value) = 0;

 protected:
  ~MethodSet() = default;
};

// The module's exports, as dlsym finds them.
using DllGetClassObjectFn = Status (*)(const Guid& clsid, const Guid& iid, void** out);
using CfDllGetClassObjectByNameFn = Status (*)(const char16_t* name, const Guid& iid, void** out);
using DllCanUnloadNowFn = Status (*)();
using DllRegisterServerFn = Status (*)();

// A new F-ZOR object from the module's class factory by name, or null; the caller
// releases it.
inline MethodSet* create_form(CfDllGetClassObjectByNameFn by_name) {
  ClassFactory* factory = nullptr;
  if (by_name == nullptr ||
      by_name(kFormNameWide, kIidClassFactory, reinterpret_cast<void**>(&factory)) != kOk) {
    return nullptr;
  }
  MethodSet* form = nullptr;
  if (factory->CreateInstance(nullptr, kIidMethodSet, reinterpret_cast<void**>(&form)) != kOk) {
    form = nullptr;
  }
  factory->Release();
  return form;
}
#endif

}  // namespace mzor

extern "C" {
// Makes the host's storage the exchange record of that name and length in this
// process: the dialog binds the same bytes. Share WK_ZORTANA before DoModal and keep the
// bytes alive while a modal run is open; withdrawn (and perhaps shared anew with other
// storage) between runs, the record is bound anew at the next delivery, so the dialog
// never writes to bytes the host took back. Returns
//    0  shared (also when the same storage is shared again under the same name);
//   -1  a null or empty name, null bytes or a length of 0;
//   -2  the name is already shared with other storage;
//   -3  the name is WK_ZORTANA and the length is not kRecordLength (575).
int ZorrtShareRecord(const char* name, void* bytes, std::size_t length);
// Withdraws a shared name (the storage stays the host's and the dialog stops using it).
void ZorrtWithdrawRecord(const char* name);
// Makes the next modal runs take their events from this script instead of a window
// (e.g. "click:2" or "tick*30"; see the headless backend), for tests and scripted
// hosts. Ticks reach the form only while its countdown runs. A null or empty script
// means none: the runs show a real window again. Returns 0, or -1 with one line on
// standard error when the script does not parse or is longer than 1 MiB (1,048,576
// bytes); the script in use then stays.
int ZorrtUseEventScript(const char* script);
}
