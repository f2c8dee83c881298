// Zortana.Record takes only what a field holds, for every kind of variant a client can
// pass, including those no script engine makes (64-bit integers, currency, decimals,
// references, typed arrays): a table of values per kind of property, each with the
// status the exception carries (or S_OK) and what the field then holds. A refused value
// leaves the record as it was. Prints one line per failed case; the exit status is the
// number of failures.
//
//   recordvalues   (zorrt.dll registered)

#include <windows.h>
// oleauto.h needs the types of windows.h first.
#include <oleauto.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "zortana/mzor.h"

namespace {

int g_failures = 0;

void check(bool ok, const std::string& what) {
  if (!ok) {
    ++g_failures;
    std::printf("FAIL %s\n", what.c_str());
  }
}

std::string narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s.push_back(c < 0x80 ? char(c) : '?');
  return s;
}

std::string hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(hr));
  return text;
}

struct Outcome {
  HRESULT status;  // S_OK, or the scode of the exception
  std::wstring description;
};

// One call through IDispatch as a script engine makes it (US English locale).
Outcome call(IDispatch* r, const wchar_t* member, WORD flags, VARIANT* arg, VARIANT* result) {
  DISPID id = 0;
  LPOLESTR name = const_cast<LPOLESTR>(member);
  if (r->GetIDsOfNames(IID_NULL, &name, 1, 0x0409, &id) != S_OK) return {DISP_E_UNKNOWNNAME, {}};
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS p{arg, nullptr, arg != nullptr ? 1u : 0u, 0};
  if (flags == DISPATCH_PROPERTYPUT) {
    p.rgdispidNamedArgs = &put;
    p.cNamedArgs = 1;
  }
  EXCEPINFO error{};
  if (result != nullptr) VariantInit(result);
  const HRESULT hr = r->Invoke(id, IID_NULL, 0x0409, flags, &p, result, &error, nullptr);
  Outcome o{hr, error.bstrDescription != nullptr
                    ? std::wstring(error.bstrDescription, SysStringLen(error.bstrDescription))
                    : std::wstring()};
  if (hr == DISP_E_EXCEPTION) o.status = error.scode;
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrSource);
  return o;
}

// The property read back as text: a number in decimal, a string as it is.
std::wstring read_back(IDispatch* r, const wchar_t* member) {
  VARIANT v;
  if (call(r, member, DISPATCH_PROPERTYGET, nullptr, &v).status != S_OK) return L"(unreadable)";
  VARIANT text;
  VariantInit(&text);
  std::wstring shown = L"(no text)";
  if (SUCCEEDED(VariantChangeTypeEx(&text, &v, 0x0409, 0, VT_BSTR))) {
    shown = std::wstring(text.bstrVal, SysStringLen(text.bstrVal));
  }
  VariantClear(&text);
  VariantClear(&v);
  return shown;
}

VARIANT of(VARTYPE type) {
  VARIANT v;
  VariantInit(&v);
  v.vt = type;
  return v;
}
VARIANT i8(std::int64_t n) {
  VARIANT v = of(VT_I8);
  v.llVal = n;
  return v;
}
VARIANT r8(double n) {
  VARIANT v = of(VT_R8);
  v.dblVal = n;
  return v;
}
VARIANT text(const wchar_t* s) {
  VARIANT v = of(VT_BSTR);
  v.bstrVal = SysAllocString(s);
  return v;
}
VARIANT decimal(std::uint32_t digits, BYTE scale, bool negative = false) {
  VARIANT v;
  VariantInit(&v);
  v.decVal.Lo32 = digits;
  v.decVal.scale = scale;
  v.decVal.sign = negative ? DECIMAL_NEG : 0;
  v.vt = VT_DECIMAL;  // over the decimal's reserved word
  return v;
}

struct Case {
  const char* label;
  VARIANT value;        // owned by the table: cleared after the run
  HRESULT status;       // S_OK or the exception's scode
  const wchar_t* then;  // the property read back afterwards
};

// Puts each value and compares the status and the property afterwards; a refusal must
// carry a description naming the property.
void run(IDispatch* r, const wchar_t* member, const wchar_t* start, std::vector<Case>& cases) {
  for (Case& c : cases) {
    VARIANT reset = text(start);
    call(r, member, DISPATCH_PROPERTYPUT, &reset, nullptr);
    VariantClear(&reset);
    const Outcome o = call(r, member, DISPATCH_PROPERTYPUT, &c.value, nullptr);
    const std::wstring now = read_back(r, member);
    const std::string what = narrow(member) + " = " + c.label;
    check(o.status == c.status, what + ": status " + hex(o.status) + ", wanted " + hex(c.status) +
                                    " (" + narrow(o.description) + ")");
    check(now == c.then,
          what + ": then reads '" + narrow(now) + "', wanted '" + narrow(c.then) + "'");
    if (c.status != S_OK) {
      check(o.description.find(member) != std::wstring::npos,
            what + ": the description names the property: '" + narrow(o.description) + "'");
    }
    VariantClear(&c.value);
  }
}

void integers(IDispatch* r) {
  VARIANT i1 = of(VT_I1), ui1 = of(VT_UI1), i2 = of(VT_I2), ui2 = of(VT_UI2), i4 = of(VT_I4),
          ui4 = of(VT_UI4), int_ = of(VT_INT), uint_ = of(VT_UINT), ui8 = of(VT_UI8),
          ui8_small = of(VT_UI8), r4 = of(VT_R4), r4_half = of(VT_R4), cy = of(VT_CY),
          cy_half = of(VT_CY), boolean = of(VT_BOOL), date = of(VT_DATE), error = of(VT_ERROR),
          object = of(VT_DISPATCH), unknown = of(VT_UNKNOWN), bytes = of(VT_ARRAY | VT_UI1),
          by_ref_i2 = of(VT_BYREF | VT_I2), by_ref_variant = of(VT_BYREF | VT_VARIANT);
  i1.cVal = -5;
  ui1.bVal = 200;
  i2.iVal = -32768;
  ui2.uiVal = 65535;
  i4.lVal = 65536;
  ui4.ulVal = 4294967295u;
  int_.intVal = 7;
  uint_.uintVal = 8;
  ui8.ullVal = std::numeric_limits<std::uint64_t>::max();
  ui8_small.ullVal = 9;
  r4.fltVal = 2.0f;
  r4_half.fltVal = 0.5f;
  cy.cyVal.int64 = 120000;  // 12.0000
  cy_half.cyVal.int64 = 15000;
  boolean.boolVal = VARIANT_TRUE;
  date.date = 45000;
  error.scode = DISP_E_PARAMNOTFOUND;
  object.pdispVal = r;  // never asked for a value: taken as an object
  r->AddRef();
  bytes.parray = SafeArrayCreateVector(VT_UI1, 0, 2);
  SHORT referenced = 77;
  by_ref_i2.piVal = &referenced;
  VARIANT inner = text(L"88");
  by_ref_variant.pvarVal = &inner;
  const HRESULT kType = DISP_E_TYPEMISMATCH, kOver = DISP_E_OVERFLOW;
  std::vector<Case> cases{
      {"VT_I1 -5", i1, S_OK, L"-5"},
      {"VT_UI1 200", ui1, S_OK, L"200"},
      {"VT_I2 -32768", i2, S_OK, L"-32768"},
      {"VT_UI2 65535 (the same 16 bits as -1)", ui2, S_OK, L"-1"},
      {"VT_I4 65536", i4, kOver, L"3"},
      {"VT_UI4 4294967295", ui4, kOver, L"3"},
      {"VT_INT 7", int_, S_OK, L"7"},
      {"VT_UINT 8", uint_, S_OK, L"8"},
      {"VT_I8 1234", i8(1234), S_OK, L"1234"},
      {"VT_I8 -9223372036854775808", i8(std::numeric_limits<std::int64_t>::min()), kOver, L"3"},
      {"VT_UI8 max", ui8, kOver, L"3"},
      {"VT_UI8 9", ui8_small, S_OK, L"9"},
      {"VT_R4 2", r4, S_OK, L"2"},
      {"VT_R4 0.5", r4_half, kType, L"3"},
      {"VT_R8 1000", r8(1000), S_OK, L"1000"},
      {"VT_R8 -0", r8(-0.0), S_OK, L"0"},
      {"VT_R8 1.5", r8(1.5), kType, L"3"},
      {"VT_R8 3000000000", r8(3e9), kOver, L"3"},
      {"VT_R8 65535.5 (past the range)", r8(65535.5), kOver, L"3"},
      {"VT_R8 -3.25", r8(-3.25), kType, L"3"},
      {"VT_R8 NaN", r8(std::nan("")), kType, L"3"},
      {"VT_R8 infinity", r8(HUGE_VAL), kOver, L"3"},
      {"VT_CY 12", cy, S_OK, L"12"},
      {"VT_CY 1.5", cy_half, kType, L"3"},
      {"VT_DECIMAL 42", decimal(42, 0), S_OK, L"42"},
      {"VT_DECIMAL 3.0", decimal(30, 1), S_OK, L"3"},
      {"VT_DECIMAL -1.5", decimal(15, 1, true), kType, L"3"},
      {"VT_DECIMAL 70000", decimal(70000, 0), kOver, L"3"},
      {"VT_BSTR \"-32768\"", text(L"-32768"), S_OK, L"-32768"},
      {"VT_BSTR \"+65535\"", text(L"+65535"), S_OK, L"-1"},
      {"VT_BSTR \"007\"", text(L"007"), S_OK, L"7"},
      {"VT_BSTR \"65536\"", text(L"65536"), kOver, L"3"},
      {"VT_BSTR of 20 digits", text(L"99999999999999999999"), kOver, L"3"},
      {"VT_BSTR \"1e3\"", text(L"1e3"), kType, L"3"},
      {"VT_BSTR \"&H10\"", text(L"&H10"), kType, L"3"},
      {"VT_BSTR \"0x10\"", text(L"0x10"), kType, L"3"},
      {"VT_BSTR \" 5\"", text(L" 5"), kType, L"3"},
      {"VT_BSTR \"5 \"", text(L"5 "), kType, L"3"},
      {"VT_BSTR \"1.0\"", text(L"1.0"), kType, L"3"},
      {"VT_BSTR \"--1\"", text(L"--1"), kType, L"3"},
      {"VT_BSTR \"+\"", text(L"+"), kType, L"3"},
      {"VT_BSTR \"\"", text(L""), kType, L"3"},
      {"VT_BSTR of an Arabic-Indic digit", text(L"\u0663"), kType, L"3"},
      {"VT_BOOL true", boolean, kType, L"3"},
      {"VT_DATE", date, kType, L"3"},
      {"VT_EMPTY", of(VT_EMPTY), kType, L"3"},
      {"VT_NULL", of(VT_NULL), kType, L"3"},
      {"VT_ERROR (a missing argument)", error, kType, L"3"},
      {"VT_DISPATCH", object, kType, L"3"},
      {"VT_UNKNOWN null", unknown, kType, L"3"},
      {"VT_ARRAY|VT_UI1", bytes, kType, L"3"},
      // References stay the caller's: clearing them frees nothing.
      {"VT_BYREF|VT_I2 77", by_ref_i2, S_OK, L"77"},
      {"VT_BYREF|VT_VARIANT \"88\"", by_ref_variant, S_OK, L"88"},
  };
  run(r, L"POS_X", L"3", cases);
  VariantClear(&inner);
}

void texts(IDispatch* r) {
  VARIANT i4 = of(VT_I4), cy = of(VT_CY), boolean = of(VT_BOOL), date = of(VT_DATE),
          object = of(VT_DISPATCH), array = of(VT_ARRAY | VT_VARIANT);
  i4.lVal = -12;
  cy.cyVal.int64 = 15000;
  boolean.boolVal = VARIANT_FALSE;
  date.date = 45000;
  object.pdispVal = r;
  r->AddRef();
  array.parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  const HRESULT kType = DISP_E_TYPEMISMATCH;
  std::vector<Case> cases{
      {"VT_BSTR", text(L"hola"), S_OK, L"hola"},
      {"VT_I4 -12", i4, S_OK, L"-12"},
      {"VT_R8 2.5 (US English)", r8(2.5), S_OK, L"2.5"},
      {"VT_CY 1.5", cy, S_OK, L"1.5"},
      {"VT_BOOL false", boolean, kType, L"before"},
      {"VT_DATE", date, kType, L"before"},
      {"VT_EMPTY", of(VT_EMPTY), kType, L"before"},
      {"VT_NULL", of(VT_NULL), kType, L"before"},
      {"VT_DISPATCH", object, kType, L"before"},
      {"VT_ARRAY|VT_VARIANT", array, kType, L"before"},
      {"VT_BSTR of 51 characters", text(std::wstring(51, L'x').c_str()), E_INVALIDARG, L"before"},
  };
  run(r, L"TITLE", L"before", cases);
}

// An array of the type, of 575 elements from the lower bound, each set by fill.
template <class T, class Fill>
VARIANT array_of(VARTYPE type, LONG low, Fill fill, ULONG count = 575) {
  SAFEARRAYBOUND bound{count, low};
  VARIANT v = of(VARTYPE(VT_ARRAY | type));
  v.parray = SafeArrayCreate(type, 1, &bound);
  void* data = nullptr;
  SafeArrayAccessData(v.parray, &data);
  for (ULONG i = 0; i < count; ++i) fill(static_cast<T*>(data)[i], i);
  SafeArrayUnaccessData(v.parray);
  return v;
}

// The array as the variant names it, whatever its elements are (the array keeps its own
// record of them, by which it is destroyed).
VARIANT retyped(VARIANT array, VARTYPE type) {
  array.vt = VARTYPE(VT_ARRAY | type);
  return array;
}

// The record's bytes as Bytes gives them: 575 variants, each a byte.
std::vector<int> read_bytes(IDispatch* r, std::string* kind) {
  VARIANT v;
  std::vector<int> out;
  if (call(r, L"Bytes", DISPATCH_PROPERTYGET, nullptr, &v).status != S_OK) return out;
  *kind = hex(v.vt);
  if (v.vt == (VT_ARRAY | VT_VARIANT) && SafeArrayGetDim(v.parray) == 1) {
    LONG low = 0, high = -1;
    SafeArrayGetLBound(v.parray, 1, &low);
    SafeArrayGetUBound(v.parray, 1, &high);
    void* data = nullptr;
    SafeArrayAccessData(v.parray, &data);
    for (LONG i = 0; i <= high - low; ++i) {
      const VARIANT& item = static_cast<VARIANT*>(data)[i];
      out.push_back(item.vt == VT_UI1 ? item.bVal : -1);
    }
    SafeArrayUnaccessData(v.parray);
  }
  VariantClear(&v);
  return out;
}

void bytes(IDispatch* r) {
  std::string kind;
  call(r, L"Clear", DISPATCH_METHOD, nullptr, nullptr);
  const std::vector<int> blank = read_bytes(r, &kind);
  check(kind == hex(VT_ARRAY | VT_VARIANT) && blank.size() == 575 && blank[6] == ' ',
        "Bytes reads as 575 variants, each a byte (type " + kind + ")");
  auto pattern = [](ULONG i) { return int((i * 7 + 1) % 256); };
  auto variant_i4 = [&](VARIANT& e, ULONG i) {
    e.vt = VT_I4;
    e.lVal = pattern(i);
  };
  auto variant_with = [&](ULONG at, VARIANT odd) {
    return [=](VARIANT& e, ULONG i) {
      if (i == at) {
        e = odd;
      } else {
        e.vt = VT_I4;
        e.lVal = pattern(i);
      }
    };
  };
  VARIANT big = of(VT_I4), half = of(VT_R8), boolean = of(VT_BOOL);
  big.lVal = 256;
  half.dblVal = 1.5;
  boolean.boolVal = VARIANT_TRUE;
  VARIANT by_ref = array_of<VARIANT>(VT_VARIANT, 0, variant_i4);
  VARIANT by_ref_outer = of(VT_BYREF | VT_VARIANT);
  by_ref_outer.pvarVal = &by_ref;
  SAFEARRAYBOUND square[2] = {{25, 0}, {23, 0}};
  VARIANT two_dimensions = of(VT_ARRAY | VT_UI1);
  two_dimensions.parray = SafeArrayCreate(VT_UI1, 2, square);
  struct ByteCase {
    const char* label;
    VARIANT value;
    HRESULT status;
  };
  const HRESULT kType = DISP_E_TYPEMISMATCH, kOver = DISP_E_OVERFLOW;
  std::vector<ByteCase> cases{
      {"variants (VT_I4)", array_of<VARIANT>(VT_VARIANT, 0, variant_i4), S_OK},
      {"variants from index 1", array_of<VARIANT>(VT_VARIANT, 1, variant_i4), S_OK},
      {"VT_UI1", array_of<BYTE>(VT_UI1, 0, [&](BYTE& b, ULONG i) { b = BYTE(pattern(i)); }), S_OK},
      {"VT_I2", array_of<SHORT>(VT_I2, 0, [&](SHORT& b, ULONG i) { b = SHORT(pattern(i)); }), S_OK},
      {"VT_R8", array_of<double>(VT_R8, 0, [&](double& b, ULONG i) { b = pattern(i); }), S_OK},
      {"VT_DECIMAL",
       array_of<DECIMAL>(VT_DECIMAL, 0,
                         [&](DECIMAL& d, ULONG i) {
                           d = DECIMAL{};
                           d.Lo32 = ULONG(pattern(i));
                         }),
       S_OK},
      {"a reference to variants", by_ref_outer, S_OK},
      {"variants, one 256", array_of<VARIANT>(VT_VARIANT, 0, variant_with(9, big)), kOver},
      {"variants, one -1",
       array_of<VARIANT>(VT_VARIANT, 0,
                         [&](VARIANT& e, ULONG i) {
                           e.vt = VT_I4;
                           e.lVal = i == 3 ? -1 : pattern(i);
                         }),
       kOver},
      {"variants, one 1.5", array_of<VARIANT>(VT_VARIANT, 0, variant_with(9, half)), kType},
      {"variants, one True", array_of<VARIANT>(VT_VARIANT, 0, variant_with(9, boolean)), kType},
      {"variants, one a text",
       array_of<VARIANT>(VT_VARIANT, 0,
                         [&](VARIANT& e, ULONG i) {
                           if (i == 9) {
                             e.vt = VT_BSTR;
                             e.bstrVal = SysAllocString(L"7");
                           } else {
                             variant_i4(e, i);
                           }
                         }),
       kType},
      {"texts", array_of<BSTR>(VT_BSTR, 0, [](BSTR& b, ULONG) { b = SysAllocString(L"1"); }),
       kType},
      // The variant's type and the array's own must agree: elements of another size
      // or kind are never copied as the type claimed.
      {"variants the variant calls VT_I2",
       retyped(array_of<VARIANT>(VT_VARIANT, 0, variant_i4), VT_I2), kType},
      {"texts the variant calls VT_I4",
       retyped(array_of<BSTR>(VT_BSTR, 0, [](BSTR& b, ULONG) { b = SysAllocString(L"1"); }), VT_I4),
       kType},
      {"574 variants", array_of<VARIANT>(VT_VARIANT, 0, variant_i4, 574), E_INVALIDARG},
      {"two dimensions", two_dimensions, kType},
      {"a text", text(L"Bytes"), kType},
      {"an object",
       [&] {
         VARIANT o = of(VT_DISPATCH);
         o.pdispVal = r;
         r->AddRef();
         return o;
       }(),
       kType},
  };
  for (ByteCase& c : cases) {
    call(r, L"Clear", DISPATCH_METHOD, nullptr, nullptr);
    const Outcome o = call(r, L"Bytes", DISPATCH_PROPERTYPUT, &c.value, nullptr);
    const std::vector<int> now = read_bytes(r, &kind);
    bool pattern_now = now.size() == 575;
    for (ULONG i = 0; pattern_now && i < 575; ++i) pattern_now = now[i] == pattern(i);
    const std::string what = std::string("Bytes = ") + c.label;
    check(o.status == c.status, what + ": status " + hex(o.status) + ", wanted " + hex(c.status) +
                                    " (" + narrow(o.description) + ")");
    check(c.status == S_OK ? pattern_now : now == blank,
          what + (c.status == S_OK ? ": the record holds the array" : ": the record unchanged"));
    if (c.status != S_OK) {
      check(o.description.find(L"Bytes takes an array of exactly 575 numbers from 0 to 255") == 0,
            what + ": described: '" + narrow(o.description) + "'");
    }
    VariantClear(&c.value);
  }
  VariantClear(&by_ref);
}

}  // namespace

int main() {
  CoInitialize(nullptr);
  IDispatch* r = nullptr;
  const HRESULT made =
      CoCreateInstance(std::bit_cast<CLSID>(mzor::kClsidRecord), nullptr, CLSCTX_INPROC_SERVER,
                       IID_IDispatch, reinterpret_cast<void**>(&r));
  check(made == S_OK && r != nullptr, "CoCreateInstance(Zortana.Record)");
  if (r != nullptr) {
    integers(r);
    texts(r);
    bytes(r);
    r->Release();
  }
  CoUninitialize();
  std::printf("record values: %d failure(s)\n", g_failures);
  return g_failures;
}
