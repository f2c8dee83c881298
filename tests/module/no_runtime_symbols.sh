#!/bin/sh
# Fails unless the module's symbol table can be read and names neither of the engine's
# singletons (they live in zorrt only): a failing or missing nm, or a stripped module
# with no symbols to look at, is a failure, never a pass.
#   no_runtime_symbols.sh MODULE   (NM names the symbol lister, nm unless set)
nm=${NM:-nm}
symbols=$("$nm" -C "$1") || { echo "FAIL: $nm -C $1 failed" >&2; exit 1; }
# The module's own entry is there, so the list is the module's real symbol table.
if ! printf '%s\n' "$symbols" | grep -q 'DllGetClassObject'; then
  echo "FAIL: no symbols of the module in $1" >&2
  exit 1
fi
found=$(printf '%s\n' "$symbols" | grep 'ProcedureRuntime\|RecordRegistry')
if [ -n "$found" ]; then
  printf 'FAIL: the module has runtime symbols of its own:\n%s\n' "$found" >&2
  exit 1
fi
echo "no runtime symbols in $1"
