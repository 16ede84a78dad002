# A Windows build's tests run the programs under Debian's Wine of the same architecture
# (tools/wine-run), where this machine can run it. Where it cannot (QUARVEL_WINE_MISSING says why),
# the programs are built and only their executables are checked.
set(QUARVEL_WINE_RUN ${PROJECT_SOURCE_DIR}/tools/wine-run)
execute_process(COMMAND ${QUARVEL_WINE_RUN} ${QUARVEL_WINE_ARCH} --check
                OUTPUT_VARIABLE QUARVEL_WINE_MISSING OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT QUARVEL_WINE_MISSING)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUARVEL_WINE_RUN} ${QUARVEL_WINE_ARCH})
endif()
