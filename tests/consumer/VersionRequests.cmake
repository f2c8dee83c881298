# find_package's answer to the version requests hosts write, against the package's version
# file: any request within the SONAME's major up to this version is met, as are the old
# date-style requests (2026.4.22 and before); other majors, newer versions and dates that
# were never released are not.
#   cmake -DVERSION_FILE=<build>/zortana-config-version.cmake -DWORK=<folder> -P VersionRequests.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/zortana")
file(COPY_FILE "${VERSION_FILE}" "${WORK}/zortana/zortana-config-version.cmake")
file(WRITE "${WORK}/zortana/zortana-config.cmake" "")

file(STRINGS "${VERSION_FILE}" line REGEX "^set\\(PACKAGE_VERSION \"")
string(REGEX MATCH "([0-9]+)\\.([0-9]+)\\.([0-9]+)" version "${line}")
set(major ${CMAKE_MATCH_1})
math(EXPR next_major "${major} + 1")
math(EXPR after_next "${major} + 2")
math(EXPR next_patch "${CMAKE_MATCH_3} + 1")
set(newer "${major}.${CMAKE_MATCH_2}.${next_patch}")

# request | whether the package serves it. The API of the dated releases is 1's: a new
# major changes these rows on purpose. (A range from a date to a major is empty to CMake.)
set(cases
  "1|1" "1.0|1" "${major}|1" "${major}.0|1" "${version}|1" "${version} EXACT|1" "2026.4|1" "2026|1"
  "2026.4.22|1" "2026.1.5|1" "2026.5|0" "2027.1|0" "2025|0" "${next_major}|0" "0.9|0"
  "${newer}|0" "${major}.0 EXACT|0"
  "${major}.0...<${next_major}|1" "${major}...${version}|1"
  "${next_major}...<${after_next}|0" "0.1...<${major}|0" "${newer}...<${next_major}|0")
set(failures 0)
foreach(row ${cases})
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 request)
  list(GET row 1 want)
  separate_arguments(request)
  unset(zortana_DIR CACHE)
  set(zortana_FOUND 0)
  find_package(zortana ${request} CONFIG QUIET PATHS "${WORK}" NO_DEFAULT_PATH)
  if(zortana_FOUND)
    set(got 1)
  else()
    set(got 0)
  endif()
  if(NOT got EQUAL want)
    message(SEND_ERROR "find_package(zortana ${request}) found=${got}, want ${want} (version ${version})")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures EQUAL 0)
  message(STATUS "version requests: pass (version ${version})")
endif()
