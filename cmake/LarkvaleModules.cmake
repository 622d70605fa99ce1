# One helper declares a module library, one declares its test binary, one a benchmark.
#
# A module is one folder under src/. Its headers are reachable only through the
# module's own include root, so a module can include exactly what it links; the
# architecture test (tests/Engine) checks the sources against the map written here.

set(LARKVALE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(LARKVALE_WERROR)
    list(APPEND LARKVALE_WARNINGS -Werror)
endif()

if(LARKVALE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# The sanitize build, made by clang, serves the fuzz targets under libFuzzer too: the modules
# (and the fuzz targets) are compiled with the fuzzer's coverage, and only `larkvale-fuzz`
# links the fuzzer's runtime (tests/Fuzz), so that one build runs both. The tests' own code is
# never fuzzed and goes without it, which spares a good part of that build's time.
option(LARKVALE_LIBFUZZER "Run the fuzz targets under libFuzzer in the sanitize build" ON)
set(LARKVALE_WITH_LIBFUZZER OFF)
if(LARKVALE_SANITIZE AND LARKVALE_LIBFUZZER)
    set(fuzzer_runtime "")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.fuzzer-x86_64.a
            OUTPUT_VARIABLE fuzzer_runtime OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT IS_ABSOLUTE "${fuzzer_runtime}" OR NOT EXISTS "${fuzzer_runtime}")
        message(FATAL_ERROR "The sanitize build runs the fuzz targets under libFuzzer: it needs "
            "clang and its libFuzzer runtime (scripts/install-deps installs clang and "
            "libclang-rt-14-dev), or -DLARKVALE_LIBFUZZER=OFF")
    endif()
    set(LARKVALE_WITH_LIBFUZZER ON)
    set(LARKVALE_FUZZ_COVERAGE -fsanitize=fuzzer-no-link)
endif()

# Sanitizer reports need only files and lines: line tables build faster than full debug
# information. (The debug preset keeps it whole for the debugger.)
if(LARKVALE_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-gline-tables-only)
endif()

# A test's own code is built for a quick build: light optimization and line tables only (a
# failure's backtrace still names files and lines). The code under test keeps the build's own
# flags: it is in the modules' libraries.
set(LARKVALE_TEST_CODE_OPTIONS)
if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
    set(LARKVALE_TEST_CODE_OPTIONS -Og -g1)
endif()

# lld links the large test binaries (debug info, sanitizers) several times faster than the
# default linker; scripts/install-deps installs it.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld LARKVALE_HAVE_LLD)
if(LARKVALE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

function(_larkvale_common target)
    target_compile_options(${target} PRIVATE ${LARKVALE_WARNINGS})
    target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# A program may open the loadable modules at run time, which no link tells the build: it gets
# them built with it, so that building one test binary alone still gives it what it loads.
function(_larkvale_needs_loadable_modules target)
    get_property(modules GLOBAL PROPERTY LARKVALE_MODULES)
    foreach(module IN LISTS modules)
        get_target_property(type ${module} TYPE)
        if(type STREQUAL "MODULE_LIBRARY")
            add_dependencies(${target} ${module})
        endif()
    endforeach()
endfunction()

# larkvale_module(<Target> [QT | ADAPTER | TESTING] [LOADABLE] [LINKS <targets>...]
#                  [PRIVATE_LINKS <targets>...])
# Sources are the folder's own .cpp files but main.cpp (not its sub-folders, which are
# modules of their own). The include root maps "<folder path under src>/X.h" to this folder's
# own headers only, one link per header, so a sub-folder's headers are not reachable through
# its parent. LINKS are what the module's headers include, PRIVATE_LINKS what only its sources
# do. The kind says what may be in its link closure: an engine module (the default) and a
# TESTING kit never have Qt; a QT module draws or runs the event loop; an ADAPTER talks to the
# desktop and may use Qt. A LOADABLE module is a shared object the program opens (dlopen) when
# it first needs it, instead of a library linked into the program.
function(larkvale_module target)
    cmake_parse_arguments(ARG "QT;ADAPTER;TESTING;LOADABLE" "" "LINKS;PRIVATE_LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    # A program's main.cpp belongs to its executable, not to the library tests link.
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(sources AND ARG_LOADABLE)
        add_library(${target} MODULE ${sources} ${headers})
        set(scope PUBLIC)
        # Beside the program, where it looks for its modules (LoadableModule): a bundle (the
        # program's folder) carries them along. Only what the module uses becomes its
        # dependency.
        set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY
            $<TARGET_FILE_DIR:larkvale>)
        target_link_options(${target} PRIVATE LINKER:--as-needed)
        install(TARGETS ${target} LIBRARY DESTINATION ${LARKVALE_PROGRAM_FILES_DIR})
    elseif(sources)
        add_library(${target} STATIC ${sources} ${headers})
        set(scope PUBLIC)
        # A build without tests (the package's) builds what the program links, not the test
        # kits and developer tools.
        if(NOT LARKVALE_BUILD_TESTS)
            set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
        endif()
    else()
        add_library(${target} INTERFACE ${headers})
        set(scope INTERFACE)
    endif()

    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    # Laid anew at each configure, so a removed header stops being reachable.
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${rel})
    foreach(header IN LISTS headers)
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${root}/${rel}/${name} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${root})

    if(ARG_QT)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        set(kind qt)
    elseif(ARG_ADAPTER)
        set(kind adapter)
    elseif(ARG_TESTING)
        set(kind testing)
    else()
        set(kind engine)
    endif()
    if(sources)
        _larkvale_common(${target})
        target_compile_options(${target} PRIVATE ${LARKVALE_FUZZ_COVERAGE})
        target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    else()
        target_link_libraries(${target} INTERFACE ${ARG_LINKS} ${ARG_PRIVATE_LINKS})
    endif()

    set_property(GLOBAL APPEND PROPERTY LARKVALE_MODULES ${target})
    set_target_properties(${target} PROPERTIES LARKVALE_FOLDER "${rel}" LARKVALE_KIND ${kind}
        LARKVALE_LINKS "${ARG_LINKS}" LARKVALE_PRIVATE_LINKS "${ARG_PRIVATE_LINKS}")
endfunction()

# Every library `item` brings into a link, itself included, by name; private links of static
# libraries count, since they end up in the program.
function(_larkvale_link_closure item out)
    set(seen ${${out}})
    if(item IN_LIST seen)
        return()
    endif()
    list(APPEND seen ${item})
    if(TARGET ${item})
        get_target_property(type ${item} TYPE)
        set(links)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${item} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        foreach(link IN LISTS links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            if(link MATCHES "^\\$<")
                continue() # conditions of imported targets; what they add is named plainly too
            endif()
            _larkvale_link_closure(${link} seen)
        endforeach()
    endif()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Writes what the architecture test checks the sources against: per module its folder, kind,
# links and link closure, one "key: values" line each, a blank line between modules.
function(larkvale_write_module_map file)
    get_property(modules GLOBAL PROPERTY LARKVALE_MODULES)
    set(text "")
    foreach(module IN LISTS modules)
        get_target_property(folder ${module} LARKVALE_FOLDER)
        get_target_property(kind ${module} LARKVALE_KIND)
        get_target_property(links ${module} LARKVALE_LINKS)
        get_target_property(private ${module} LARKVALE_PRIVATE_LINKS)
        set(closure)
        _larkvale_link_closure(${module} closure)
        list(REMOVE_ITEM closure ${module})
        string(REPLACE ";" " " links "${links}")
        string(REPLACE ";" " " private "${private}")
        string(REPLACE ";" " " closure "${closure}")
        string(APPEND text "module: ${module}\nfolder: ${folder}\nkind: ${kind}\n"
            "links: ${links}\nprivate: ${private}\nclosure: ${closure}\n\n")
    endforeach()
    file(WRITE ${file} "${text}")
endfunction()

# larkvale_discover_tests(<target> [PER_TEST] [PROPERTIES <properties>...]
#                         [COSTS <suite>=<seconds>...])
# Registers the GoogleTest tests of `target` with CTest when the tests run, one test per
# test, or one per suite under LARKVALE_TEST_PER_SUITE (the presets' choice): a test binary
# takes a few tenths of a second to start, a sanitized one most of a second, which over a
# thousand tests outweighs the tests themselves. PER_TEST keeps one per test for a binary
# whose tests are long, so that they still run side by side.
# COSTS name the long suites with their rough seconds in the sanitize build. CTest starts the
# costliest tests first, but knows their times only after a first run: without this, a fresh
# build tree may start a long suite last, and wait for it alone on one core. One test per test
# gives each of them the largest cost named.
option(LARKVALE_TEST_PER_SUITE "Register one CTest test per GoogleTest suite" OFF)
function(larkvale_discover_tests target)
    cmake_parse_arguments(ARG "PER_TEST" "" "PROPERTIES;COSTS" ${ARGN})
    if(NOT LARKVALE_TEST_PER_SUITE OR ARG_PER_TEST)
        set(largest 0)
        foreach(cost IN LISTS ARG_COSTS)
            string(REGEX REPLACE "^.*=" "" seconds "${cost}")
            if(seconds GREATER largest)
                set(largest ${seconds})
            endif()
        endforeach()
        if(largest GREATER 0)
            list(APPEND ARG_PROPERTIES COST ${largest})
        endif()
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            PROPERTIES ${ARG_PROPERTIES})
        return()
    endif()
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites)
    string(REPLACE ";" " " properties "${ARG_PROPERTIES}")
    # Listed again only when the binary or this file is newer than the list.
    file(GENERATE OUTPUT ${base}_include.cmake CONTENT "\
set(executable [==[$<TARGET_FILE:${target}>]==])
set(tests_file [==[${base}_tests.cmake]==])
if(NOT EXISTS \"\${executable}\")
    add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
else()
    if(NOT EXISTS \"\${tests_file}\" OR NOT \"\${tests_file}\" IS_NEWER_THAN \"\${executable}\"
            OR NOT \"\${tests_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
        set(working_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
        set(properties [==[${properties}]==])
        set(costs [==[${ARG_COSTS}]==])
        include([==[${PROJECT_SOURCE_DIR}/cmake/LarkvaleSuiteTests.cmake]==])
    endif()
    include(\"\${tests_file}\")
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()

# larkvale_test(<Module> LABEL unit|widget|e2e [LINKS <targets>...] [MAIN <target>] [NAME <binary>]
#               [PER_TEST] [COSTS <suite>=<seconds>...] [TIMEOUT <seconds>])
# Builds tests/<Module>/*.cpp into <Module>Tests and registers each test with CTest.
# Discovery runs at test time so that binaries needing a display list their tests
# inside the display the test run provides.
function(larkvale_test module)
    cmake_parse_arguments(ARG "PER_TEST" "LABEL;MAIN;NAME;TIMEOUT" "LINKS;COSTS" ${ARGN})
    if(NOT ARG_LABEL)
        message(FATAL_ERROR "larkvale_test(${module}) needs a LABEL")
    endif()
    if(NOT ARG_MAIN)
        set(ARG_MAIN GTest::gtest_main)
    endif()
    set(target ${module}Tests)
    # A module whose tests need two binaries (unit and end-to-end) names the second.
    if(ARG_NAME)
        set(target ${ARG_NAME})
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${target} ${sources})
    _larkvale_common(${target})
    target_compile_options(${target} PRIVATE ${LARKVALE_TEST_CODE_OPTIONS})
    _larkvale_needs_loadable_modules(${target})
    target_compile_definitions(${target} PRIVATE
        LARKVALE_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
    target_link_libraries(${target} PRIVATE ${module} ${ARG_LINKS} GTest::gmock ${ARG_MAIN})
    set(properties LABELS ${ARG_LABEL})
    if(ARG_TIMEOUT)
        list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
    endif()
    if(ARG_LABEL STREQUAL "e2e")
        # End-to-end tests share the display's keyboard focus: one at a time.
        list(APPEND properties RESOURCE_LOCK display)
    endif()
    set(each)
    if(ARG_PER_TEST)
        set(each PER_TEST)
    endif()
    larkvale_discover_tests(${target} ${each} PROPERTIES ${properties} COSTS ${ARG_COSTS})
    if(ARG_LABEL STREQUAL "unit")
        add_dependencies(unit-tests ${target})
    endif()
endfunction()

# larkvale_bench(<name> SOURCES <files>... LINKS <targets>...)
function(larkvale_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    # Built by the `benchmarks` target only: a plain build, and so `make test`, leaves them out.
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    _larkvale_common(${name})
    _larkvale_needs_loadable_modules(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
    set_property(GLOBAL APPEND PROPERTY LARKVALE_BENCHMARKS ${name})
endfunction()
