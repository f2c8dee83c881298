# A window system that is built when what it needs is found: AUTO (the default) skips
# it with a status line when something is missing, ON makes a missing part an error,
# OFF leaves it out.
macro(zortana_feature_option name doc)
  set(${name} AUTO CACHE STRING "${doc} (AUTO, ON or OFF)")
  set_property(CACHE ${name} PROPERTY STRINGS AUTO ON OFF)
endmacro()

# The requirement level to hand find_package for the feature: REQUIRED only when asked for.
function(zortana_feature_wanted name out)
  string(TOUPPER "${${name}}" value)
  if(value STREQUAL "AUTO")
    set(${out} QUIET PARENT_SCOPE)
  elseif(value)
    set(${out} REQUIRED PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

# Reports a missing part: an error when the feature was asked for, else a status line.
function(zortana_feature_missing name what)
  string(TOUPPER "${${name}}" value)
  if(value STREQUAL "AUTO")
    message(STATUS "zortana: ${name} skipped: ${what} not found")
  else()
    message(FATAL_ERROR "zortana: ${name}=${${name}} but ${what} was not found")
  endif()
endfunction()
