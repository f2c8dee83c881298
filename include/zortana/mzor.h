#pragma once
// C++ only. C hosts, and C++ hosts that just show a dialog, include <zortana/zortana.h>:
// one call, zortana_show, opens the form and returns how it ended.
//
// What a host needs to use the message dialog module M-ZOR: the fixed identifiers of
// its type library, form class and interfaces, and the names of its exports. The
// services of the zorrt runtime through which a host shares its exchange record and
// (off Windows) chooses where the dialog's events come from, ZorrtShareRecord,
// ZorrtWithdrawRecord and ZorrtUseEventScript, are C and declared in <zortana/zortana.h>,
// which this header includes.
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
// script with a real window forced make DoModal answer false at once, with one message
// (see "Messages" below) and no window. In a host that is a Qt Widgets application (a
// QApplication exists) the dialog uses that application and is modal to its active
// window; a host whose application object is a QGuiApplication or a QCoreApplication
// gets DoModal false with one line (Qt's widgets need a QApplication, and no second
// application object can be made); elsewhere the first Qt dialog makes the process's one
// QApplication, which stays until the process ends. A Qt platform (QT_QPA_PLATFORM) the
// window is not shown on counts as no display, as for zortana --backend qt; a platform
// that starts with no screen makes DoModal false with one line. The Qt part is loaded
// from zortana/libzortana-qt.so in zorrt's own folder (<prefix>/<libdir>/zortana), the
// terminal dialog from zortana/libzortana-tty.so there, each for the first run that shows
// it, never from a setting and never from the working directory: the folder is fixed
// when zorrt loads (a relative path the loader found it by, as from a relative
// LD_LIBRARY_PATH, is taken against the working directory of that moment; when it cannot
// be made absolute there, the window is refused). The first Qt dialog loads and starts
// all of that, which is most of its opening time; a host that calls zortana_prepare
// (<zortana/zortana.h>) early, from any thread, has the plugin, Qt's libraries and
// fontconfig made ready on a helper thread, and its first DoModal (which waits for that
// preparation when it is still running) opens about as soon as a later one.
//
// Messages. The one-line messages of zorrt (a refused DoModal or event script; and,
// where zorrt started Qt, Qt's own that are let through: critical ones, all of them with
// ZORTANA_DEBUG=1) go to the handler set with ZorrtSetMessageHandler; with none set, to
// standard error, but only while descriptor 2 is still the file it was when zorrt loaded
// (compared by device and inode). A host that closes descriptor 2 (another file then
// takes its number), or redirects it, gets no lines there until it calls
// ZorrtSetMessageHandler(NULL, NULL), which takes what descriptor 2 is at that moment as
// its standard error.
//
// Standard descriptors. The Qt window never starts while descriptor 0, 1 or 2 is closed:
// Qt would take the number for its display connection, and the host's reads or writes on
// it would corrupt the connection. DoModal then answers false with one line, and zorrt
// opens nothing in the host's place: open the three (on /dev/null, say) before DoModal.
//
// fork. A child forked after a Qt dialog has run in the process shares its parent's
// display connection and lacks the parent's Qt threads. In such a child, DoModal with the
// Qt window answers false at once with one line (exec a program to show a dialog from a
// child); _exit and exec end it as usual; exit flushes the C streams and ends the child
// at once with the status given, after only the exit handlers the child registered
// itself after the fork: those from before the fork (Qt's among them, which would wait
// for the parent's threads for ever) do not run in it.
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
//
// Signals (the terminal dialog). A signal the host handles stays the host's while the
// dialog is open: its handler runs and the dialog waits on (interval timers, a host's
// own SIGINT); an ignored one stays ignored. A signal that the host leaves at its
// default and whose default ends the process puts the terminal back and then ends the
// process by that signal. SIGTSTP at its default gives the terminal back while the
// process is stopped, and it is drawn again when the process continues. After DoModal
// every signal's action is as the host left it. The dialog's size is the terminal's
// own; LINES and COLUMNS do not count.

#ifndef __cplusplus
#error "<zortana/mzor.h> is C++; a C host includes <zortana/zortana.h>"
#endif

#include <cstddef>
#include <cstdint>

#include "zortana/zortana.h"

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
  // already in this process, and also, with one message line (see "Messages"), when no record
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
