# What `cmake --install` lays out for hosts. The component "library" is the library, its headers, "system.dtd" and the
# CMake package (find_package(zrbond), target zrbond::zrbondEx); "standins" adds the stand-in modules and the sample
# connectors, so that a host can run without the real outside modules.
include(CMakePackageConfigHelpers)

# The library looks for the modules it works with in its own folder, which on Windows is that of programs.
if(WIN32)
  set(ZRBOND_MODULE_DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  set(ZRBOND_MODULE_DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
set(package_destination ${CMAKE_INSTALL_LIBDIR}/cmake/zrbond)

install(TARGETS zrbondEx EXPORT zrbondTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/zrbond DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT library)

# The definition of XML tables ships beside the library.
file(GLOB_RECURSE system_definition ${PROJECT_SOURCE_DIR}/src/system.dtd)
if(system_definition)
  install(FILES ${system_definition} DESTINATION ${ZRBOND_MODULE_DESTINATION} COMPONENT library)
endif()

install(EXPORT zrbondTargets NAMESPACE zrbond:: DESTINATION ${package_destination} COMPONENT library)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zrbondConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zrbondConfig.cmake INSTALL_DESTINATION ${package_destination})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zrbondConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zrbondConfig.cmake ${PROJECT_BINARY_DIR}/zrbondConfigVersion.cmake
  DESTINATION ${package_destination} COMPONENT library)

# The stand-ins, under the file names of the modules they stand in for.
install(TARGETS ${ZRBOND_STANDIN_MODULES}
  LIBRARY DESTINATION ${ZRBOND_MODULE_DESTINATION} COMPONENT standins)
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/connectors DESTINATION ${ZRBOND_MODULE_DESTINATION}
  COMPONENT standins)
