#include "host/win32/ScriptValue.h"

#include <oleauto.h>

#include <cmath>
#include <cwchar>
#include <string_view>

#include "record/IntegerText.h"

namespace zortana::runtime {
namespace {

ScriptNumber refused(HRESULT status, std::wstring shown) {
  return {status, 0, std::move(shown)};
}

std::wstring shown_double(double v) {
  if (std::isinf(v)) return v > 0 ? L"Infinity" : L"-Infinity";
  wchar_t text[40];
  std::swprintf(text, 40, L"%.15g", v);
  if (std::wcstod(text, nullptr) != v) std::swprintf(text, 40, L"%.17g", v);
  return text;
}

// A string as a message shows it: quoted, and cut when long.
std::wstring shown_string(std::wstring_view s) {
  constexpr std::size_t kShown = 30;
  std::wstring out = L"the text \"";
  out += s.substr(0, kShown);
  if (s.size() > kShown) out += L"...";
  return out + L"\"";
}

ScriptNumber in_range(std::int64_t v, std::int64_t low, std::int64_t high) {
  if (v < low || v > high) return refused(DISP_E_OVERFLOW, std::to_wstring(v));
  return {S_OK, v, {}};
}

ScriptNumber from_unsigned(std::uint64_t v, std::int64_t low, std::int64_t high) {
  if (v > std::uint64_t(INT64_MAX)) return refused(DISP_E_OVERFLOW, std::to_wstring(v));
  return in_range(std::int64_t(v), low, high);
}

// A double only when it is a whole number: 1.5 is not rounded, 70000 not cut.
ScriptNumber from_double(double v, std::int64_t low, std::int64_t high) {
  if (std::isnan(v)) return refused(DISP_E_TYPEMISMATCH, L"NaN");
  if (!(v >= double(low) && v <= double(high))) return refused(DISP_E_OVERFLOW, shown_double(v));
  if (std::floor(v) != v) return refused(DISP_E_TYPEMISMATCH, shown_double(v));
  return {S_OK, std::int64_t(v), {}};
}

// Currency holds ten-thousandths: a whole number only without them.
ScriptNumber from_currency(CY v, std::int64_t low, std::int64_t high) {
  if (v.int64 % 10000 != 0) {
    double shown = 0;
    VarR8FromCy(v, &shown);
    return refused(DISP_E_TYPEMISMATCH, shown_double(shown));
  }
  return in_range(v.int64 / 10000, low, high);
}

ScriptNumber from_decimal(const DECIMAL& v, std::int64_t low, std::int64_t high) {
  DECIMAL whole{};
  double shown = 0;
  VarR8FromDec(const_cast<DECIMAL*>(&v), &shown);
  if (FAILED(VarDecFix(const_cast<DECIMAL*>(&v), &whole)) ||
      VarDecCmp(const_cast<DECIMAL*>(&v), &whole) != VARCMP_EQ) {
    return refused(DISP_E_TYPEMISMATCH, shown_double(shown));
  }
  LONG64 n = 0;
  if (FAILED(VarI8FromDec(const_cast<DECIMAL*>(&v), &n)))
    return refused(DISP_E_OVERFLOW, shown_double(shown));
  return in_range(n, low, high);
}

// Decimal digits with an optional sign, and nothing else: no spaces, no exponent, no
// hexadecimal &H or 0x form, no digits of other scripts.
ScriptNumber from_string(std::wstring_view s, std::int64_t low, std::int64_t high) {
  std::string ascii;
  bool digits = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const wchar_t c = s[i];
    const bool sign = i == 0 && (c == L'+' || c == L'-');
    const bool digit = c >= L'0' && c <= L'9';
    if (!sign && !digit) return refused(DISP_E_TYPEMISMATCH, shown_string(s));
    digits = digits || digit;
    ascii.push_back(char(c));
  }
  if (!digits) return refused(DISP_E_TYPEMISMATCH, shown_string(s));
  const auto n = record::parse_integer(ascii);
  if (!n || *n < low || *n > high) return refused(DISP_E_OVERFLOW, shown_string(s));
  return {S_OK, *n, {}};
}

bool is_number_type(VARTYPE t) {
  switch (t) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DECIMAL:
      return true;
    default:
      return false;
  }
}

// The value a reference points to, as a variant of its own (to be cleared), or false.
bool plain_copy(const VARIANT& value, VARIANT* plain) {
  VariantInit(plain);
  if (SUCCEEDED(VariantCopyInd(plain, const_cast<VARIANT*>(&value))) &&
      (plain->vt & VT_BYREF) == 0) {
    return true;
  }
  VariantClear(plain);
  return false;
}

// The size of an element of an array of numbers, by its type; 0 for a type that holds
// no numbers.
std::size_t element_size(VARTYPE t) {
  switch (t) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
      return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
      return 8;
    case VT_DECIMAL:
      return sizeof(DECIMAL);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      return 0;
  }
}

// The variant a reference to a variant points to; any other as it is.
const VARIANT& referenced(const VARIANT& value) {
  if (value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal != nullptr) return *value.pvarVal;
  return value;
}

// The element at the index as a variant of its own (to be cleared).
HRESULT element(SAFEARRAY* array, VARTYPE type, LONG index, VARIANT* item) {
  VariantInit(item);
  // A variant element is copied whole, a decimal overlays the whole variant (as in a
  // VT_DECIMAL variant), any other lands in the value part; the type is set after.
  void* slot = type == VT_VARIANT   ? static_cast<void*>(item)
               : type == VT_DECIMAL ? static_cast<void*>(&item->decVal)
                                    : static_cast<void*>(&item->llVal);
  const HRESULT got = SafeArrayGetElement(array, &index, slot);
  if (type != VT_VARIANT) item->vt = type;
  if (FAILED(got)) VariantInit(item);
  return got;
}

}  // namespace

ScriptNumber script_number(const VARIANT& value, std::int64_t low, std::int64_t high,
                           bool strings) {
  if ((value.vt & VT_BYREF) != 0) {
    VARIANT plain;
    if (!plain_copy(value, &plain)) {
      return refused(DISP_E_TYPEMISMATCH, script_kind(VARTYPE(value.vt & ~VT_BYREF)));
    }
    ScriptNumber n = script_number(plain, low, high, strings);
    VariantClear(&plain);
    return n;
  }
  switch (value.vt) {
    case VT_I1:
      return in_range(static_cast<signed char>(value.cVal), low, high);
    case VT_UI1:
      return in_range(value.bVal, low, high);
    case VT_I2:
      return in_range(value.iVal, low, high);
    case VT_UI2:
      return in_range(value.uiVal, low, high);
    case VT_I4:
      return in_range(value.lVal, low, high);
    case VT_UI4:
      return in_range(value.ulVal, low, high);
    case VT_INT:
      return in_range(value.intVal, low, high);
    case VT_UINT:
      return in_range(value.uintVal, low, high);
    case VT_I8:
      return in_range(value.llVal, low, high);
    case VT_UI8:
      return from_unsigned(value.ullVal, low, high);
    case VT_R4:
      return from_double(value.fltVal, low, high);
    case VT_R8:
      return from_double(value.dblVal, low, high);
    case VT_CY:
      return from_currency(value.cyVal, low, high);
    case VT_DECIMAL:
      return from_decimal(value.decVal, low, high);
    case VT_BSTR:
      if (strings) {
        return from_string(std::wstring_view(value.bstrVal, SysStringLen(value.bstrVal)), low,
                           high);
      }
      break;
    default:
      break;
  }
  return refused(DISP_E_TYPEMISMATCH, script_kind(value.vt));
}

ScriptText script_text(const VARIANT& value, LCID locale) {
  if ((value.vt & VT_BYREF) != 0) {
    VARIANT plain;
    if (!plain_copy(value, &plain)) {
      return {DISP_E_TYPEMISMATCH, {}, script_kind(VARTYPE(value.vt & ~VT_BYREF))};
    }
    ScriptText t = script_text(plain, locale);
    VariantClear(&plain);
    return t;
  }
  if (value.vt == VT_BSTR) {
    return {S_OK, std::wstring(value.bstrVal, SysStringLen(value.bstrVal)), {}};
  }
  if (!is_number_type(value.vt)) return {DISP_E_TYPEMISMATCH, {}, script_kind(value.vt)};
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeTypeEx(&text, const_cast<VARIANT*>(&value), locale, 0, VT_BSTR))) {
    return {DISP_E_TYPEMISMATCH, {}, script_kind(value.vt)};
  }
  ScriptText t{S_OK, std::wstring(text.bstrVal, SysStringLen(text.bstrVal)), {}};
  VariantClear(&text);
  return t;
}

HRESULT script_bytes(const VARIANT& value, std::span<std::byte> out, std::wstring* why) {
  // The caller's array is read where it is, never copied: an array that is not what its
  // variant says is refused before anything of it is touched.
  const VARIANT& v = referenced(value);
  const VARTYPE type = VARTYPE(v.vt & VT_TYPEMASK);
  SAFEARRAY* array = nullptr;
  if ((v.vt & VT_ARRAY) != 0) {
    array = (v.vt & VT_BYREF) == 0 ? v.parray : v.pparray != nullptr ? *v.pparray : nullptr;
  }
  if (array == nullptr) {
    // A JScript array is an object: it reaches us as one, never as an array.
    *why = script_kind(VARTYPE(v.vt & ~VT_BYREF)) + L" is not one";
    return DISP_E_TYPEMISMATCH;
  }
  const UINT dimensions = SafeArrayGetDim(array);
  if (dimensions != 1) {
    *why = L"an array of " + std::to_wstring(dimensions) + L" dimensions is not one";
    return DISP_E_TYPEMISMATCH;
  }
  const std::size_t size = element_size(type);
  if (size == 0) {
    *why = L"its elements are each " + script_kind(type) + L", not a number";
    return DISP_E_TYPEMISMATCH;
  }
  VARTYPE own = type;
  if (SafeArrayGetElemsize(array) != size ||
      (SUCCEEDED(SafeArrayGetVartype(array, &own)) && own != type)) {
    *why = L"its elements are not of the type the variant gives";
    return DISP_E_TYPEMISMATCH;
  }
  LONG low = 0, high = -1;
  SafeArrayGetLBound(array, 1, &low);
  SafeArrayGetUBound(array, 1, &high);
  const LONG count = high - low + 1;
  if (count != LONG(out.size())) {
    *why = L"the array has " + std::to_wstring(count);
    return E_INVALIDARG;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const LONG index = low + LONG(i);
    VARIANT item;
    if (FAILED(element(array, type, index, &item))) {
      *why = L"element " + std::to_wstring(index) + L" cannot be read";
      return DISP_E_BADINDEX;
    }
    const ScriptNumber n = script_number(item, 0, 255, false);
    VariantClear(&item);
    if (n.status != S_OK) {
      *why = L"element " + std::to_wstring(index) + L" is " + n.shown;
      return n.status;
    }
    out[i] = std::byte(n.value);
  }
  return S_OK;
}

std::wstring script_kind(VARTYPE type) {
  if ((type & VT_ARRAY) != 0) return L"an array";
  switch (type) {
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return L"an object";
    case VT_DATE:
      return L"a date";
    case VT_BOOL:
      return L"a true/false value";
    case VT_EMPTY:
      return L"an empty value";
    case VT_NULL:
      return L"Null";
    case VT_ERROR:
      return L"an error value";
    case VT_BSTR:
      return L"a text";
    default:
      return is_number_type(type) ? L"a number"
                                  : L"a value of variant type " + std::to_wstring(type);
  }
}

}  // namespace zortana::runtime
