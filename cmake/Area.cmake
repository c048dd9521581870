# The class library is built from one object library per area (lvx_<area>), so
# that each area's tests link only that area and the ones below it. All areas
# together make the shared library liblumivex.

# lumivex_area(NAME DIRS dir... [DEPENDS area...] [LIBS target...])
function(lumivex_area name)
    cmake_parse_arguments(A "" "" "DIRS;DEPENDS;LIBS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS A_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    set(deps)
    foreach(dep IN LISTS A_DEPENDS)
        list(APPEND deps lvx_${dep})
    endforeach()
    if(sources)
        add_library(lvx_${name} OBJECT ${sources})
        target_include_directories(lvx_${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(lvx_${name} PUBLIC ${deps} ${A_LIBS} Threads::Threads)
    else()
        add_library(lvx_${name} INTERFACE)
        target_include_directories(lvx_${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(lvx_${name} INTERFACE ${deps} ${A_LIBS} Threads::Threads)
    endif()
    set_property(GLOBAL APPEND PROPERTY LUMIVEX_AREAS ${name})
    set_property(GLOBAL PROPERTY LUMIVEX_DEPENDS_${name} ${A_DEPENDS})
endfunction()

# lumivex_area_closure(OUT area...): the areas named and every area below them.
function(lumivex_area_closure out)
    set(result)
    set(pending ${ARGN})
    while(pending)
        list(POP_FRONT pending area)
        if(NOT area IN_LIST result)
            list(APPEND result ${area})
            get_property(deps GLOBAL PROPERTY LUMIVEX_DEPENDS_${area})
            list(APPEND pending ${deps})
        endif()
    endwhile()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# lumivex_link_areas(TARGET area...): links the objects of the areas and of
# everything below them into TARGET.
function(lumivex_link_areas target)
    lumivex_area_closure(areas ${ARGN})
    foreach(area IN LISTS areas)
        target_link_libraries(${target} PRIVATE lvx_${area})
    endforeach()
endfunction()

function(lumivex_library)
    get_property(areas GLOBAL PROPERTY LUMIVEX_AREAS)
    add_library(lumivex SHARED)
    add_library(Lumivex::lumivex ALIAS lumivex)
    lumivex_link_areas(lumivex ${areas})
    target_include_directories(lumivex PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
        $<INSTALL_INTERFACE:include/lumivex>)
    target_link_libraries(lumivex PUBLIC Threads::Threads)
    set_target_properties(lumivex PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION 0)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/lumivex.pc.in ${PROJECT_BINARY_DIR}/lumivex.pc @ONLY)
endfunction()

# lumivex_test(NAME AREAS area... SOURCES file... [LABELS label...] [SERIAL])
# A GoogleTest executable under CTest, linked with the objects of its areas.
function(lumivex_test name)
    cmake_parse_arguments(T "SERIAL" "" "AREAS;SOURCES;LABELS;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    lumivex_link_areas(${name} ${T_AREAS})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${T_LIBS})
    target_compile_definitions(${name} PRIVATE
        LUMIVEX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    set(properties ENVIRONMENT "LUMIVEX_HEADLESS=1")
    if(T_LABELS)
        list(APPEND properties LABELS "${T_LABELS}")
    endif()
    if(T_SERIAL)
        list(APPEND properties RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${name} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
endfunction()

# lumivex_fuzz(NAME SOURCE AREAS area...): the libFuzzer target fuzz_NAME,
# built only with LUMIVEX_FUZZ=ON and clang (script/fuzz builds and runs it).
function(lumivex_fuzz name source)
    cmake_parse_arguments(F "" "" "AREAS" ${ARGN})
    add_executable(fuzz_${name} ${source})
    lumivex_link_areas(fuzz_${name} ${F_AREAS})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()
