# A Windows build's tests run the programs under Debian's Wine of the same architecture
# (tools/wine-run), where this machine can run it. Where it cannot (QUARVEL_WINE_MISSING says why),
# the programs are built and only their executables are checked.
set(QUARVEL_WINE_RUN ${PROJECT_SOURCE_DIR}/tools/wine-run)
execute_process(COMMAND ${QUARVEL_WINE_RUN} ${QUARVEL_WINE_ARCH} --check
                OUTPUT_VARIABLE QUARVEL_WINE_MISSING OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT QUARVEL_WINE_MISSING)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUARVEL_WINE_RUN} ${QUARVEL_WINE_ARCH})
endif()

# The time limits of a test that runs Windows programs under Wine, as properties for
# set_tests_properties: each run of tools/wine-run within `seconds` (WINE_RUN_TIMEOUT: past it,
# wine-run ends the program and its Wine session and names both on one line), and the test within
# half a minute more, where ctest ends it.
function(quarvel_wine_test_limits variable seconds)
    math(EXPR test_seconds "${seconds} + 30")
    set(${variable} ENVIRONMENT WINE_RUN_TIMEOUT=${seconds} TIMEOUT ${test_seconds} PARENT_SCOPE)
endfunction()
