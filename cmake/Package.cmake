# What cmake --install and CPack deliver besides the programs: the CMake package
# (config, version file, targets), zortana.pc, the licence and change log, and the
# Debian packages of the three components (cli, runtime, development).
include(CMakePackageConfigHelpers)

set(ZORTANA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zortana)
if(NOT WIN32)
  install(EXPORT zortana-targets NAMESPACE zortana:: DESTINATION ${ZORTANA_CMAKE_DIR}
    COMPONENT development)
  configure_package_config_file(cmake/zortana-config.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/zortana-config.cmake INSTALL_DESTINATION ${ZORTANA_CMAKE_DIR})
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/zortana-config-version.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zortana-config.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/zortana-config-version.cmake DESTINATION ${ZORTANA_CMAKE_DIR}
    COMPONENT development)

  # zortana.pc finds the prefix from its own folder, so the same file serves any prefix.
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    message(FATAL_ERROR "zortana: CMAKE_INSTALL_LIBDIR must be relative to the prefix")
  endif()
  file(RELATIVE_PATH ZORTANA_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  configure_file(cmake/zortana.pc.in ${CMAKE_CURRENT_BINARY_DIR}/zortana.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zortana.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
endif()

# The licence and change log, and each Debian package's copyright file.
install(FILES LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zortana
  COMPONENT runtime)
set(ZORTANA_DEB_NAMES "cli=zortana;runtime=libzorrt${ZORTANA_ABI_VERSION};development=libzortana-dev")
foreach(pair ${ZORTANA_DEB_NAMES})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 component)
  list(GET pair 1 deb)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${deb} RENAME copyright
    COMPONENT ${component})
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
set(CPACK_DEBIAN_CLI_DESCRIPTION "zortana, the message dialog from the command line
 Opens the message dialog (Qt window, terminal or scripted) and reports the answer.")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "zortana's shared runtime libzorrt and the module M-ZOR
 What a host process loads to open the message dialog F-ZOR.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "zortana's headers, CMake package and pkg-config file
 For building hosts of the message dialog module M-ZOR.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# The module's Qt window loads the plugin and icons that ship with the command-line tool.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "zortana (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION utils)
# Loaded at run time, so not found by dpkg-shlibdeps: the alert sound and the design font.
set(CPACK_DEBIAN_CLI_PACKAGE_RECOMMENDS "libcanberra0, sound-theme-freedesktop, fonts-open-sans")
include(CPack)
