# One helper declares a module library, one declares its test binary, one a benchmark.
#
# A module is one folder under src/. Its headers are reachable only through the
# module's own include root, so a module can include exactly what it links.

set(LARKVALE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(LARKVALE_WERROR)
    list(APPEND LARKVALE_WARNINGS -Werror)
endif()

if(LARKVALE_FUZZERS)
    # Coverage for libFuzzer everywhere; the fuzzer's own runtime joins at the final link.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(LARKVALE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

function(_larkvale_common target)
    target_compile_options(${target} PRIVATE ${LARKVALE_WARNINGS})
    target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# larkvale_module(<Target> [QT] [LINKS <targets>...] [PRIVATE_LINKS <targets>...])
# Sources are the folder's own .cpp files but main.cpp (not its sub-folders, which are
# modules of their own). The include root maps "<folder path under src>/X.h" to this folder only.
function(larkvale_module target)
    cmake_parse_arguments(ARG "QT" "" "LINKS;PRIVATE_LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    # A program's main.cpp belongs to its executable, not to the library tests link.
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(sources)
        add_library(${target} STATIC ${sources} ${headers})
        set(scope PUBLIC)
    else()
        add_library(${target} INTERFACE ${headers})
        set(scope INTERFACE)
    endif()

    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${rel} SYMBOLIC)
    target_include_directories(${target} ${scope} ${root})

    if(ARG_QT)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
    if(sources)
        _larkvale_common(${target})
        target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    else()
        target_link_libraries(${target} INTERFACE ${ARG_LINKS})
    endif()
endfunction()

# larkvale_test(<Module> LABEL unit|widget|e2e [LINKS <targets>...] [MAIN <target>])
# Builds tests/<Module>/*.cpp into <Module>Tests and registers each test with CTest.
# Discovery runs at test time so that binaries needing a display list their tests
# inside the display the test run provides.
function(larkvale_test module)
    cmake_parse_arguments(ARG "" "LABEL;MAIN" "LINKS" ${ARGN})
    if(NOT ARG_LABEL)
        message(FATAL_ERROR "larkvale_test(${module}) needs a LABEL")
    endif()
    if(NOT ARG_MAIN)
        set(ARG_MAIN GTest::gtest_main)
    endif()
    set(target ${module}Tests)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${target} ${sources})
    _larkvale_common(${target})
    target_compile_definitions(${target} PRIVATE
        LARKVALE_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
    target_link_libraries(${target} PRIVATE ${module} ${ARG_LINKS} GTest::gmock ${ARG_MAIN})
    set(properties LABELS ${ARG_LABEL})
    if(ARG_LABEL STREQUAL "e2e")
        # End-to-end tests share the display's keyboard focus: one at a time.
        list(APPEND properties RESOURCE_LOCK display)
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
    if(ARG_LABEL STREQUAL "unit")
        add_dependencies(unit-tests ${target})
    endif()
endfunction()

# larkvale_bench(<name> SOURCES <files>... LINKS <targets>...)
function(larkvale_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    _larkvale_common(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
    set_property(GLOBAL APPEND PROPERTY LARKVALE_BENCHMARKS ${name})
endfunction()
