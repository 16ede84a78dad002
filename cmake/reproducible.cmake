# Two builds of the same sources, in different folders or at different times, give the same bytes,
# so that the retailer can rebuild what it ships and compare (tools/check-reproducible.sh).
#
# The date the builds give their outputs, the Windows programs' link time and the package's file
# dates: SOURCE_DATE_EPOCH when it is set at configure, as reproducible builds set it, otherwise
# noon UTC of this version's release date.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QUARVEL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    if(NOT QUARVEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH \"${QUARVEL_SOURCE_DATE_EPOCH}\" is not a number "
                            "of seconds since 1970-01-01 00:00 UTC")
    endif()
else()
    execute_process(COMMAND env LC_ALL=C date -u -d "${QUARVEL_RELEASE_DATE} 12:00" +%s
                    OUTPUT_VARIABLE QUARVEL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endif()

# A Windows program's PE header holds its link time: ld takes it from SOURCE_DATE_EPOCH.
if(WIN32)
    set(CMAKE_CXX_LINKER_LAUNCHER env SOURCE_DATE_EPOCH=${QUARVEL_SOURCE_DATE_EPOCH})
endif()

# Debug information and __FILE__ name the source and build folders: a build to ship calls each
# of them "." (the build folder's rule comes last and wins, for a build folder inside the
# sources). The package's programs are stripped, but their build ID is a digest of them whole.
if(QUARVEL_RELEASE)
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                        -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()
