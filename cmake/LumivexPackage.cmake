# The CMake package of liblumivex: a config for the build tree (find_package
# with Lumivex_DIR set to the build folder) and one that is installed with
# the library, its headers and the executable.
include(GNUInstallDirs)

set(LUMIVEX_PACKAGE_LIBRARY ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/liblumivex.so)
set(LUMIVEX_PACKAGE_INCLUDES ${PROJECT_SOURCE_DIR})
set(LUMIVEX_PACKAGE_EXECUTABLE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/lumivex)
configure_file(${PROJECT_SOURCE_DIR}/cmake/LumivexConfig.cmake.in
               ${PROJECT_BINARY_DIR}/LumivexConfig.cmake @ONLY)

set(LUMIVEX_PACKAGE_LIBRARY ${CMAKE_INSTALL_FULL_LIBDIR}/liblumivex.so)
set(LUMIVEX_PACKAGE_INCLUDES ${CMAKE_INSTALL_FULL_INCLUDEDIR}/lumivex)
set(LUMIVEX_PACKAGE_EXECUTABLE ${CMAKE_INSTALL_FULL_BINDIR}/lumivex)
configure_file(${PROJECT_SOURCE_DIR}/cmake/LumivexConfig.cmake.in
               ${PROJECT_BINARY_DIR}/install/LumivexConfig.cmake @ONLY)

install(TARGETS lumivex LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS lumivex-bin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/install/LumivexConfig.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Lumivex)
install(FILES ${PROJECT_BINARY_DIR}/lumivex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
foreach(dir platform platform/sdl platform/headless foundation app app/window app/main surface
            surface/image compose text sound sound/decoder sound/midi movie scenario)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumivex/${dir}
            FILES_MATCHING PATTERN "*.h" PATTERN "*/*" EXCLUDE)
endforeach()
