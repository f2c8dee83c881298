#include "host/win32/ComRecord.h"

#include <windows.h>
// ocidl.h and oleauto.h need the types of windows.h first.
#include <ocidl.h>
#include <oleauto.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <string>

#include "host/win32/DispatchError.h"
#include "host/win32/DispatchObject.h"
#include "host/win32/FactoryObject.h"
#include "host/win32/RecordMembers.h"
#include "host/win32/RecordText.h"
#include "host/win32/ScriptValue.h"
#include "host/win32/TypeInfo.h"
#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "runtime/Lock.h"
#include "runtime/RecordRegistry.h"

// COM objects end through Release, never by a delete through an interface pointer;
// the interfaces' destructors are not virtual by the binary standard.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace zortana::runtime {
namespace {

using record::Field;

const IID kIidRecord = std::bit_cast<IID>(mzor::kIidRecord);
const CLSID kClsidRecord = std::bit_cast<CLSID>(mzor::kClsidRecord);
constexpr wchar_t kSource[] = L"Zortana.Record";

// The process's one record of the Record objects, shared while g_views > 0.
record::RecordBuffer g_record{};
long g_views = 0;
// Guards g_record and g_views. The two counts below are atomic instead, because they are changed
// and read without this lock.
Lock g_lock;
std::atomic<long> g_objects{0};  // Record objects and factories alive
std::atomic<long> g_locks{0};    // LockServer

// The module that holds this code: zorrt.dll, whose type library describes Record.
HINSTANCE own_module() {
  HMODULE module = nullptr;
  // Looks the module up by the address of this very function, so no file name is needed. The
  // reference count is left unchanged, so there is no handle to free.
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&own_module), &module);
  return module;
}

// Widens byte by byte, which is right for ASCII only.
std::wstring wide(std::string_view ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

// Starts a view: the first makes the record blank and shares it. False when the
// process's host shares WK_ZORTANA with storage of its own.
bool open_view() {
  const Held held(g_lock);
  if (g_views == 0) {
    // Blanked before it is shared, so whoever finds the record by name never sees values left from
    // earlier views.
    record::fill_blank(g_record);
    const auto status = RecordRegistry::instance().share(
        record::kRecordName, std::span<std::byte>(g_record.data(), g_record.size()));
    // g_views is still 0 here, so the next attempt blanks and shares again.
    if (status != RecordStatus::Ok) return false;
  }
  ++g_views;
  return true;
}

// Ends a view: the last withdraws the record, so the name is free for anyone.
void close_view() {
  const Held held(g_lock);
  // Withdrawn under the same lock as the count: otherwise a new first view could try to share the
  // name before the old entry is gone.
  if (--g_views == 0) RecordRegistry::instance().withdraw(record::kRecordName);
}

class Record final : public DispatchObject {
 public:
  Record() : DispatchObject(kIidRecord, type_info_of(own_module(), kIidRecord)) { ++g_objects; }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* error,
                                   UINT* arg_error) override;

  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** out) override {
    if (out == nullptr) return E_POINTER;
    *out = type_info_of(own_module(), kClsidRecord);
    return *out != nullptr ? S_OK : E_UNEXPECTED;
  }

 private:
  ~Record() override {
    close_view();
    --g_objects;
  }
  HRESULT get(const RecordMember& m, VARIANT* result);
  HRESULT put(const RecordMember& m, const VARIANT& value, LCID locale, EXCEPINFO* error);
  HRESULT put_text(Field f, const VARIANT& value, LCID locale, EXCEPINFO* error);
  HRESULT put_integer(Field f, const VARIANT& value, EXCEPINFO* error);
  HRESULT put_bytes(const VARIANT& value, EXCEPINFO* error);
  // A value of the wrong kind is DISP_E_TYPEMISMATCH, a number out of range
  // DISP_E_OVERFLOW, a value of the right kind that does not fit E_INVALIDARG.
  HRESULT refuse(const std::wstring& why, EXCEPINFO* error, HRESULT status = E_INVALIDARG) {
    return dispatch_exception(error, kSource, why, status, kIidRecord);
  }
};

HRESULT Record::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                       VARIANT* result, EXCEPINFO* error, UINT* arg_error) {
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  const RecordMember* m = record_member(id);
  if (m == nullptr) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  const DISPPARAMS& p = params != nullptr ? *params : none;
  if (m->kind == RecordMemberKind::Clear) {
    if ((flags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
    if (p.cArgs != 0) return DISP_E_BADPARAMCOUNT;
    const Held held(g_lock);
    record::fill_blank(g_record);
    return S_OK;
  }
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
    if (p.cArgs != 1) return DISP_E_BADPARAMCOUNT;
    if (arg_error != nullptr) *arg_error = 0;
    return put(*m, p.rgvarg[0], locale, error);
  }
  if ((flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) == 0) return DISP_E_MEMBERNOTFOUND;
  if (p.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  if (result == nullptr) return S_OK;
  return get(*m, result);
}

HRESULT Record::get(const RecordMember& m, VARIANT* result) {
  VariantInit(result);
  const Held held(g_lock);
  if (m.kind == RecordMemberKind::Bytes) {
    // An array of variants, each a byte: script clients read it as they read their own
    // arrays (VBScript's UBound and b(i), JScript's new VBArray(b).toArray()), which an
    // array of bare bytes they cannot.
    SAFEARRAY* bytes = SafeArrayCreateVector(VT_VARIANT, 0, ULONG(g_record.size()));
    if (bytes == nullptr) return E_OUTOFMEMORY;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(bytes, &data))) {
      SafeArrayDestroy(bytes);
      return E_OUTOFMEMORY;
    }
    auto* items = static_cast<VARIANT*>(data);
    for (std::size_t i = 0; i < g_record.size(); ++i) {
      items[i].vt = VT_UI1;
      items[i].bVal = BYTE(g_record[i]);
    }
    SafeArrayUnaccessData(bytes);
    result->vt = VT_ARRAY | VT_VARIANT;
    result->parray = bytes;
    return S_OK;
  }
  const Field f = *m.field;
  const record::ExchangeRecord r(g_record.data());
  if (m.kind == RecordMemberKind::Text) {
    const std::wstring text = decode_field_text(r.text(f));
    result->bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
    if (result->bstrVal == nullptr) return E_OUTOFMEMORY;
    result->vt = VT_BSTR;
  } else if (record::layout(f).encoding == record::Encoding::Unsigned) {
    result->vt = VT_I4;
    result->lVal = r.unsigned_integer(f);
  } else {
    result->vt = VT_I2;
    result->iVal = r.integer(f);
  }
  return S_OK;
}

HRESULT Record::put(const RecordMember& m, const VARIANT& value, LCID locale, EXCEPINFO* error) {
  switch (m.kind) {
    case RecordMemberKind::Text:
      return put_text(*m.field, value, locale, error);
    case RecordMemberKind::Integer:
      return put_integer(*m.field, value, error);
    case RecordMemberKind::Bytes:
      return put_bytes(value, error);
    default:
      return refuse(wide(record::layout(*m.field).name) +
                        L" is the dialog's answer: it can be read, not written",
                    error);
  }
}

HRESULT Record::put_text(Field f, const VARIANT& value, LCID locale, EXCEPINFO* error) {
  const auto name = wide(record::layout(f).name);
  const ScriptText text = script_text(value, locale);
  if (text.status != S_OK) {
    return refuse(name + L" takes a text; " + text.shown + L" is not one", error, text.status);
  }
  std::string bytes;
  std::wstring why;
  if (!encode_field_text(f, text.text, &bytes, &why)) return refuse(why, error);
  const Held held(g_lock);
  std::memcpy(g_record.data() + record::layout(f).offset, bytes.data(), bytes.size());
  return S_OK;
}

// The 16 bits of an integer field, written as a signed or as an unsigned number.
constexpr std::int64_t kIntegerLow = -32768;
constexpr std::int64_t kIntegerHigh = 65535;

HRESULT Record::put_integer(Field f, const VARIANT& value, EXCEPINFO* error) {
  const ScriptNumber n = script_number(value, kIntegerLow, kIntegerHigh, true);
  if (n.status != S_OK) {
    return refuse(wide(record::layout(f).name) + L" takes a whole number from -32768 to 65535; " +
                      n.shown + L" is not one",
                  error, n.status);
  }
  const Held held(g_lock);
  record::ExchangeRecord(g_record.data()).set_unsigned_integer(f, std::uint16_t(n.value));
  return S_OK;
}

HRESULT Record::put_bytes(const VARIANT& value, EXCEPINFO* error) {
  // Read whole first: a refused array leaves the record as it was.
  record::RecordBuffer taken{};
  std::wstring why;
  const HRESULT read = script_bytes(value, taken, &why);
  if (read != S_OK) {
    return refuse(L"Bytes takes an array of exactly " + std::to_wstring(taken.size()) +
                      L" numbers from 0 to 255 (the whole record); " + why,
                  error, read);
  }
  const Held held(g_lock);
  g_record = taken;
  return S_OK;
}

class Factory final : public FactoryObject {
 public:
  Factory() { ++g_objects; }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    // Opened before the Record exists, because the Record's destructor will close it.
    if (!open_view()) {
      dispatch_exception(nullptr, kSource,
                         L"WK_ZORTANA is shared already by this process's host with storage "
                         L"of its own; a Record object cannot share it too",
                         E_FAIL, IID_IClassFactory);
      return E_FAIL;
    }
    auto* made = new (std::nothrow) Record();
    if (made == nullptr) {
      // No Record was made whose destructor could close the view, so it is closed here.
      close_view();
      return E_OUTOFMEMORY;
    }
    const HRESULT hr = made->QueryInterface(iid, out);
    // Drops the creator's reference. After a failed query it was the last one, so the Record ends
    // and closes its view.
    made->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    g_locks += lock != FALSE ? 1 : -1;
    return S_OK;
  }

 private:
  ~Factory() override { --g_objects; }
};

}  // namespace

IClassFactory* make_record_factory() {
  // Null when memory runs out, so the caller must check.
  return new (std::nothrow) Factory();
}

bool record_server_in_use() {
  // Factories are counted among the objects, so a client that holds only a factory keeps the
  // server in use.
  return g_objects.load() > 0 || g_locks.load() > 0;
}

}  // namespace zortana::runtime
