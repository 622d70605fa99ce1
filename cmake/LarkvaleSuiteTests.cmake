# Run by CTest (see larkvale_discover_tests): lists the GoogleTest suites of `executable` and
# writes one test per suite into `tests_file`, running it with --gtest_filter=<suite>.*.
# Expects `executable`, `tests_file`, `working_directory`, `properties` and `costs` (a list of
# <suite>=<seconds>) to be set.
execute_process(COMMAND "${executable}" --gtest_list_tests
    WORKING_DIRECTORY "${working_directory}" TIMEOUT 60
    OUTPUT_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${executable} failed (${result}):\n${output}")
endif()

# A suite line starts in column one and ends in "." (a typed suite adds "  # TypeParam = ...");
# its tests follow, indented.
string(REGEX MATCHALL "(^|\n)[^ \n#]+\\." lines "${output}")
set(script "")
foreach(line IN LISTS lines)
    string(STRIP "${line}" suite)
    string(REGEX REPLACE "\\.$" "" suite "${suite}")
    set(cost "")
    foreach(entry IN LISTS costs)
        if(entry MATCHES "^(.*)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL suite)
            set(cost " COST ${CMAKE_MATCH_2}")
        endif()
    endforeach()
    string(APPEND script "add_test([==[${suite}.*]==] [==[${executable}]==] "
        "[==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}.*]==] PROPERTIES "
        "WORKING_DIRECTORY [==[${working_directory}]==] ${properties}${cost})\n")
endforeach()
file(WRITE "${tests_file}" "${script}")
