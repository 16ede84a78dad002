# A Windows build's tests run the programs under Debian's Wine of the same architecture
# (tools/wine-run), where this machine can run it. Where it cannot (QUARVEL_WINE_MISSING says why),
# the 32-bit build's tests are still registered when tools/guest can make a guest that runs 32-bit
# programs: QUARVEL_WINE_IN_GUEST is then on, and ctest runs them inside the guest
# (tools/guest run ctest --preset mingw-i686). Without either, the programs are built and only
# their executables are checked. QUARVEL_WINE_IN_GUEST=1 in the environment of the configure (and
# of tools/run-32-bit-tests) takes the guest's way where this machine runs them itself: how a
# machine whose kernel refuses 32-bit programs runs them, tried on one that does not.
set(QUARVEL_WINE_RUN ${PROJECT_SOURCE_DIR}/tools/wine-run)
execute_process(COMMAND ${QUARVEL_WINE_RUN} ${QUARVEL_WINE_ARCH} --check
                OUTPUT_VARIABLE QUARVEL_WINE_MISSING OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QUARVEL_WINE_IN_GUEST OFF)
if(QUARVEL_WINE_ARCH STREQUAL "win32" AND "$ENV{QUARVEL_WINE_IN_GUEST}" STREQUAL "1")
    set(QUARVEL_WINE_MISSING "the guest was asked for (QUARVEL_WINE_IN_GUEST=1)")
endif()
if(QUARVEL_WINE_MISSING AND QUARVEL_WINE_ARCH STREQUAL "win32")
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/guest check
                    OUTPUT_VARIABLE guest_missing OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(guest_missing)
        string(APPEND QUARVEL_WINE_MISSING "; no guest either: ${guest_missing}")
    else()
        set(QUARVEL_WINE_IN_GUEST ON)
    endif()
endif()
if(NOT QUARVEL_WINE_MISSING OR QUARVEL_WINE_IN_GUEST)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUARVEL_WINE_RUN} ${QUARVEL_WINE_ARCH})
endif()

# How many times longer a Windows program takes under this Wine than under Wine on the machine
# itself: the guest emulates its processor in software. The tests' time limits grow by it.
# -DQUARVEL_WINE_SLOWNESS=N sets it.
if(NOT DEFINED QUARVEL_WINE_SLOWNESS)
    if(QUARVEL_WINE_IN_GUEST)
        set(QUARVEL_WINE_SLOWNESS 10)
    else()
        set(QUARVEL_WINE_SLOWNESS 1)
    endif()
endif()

# The time limits of a test that runs Windows programs under Wine, as properties for
# set_tests_properties: each run of tools/wine-run within `seconds` times QUARVEL_WINE_SLOWNESS
# (WINE_RUN_TIMEOUT: past it, wine-run ends the program and its Wine session and names both on one
# line), and the test within half a minute more, where ctest ends it. The tests carry the label
# wine, by which the tests that need no Wine can be run apart.
function(quarvel_wine_test_limits variable seconds)
    math(EXPR run_seconds "${seconds} * ${QUARVEL_WINE_SLOWNESS}")
    math(EXPR test_seconds "${run_seconds} + 30")
    set(${variable} ENVIRONMENT WINE_RUN_TIMEOUT=${run_seconds} TIMEOUT ${test_seconds} LABELS wine
        PARENT_SCOPE)
endfunction()
