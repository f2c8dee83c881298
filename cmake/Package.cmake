# What cmake --install and CPack deliver besides the programs: the CMake package
# (config, version file, targets), zortana.pc, the licence, change log, README and
# examples, and CPack's packages of the three components (cli, runtime, development).
# The Debian packages are built from debian/ with dpkg-buildpackage.
include(CMakePackageConfigHelpers)

set(ZORTANA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zortana)
if(NOT WIN32)
  install(EXPORT zortana-targets NAMESPACE zortana:: DESTINATION ${ZORTANA_CMAKE_DIR}
    COMPONENT development)
  configure_package_config_file(cmake/zortana-config.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/zortana-config.cmake INSTALL_DESTINATION ${ZORTANA_CMAKE_DIR})
  # Same major as the SONAME's promise, and the old date-style requests as the same API.
  configure_file(cmake/zortana-config-version.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/zortana-config-version.cmake @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zortana-config.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/zortana-config-version.cmake DESTINATION ${ZORTANA_CMAKE_DIR}
    COMPONENT development)

  # zortana.pc names the prefix it is installed to (as cmake --install's --prefix gives it),
  # so pkg-config prints plain paths; a prefix moved later is served with pkg-config's
  # --define-prefix.
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    message(FATAL_ERROR "zortana: CMAKE_INSTALL_LIBDIR and CMAKE_INSTALL_INCLUDEDIR must be "
      "relative to the prefix")
  endif()
  set(ZORTANA_PC_PREFIX "@ZORTANA_PC_PREFIX@")  # filled in when installing
  configure_file(cmake/zortana.pc.in ${CMAKE_CURRENT_BINARY_DIR}/zortana.pc.in @ONLY)
  set(pc_installed ${CMAKE_CURRENT_BINARY_DIR}/install/zortana.pc)
  install(CODE "
    get_filename_component(ZORTANA_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/zortana.pc.in\" \"${pc_installed}\" @ONLY)"
    COMPONENT development)
  install(FILES ${pc_installed} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT development)
endif()

# The licence and change log; the README (the host guide) and the examples for host
# developers. CPack's packages each carry the licence as their copyright file (a
# component install only: dpkg-buildpackage writes its own).
install(FILES LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT development)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT development)
set(ZORTANA_DEB_NAMES "cli=zortana;runtime=libzorrt${ZORTANA_ABI_VERSION};development=libzortana-dev")
foreach(pair ${ZORTANA_DEB_NAMES})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 component)
  list(GET pair 1 deb)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${deb} RENAME copyright
    COMPONENT ${component} EXCLUDE_FROM_ALL)
  string(TOUPPER "${component}" upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${deb})
endforeach()

if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
set(CPACK_PACKAGE_NAME zortana)
set(CPACK_PACKAGE_VENDOR "the zortana authors")
set(CPACK_PACKAGE_CONTACT "the zortana authors <zortana@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
# The program's Qt window uses the plugin and icons that ship with the runtime.
set(CPACK_COMPONENT_CLI_DEPENDS runtime)
set(CPACK_DEBIAN_CLI_DESCRIPTION "zortana, the message dialog from the command line
 Opens the message dialog (Qt window, terminal or scripted) and reports the answer.")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "zortana's shared runtime libzorrt and the module M-ZOR
 What a host process loads to open the message dialog F-ZOR, with the Qt window's plugin
 and icons.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "zortana's headers, CMake package and pkg-config file
 For building hosts of the message dialog module M-ZOR.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION utils)
# Loaded at run time, so not found by dpkg-shlibdeps: the alert sound and the design font.
set(CPACK_DEBIAN_CLI_PACKAGE_RECOMMENDS "libcanberra0, sound-theme-freedesktop, fonts-open-sans")
include(CPack)
