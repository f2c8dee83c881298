#!/usr/bin/env bash
# zortana under valgrind memcheck for typical headless runs, with trace and record file:
# no memory error and no definite or indirect leak. Valgrind's own failure status is 99,
# apart from zortana's statuses (1 to 3 a button, 4 a timeout, 6 still open). A Debug build:
# optimised code lets the compiler test an empty std::optional's payload before its flag,
# which memcheck reports as a jump on an uninitialised value.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-stress
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORTANA_TESTS=OFF -DZORTANA_SANITIZE=OFF \
  -DZORTANA_BENCH=OFF -DZORTANA_WERROR=ON >/dev/null
cmake --build "$build" --target zortana >/dev/null
zortana="$build/cli/zortana"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Expected status, then the arguments of one run.
runs=(
  "2|--backend headless --record $work/rec --buttons yesnocancel --default 2 --icon warning
     --countdown 30 --title Guardar --line1 Hola --check Recordar --checked
     --events tick*2,click:2 --trace $work/trace --json"
  "4|--backend headless --record $work/rec --countdown 2 --set DEFAULT_BUTTON=-2 --events tick*2 --json"
  "6|--backend headless --record $work/rec --refuse all --events click:1,open,click:1
     --trace - --show"
)

"$zortana" record new "$work/rec" --force >/dev/null
failed=0
for run in "${runs[@]}"; do
  expected="${run%%|*}"
  read -r -a args <<<"$(echo "${run#*|}" | tr '\n' ' ')"
  status=0
  valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
    --show-leak-kinds=definite,indirect "$zortana" "${args[@]}" >"$work/out" 2>"$work/err" ||
    status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "memcheck: status $status (expected $expected): zortana ${args[*]}"
    cat "$work/err"
    failed=1
  else
    echo "memcheck: clean, status $status: zortana ${args[*]}"
  fi
done
exit "$failed"
