# The Wine prefix in which the cross build runs its build tools (Windows programs that
# write resource files). It is made once, by one step that every step running a tool
# under Wine waits for: two tools starting Wine in a missing prefix at the same time
# would both try to create it, and one of them fails.
#
# Included by every folder whose resources are made under Wine. It sets wine_run (the
# command line that runs a Windows program in the prefix) and defines the target
# zortana_wineprefix once; a target running wine_run adds a dependency on it.
set(ZORTANA_WINEPREFIX "${PROJECT_BINARY_DIR}/wineprefix" CACHE PATH "Wine prefix for build tools")
set(wine_env ${CMAKE_COMMAND} -E env WINEPREFIX=${ZORTANA_WINEPREFIX} WINEDEBUG=-all
  "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d")
set(wine_run ${wine_env} wine)

if(NOT TARGET zortana_wineprefix)
  # The mark lives inside the prefix, so a prefix removed since is made anew.
  set(ZORTANA_WINEPREFIX_READY "${ZORTANA_WINEPREFIX}/.zortana-prefix-ready")
  add_custom_command(OUTPUT ${ZORTANA_WINEPREFIX_READY}
    COMMAND ${wine_env} sh ${CMAKE_CURRENT_LIST_DIR}/make-wineprefix.sh ${ZORTANA_WINEPREFIX}
      ${PROJECT_BINARY_DIR}/wineboot.log
    COMMENT "Making the Wine prefix for the build tools" VERBATIM)
  add_custom_target(zortana_wineprefix DEPENDS ${ZORTANA_WINEPREFIX_READY})
endif()
