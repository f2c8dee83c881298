# Warnings on for every C++ target of the project; fatal only with ZORTANA_WERROR (on in
# scripts/build.sh and CI), so a newer or older compiler's new warning never stops a
# user's or a distribution's build.
option(ZORTANA_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wpedantic;-Wshadow;-Wconversion;-Wsign-conversion;-Wnon-virtual-dtor;-Wold-style-cast>")
if(ZORTANA_WERROR)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Werror>")
endif()
