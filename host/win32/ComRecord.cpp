/*
 * Serves COM Record objects that are all views of one record buffer in the process. The factory
 * opens a view before it makes a Record: the first view blanks the buffer and shares it through
 * RecordRegistry, and the end of the last one withdraws it. Invoke looks up the member behind a
 * dispatch id and then clears the record, reads from it or writes to it, holding g_lock while the
 * buffer is touched. Live objects and server locks are counted separately from views, for
 * record_server_in_use.
 */
#include "host/win32/ComRecord.h"

#include <windows.h>
// ocidl.h and oleauto.h need the types of windows.h first.
#include <ocidl.h>
#include <oleauto.h>

#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "host/win32/DispatchError.h"
#include "host/win32/DispatchObject.h"
#include "host/win32/FactoryObject.h"
#include "host/win32/RecordMembers.h"
#include "host/win32/RecordText.h"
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

// A view must be open before a Record is made, because the destructor closes one and the
// constructor opens none.
class Record final : public DispatchObject {
 public:
  Record() : DispatchObject(kIidRecord, type_info_of(own_module(), kIidRecord)) { ++g_objects; }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* error, UINT* arg_error) override;

  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** out) override {
    if (out == nullptr) return E_POINTER;
    *out = type_info_of(own_module(), kClsidRecord);
    return *out != nullptr ? S_OK : E_UNEXPECTED;
  }

 private:
  ~Record() override {
    // The view is closed before the object count drops, so the server still counts as in use while
    // the record is being withdrawn.
    close_view();
    --g_objects;
  }
  HRESULT get(const RecordMember& m, VARIANT* result);
  HRESULT put(const RecordMember& m, const VARIANT& value, EXCEPINFO* error);
  HRESULT put_text(Field f, const VARIANT& value, EXCEPINFO* error);
  HRESULT put_integer(Field f, const VARIANT& value, EXCEPINFO* error);
  HRESULT put_bytes(const VARIANT& value, EXCEPINFO* error);
  HRESULT refuse(const std::wstring& why, EXCEPINFO* error) {
    return dispatch_exception(error, kSource, why, E_INVALIDARG, kIidRecord);
  }
};

HRESULT Record::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                       EXCEPINFO* error, UINT* arg_error) {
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
    // A put has a single argument, so an error can only concern index 0; it is set before the
    // value is looked at.
    if (arg_error != nullptr) *arg_error = 0;
    return put(*m, p.rgvarg[0], error);
  }
  // The method flag is accepted for reads too, since automation clients may not tell a property
  // read from a call without arguments.
  if ((flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) == 0) return DISP_E_MEMBERNOTFOUND;
  if (p.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  if (result == nullptr) return S_OK;
  return get(*m, result);
}

HRESULT Record::get(const RecordMember& m, VARIANT* result) {
  VariantInit(result);
  const Held held(g_lock);
  // Handled before m.field is dereferenced below. The caller gets a copy of the record, so
  // changing the array does not change the record.
  if (m.kind == RecordMemberKind::Bytes) {
    SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, ULONG(g_record.size()));
    if (bytes == nullptr) return E_OUTOFMEMORY;
    void* data = nullptr;
    SafeArrayAccessData(bytes, &data);
    std::memcpy(data, g_record.data(), g_record.size());
    SafeArrayUnaccessData(bytes);
    result->vt = VT_ARRAY | VT_UI1;
    result->parray = bytes;
    return S_OK;
  }
  const Field f = *m.field;
  const record::ExchangeRecord r(g_record.data());
  if (m.kind == RecordMemberKind::Text) {
    const std::wstring text = decode_field_text(r.text(f));
    result->bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
    // The type is set only after the allocation succeeds; on failure the result stays VT_EMPTY and
    // the caller frees nothing.
    if (result->bstrVal == nullptr) return E_OUTOFMEMORY;
    result->vt = VT_BSTR;
  } else if (record::layout(f).encoding == record::Encoding::Unsigned) {
    // VT_I4 because the upper half of the unsigned 16-bit range does not fit VT_I2: 40000 would
    // arrive as -25536.
    result->vt = VT_I4;
    result->lVal = r.unsigned_integer(f);
  } else {
    result->vt = VT_I2;
    result->iVal = r.integer(f);
  }
  return S_OK;
}

HRESULT Record::put(const RecordMember& m, const VARIANT& value, EXCEPINFO* error) {
  switch (m.kind) {
    case RecordMemberKind::Text:
      return put_text(*m.field, value, error);
    case RecordMemberKind::Integer:
      return put_integer(*m.field, value, error);
    case RecordMemberKind::Bytes:
      return put_bytes(value, error);
    default:
      // Invoke deals with Clear before it calls put, so that kind does not get here.
      return refuse(wide(record::layout(*m.field).name) +
                        L" is the dialog's answer: it can be read, not written",
                    error);
  }
}

HRESULT Record::put_text(Field f, const VARIANT& value, EXCEPINFO* error) {
  const auto name = wide(record::layout(f).name);
  VARIANT text;
  VariantInit(&text);
  // The conversion accepts more than strings: the number 12 becomes the text "12".
  if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(&value), 0, VT_BSTR))) {
    return refuse(name + L" takes a text", error);
  }
  std::string bytes;
  std::wstring why;
  // Encoded into a local first, so a refused text leaves the record untouched and the lock is not
  // held during the conversion. A null BSTR is a valid text of length 0.
  const bool ok = encode_field_text(
      f, std::wstring_view(text.bstrVal, text.bstrVal ? SysStringLen(text.bstrVal) : 0), &bytes,
      &why);
  // Freed here for both outcomes; bytes and why hold their own storage.
  VariantClear(&text);
  if (!ok) return refuse(why, error);
  const Held held(g_lock);
  // The length copied is that of the encoded text, so encode_field_text must not produce more than
  // the field's width, or the next field is overwritten.
  std::memcpy(g_record.data() + record::layout(f).offset, bytes.data(), bytes.size());
  return S_OK;
}

HRESULT Record::put_integer(Field f, const VARIANT& value, EXCEPINFO* error) {
  const std::wstring range =
      wide(record::layout(f).name) + L" takes a whole number from -32768 to 65535";
  VARIANT number;
  VariantInit(&number);
  // Converted to a double rather than to an integer type, which would round: 2.5 must reach the
  // check below as 2.5 to be refused.
  if (FAILED(VariantChangeType(&number, const_cast<VARIANT*>(&value), 0, VT_R8)))
    return refuse(range, error);
  // The range test below is negated so that NaN, which fails every comparison, is refused as well.
  const double v = number.dblVal;
  // A fraction or a number out of range is refused, never rounded or cut to fit.
  if (!(v >= -32768 && v <= 65535) || std::floor(v) != v) {
    wchar_t shown[40];
    std::swprintf(shown, 40, L"%.17g", v);
    return refuse(range + L"; " + shown + L" is not one", error);
  }
  const Held held(g_lock);
  // Going through int32 keeps negative input defined, as a negative double may not be converted
  // straight to an unsigned type. So -1 is stored as 65535, the same 16 bits.
  record::ExchangeRecord(g_record.data()).set_unsigned_integer(f, std::uint16_t(std::int32_t(v)));
  return S_OK;
}

HRESULT Record::put_bytes(const VARIANT& value, EXCEPINFO* error) {
  const std::wstring want = L"Bytes takes an array of exactly " + std::to_wstring(g_record.size()) +
                            L" bytes (the whole record)";
  VARIANT bytes;
  VariantInit(&bytes);
  // VariantCopyInd follows a by-reference variant and makes a copy owned here, which each exit
  // must clear. The type is tested before the dimensions, so parray is read only when it is an
  // array of bytes.
  if (FAILED(VariantCopyInd(&bytes, const_cast<VARIANT*>(&value))) ||
      bytes.vt != (VT_ARRAY | VT_UI1) || SafeArrayGetDim(bytes.parray) != 1) {
    VariantClear(&bytes);
    return refuse(want, error);
  }
  // These starting values give a count of 0 if the bounds cannot be read. The lower bound need not
  // be 0: an array from 1 to 10 counts 10 - 1 + 1 = 10.
  LONG low = 0, high = -1;
  SafeArrayGetLBound(bytes.parray, 1, &low);
  SafeArrayGetUBound(bytes.parray, 1, &high);
  const LONG count = high - low + 1;
  if (count != LONG(g_record.size())) {
    VariantClear(&bytes);
    return refuse(want + L"; the array has " + std::to_wstring(count), error);
  }
  void* data = nullptr;
  SafeArrayAccessData(bytes.parray, &data);
  {
    const Held held(g_lock);
    std::memcpy(g_record.data(), data, g_record.size());
  }
  SafeArrayUnaccessData(bytes.parray);
  VariantClear(&bytes);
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
