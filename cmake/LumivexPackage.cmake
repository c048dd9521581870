# The CMake package of liblumivex: a config for the build tree (find_package
# with Lumivex_DIR set to the build folder) and one that is installed with
# the library, its headers and the executable.
include(GNUInstallDirs)

set(LUMIVEX_PACKAGE_PREFIX_CODE "")
set(LUMIVEX_PACKAGE_LIBRARY ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/liblumivex.so)
set(LUMIVEX_PACKAGE_INCLUDES ${PROJECT_SOURCE_DIR})
set(LUMIVEX_PACKAGE_EXECUTABLE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/lumivex)
configure_file(${PROJECT_SOURCE_DIR}/cmake/LumivexConfig.cmake.in
               ${PROJECT_BINARY_DIR}/LumivexConfig.cmake @ONLY)

# The installed config finds the prefix from where it lies, so that the
# installed tree can move.
file(RELATIVE_PATH to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/cmake/Lumivex ${CMAKE_INSTALL_PREFIX})
set(LUMIVEX_PACKAGE_PREFIX_CODE
    "get_filename_component(_lumivex_prefix \"\${CMAKE_CURRENT_LIST_DIR}/${to_prefix}\" ABSOLUTE)")
set(LUMIVEX_PACKAGE_LIBRARY "\${_lumivex_prefix}/${CMAKE_INSTALL_LIBDIR}/liblumivex.so")
set(LUMIVEX_PACKAGE_INCLUDES "\${_lumivex_prefix}/${CMAKE_INSTALL_INCLUDEDIR}/lumivex")
set(LUMIVEX_PACKAGE_EXECUTABLE "\${_lumivex_prefix}/${CMAKE_INSTALL_BINDIR}/lumivex")
configure_file(${PROJECT_SOURCE_DIR}/cmake/LumivexConfig.cmake.in
               ${PROJECT_BINARY_DIR}/install/LumivexConfig.cmake @ONLY)

install(TARGETS lumivex LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS lumivex-bin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/install/LumivexConfig.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumivex)
install(FILES ${PROJECT_BINARY_DIR}/lumivex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
foreach(dir ${LUMIVEX_PLATFORM_DIRS} foundation app app/window app/main surface
            surface/image compose text sound sound/decoder sound/midi movie scenario)
    file(GLOB headers ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumivex/${dir})
endforeach()
