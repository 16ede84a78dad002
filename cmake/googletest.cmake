# GoogleTest for the tests. Debian packages it built only for Linux; a Windows build compiles it from
# Debian's sources with the cross compiler.
if(CMAKE_CROSSCOMPILING AND WIN32)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# Registers a GoogleTest program's cases with ctest. A cross build runs them through its emulator
# when ctest starts, each case within two minutes (a first case may make Wine's prefix ready; times
# QUARVEL_WINE_SLOWNESS, as the listing of the cases); one without an emulator (Windows where this
# machine cannot run Wine of that architecture) only builds them. In the guest whose processor is
# emulated (QUARVEL_WINE_IN_GUEST), where each start of Wine takes half a minute or more, the
# program is one test that runs all its cases in one start, named after the program
# (inventory_tests.exe): listing the cases and starting Wine once for each would take hours.
function(quarvel_discover_tests target)
    if(NOT CMAKE_CROSSCOMPILING)
        gtest_discover_tests(${target} ${ARGN})
    elseif(QUARVEL_WINE_IN_GUEST)
        cmake_parse_arguments(discover "" "" "PROPERTIES" ${ARGN})
        quarvel_wine_test_limits(limits 300)
        add_test(NAME ${target}.exe COMMAND ${target} --gtest_brief=1)
        set_tests_properties(${target}.exe PROPERTIES ${limits} ${discover_PROPERTIES})
    elseif(CMAKE_CROSSCOMPILING_EMULATOR)
        quarvel_wine_test_limits(limits 120)
        math(EXPR listing_seconds "120 * ${QUARVEL_WINE_SLOWNESS}")
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${listing_seconds}
                             PROPERTIES ${limits} ${ARGN})
    endif()
endfunction()
