#pragma once
// What a script client's value is to a field of Zortana.Record. Only what the field holds
// is taken: whole numbers for integers, strings (and numbers, as their text) for texts.
// Objects are never asked for a value of their own (a JScript array or {} arrives as an
// object, and its default value would make [1,2] the number 12), and nothing is rounded,
// cut or read leniently ("1e3", "&H10", " 5" are not numbers).

#include <oaidl.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zortana::runtime {

struct ScriptNumber {
  HRESULT status = S_OK;   // S_OK, DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW
  std::int64_t value = 0;  // on S_OK
  std::wstring shown;      // when refused: the value as a message names it
};

// A whole number from low to high: an integer variant, a floating-point, currency or
// decimal variant holding an exact whole number (JScript passes 3000000000 as a double),
// or (when strings are taken) a string of decimal digits with an optional sign and
// nothing else. True and False, dates, Empty, Null, arrays and objects are refused.
ScriptNumber script_number(const VARIANT& value, std::int64_t low, std::int64_t high, bool strings);

struct ScriptText {
  HRESULT status = S_OK;  // S_OK or DISP_E_TYPEMISMATCH
  std::wstring text;      // on S_OK
  std::wstring shown;     // when refused
};

// A text: a string as it is, a number as its text in the caller's locale. True and
// False, dates, Empty, Null, arrays and objects (functions too) are refused.
ScriptText script_text(const VARIANT& value, LCID locale);

// The bytes of a one-dimensional array (held or referenced) of exactly out.size() whole
// numbers from 0 to 255, of any element type that holds numbers (variants included),
// into out: S_OK, or the refusal's status (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW,
// E_INVALIDARG for another count) and *why, which says what was wrong. An array whose
// elements are not of the type its variant gives is refused before any is read; out is
// then partly written.
HRESULT script_bytes(const VARIANT& value, std::span<std::byte> out, std::wstring* why);

// How a message names a value of a kind a field does not take: "an array", "an object" ...
std::wstring script_kind(VARTYPE type);

}  // namespace zortana::runtime
