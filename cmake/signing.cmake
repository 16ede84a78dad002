# The Windows programs signed with the retailer's code-signing certificate (SHA-256 Authenticode, by
# Debian's osslsigncode), so that Windows names the retailer as their publisher. Without a
# certificate they are built unsigned.
#
# QUARVEL_SIGNING_CERTIFICATE    the certificate with its private key, a PKCS#12 (.pfx, .p12) file
# QUARVEL_SIGNING_PASSWORD_FILE  a file whose first line is its password; when empty, the password
#                                is the environment variable QUARVEL_SIGNING_PASSWORD at build time
# QUARVEL_SIGNING_TIMESTAMP_URL  an RFC 3161 time-stamping server, optional
#
# The password is read by cmake/authenticode_sign.py when it signs: it is never in the CMake cache,
# on a command line or in the build's output.
set(QUARVEL_SIGNING_CERTIFICATE "" CACHE FILEPATH
    "The retailer's code-signing certificate with its key, a PKCS#12 file; empty: unsigned")
set(QUARVEL_SIGNING_PASSWORD_FILE "" CACHE FILEPATH
    "A file holding the certificate's password; empty: QUARVEL_SIGNING_PASSWORD in the environment")
set(QUARVEL_SIGNING_TIMESTAMP_URL "" CACHE STRING
    "An RFC 3161 time-stamping server's address for the signatures; empty: none")

if(DEFINED CACHE{QUARVEL_SIGNING_PASSWORD})
    unset(QUARVEL_SIGNING_PASSWORD CACHE)
    message(FATAL_ERROR "QUARVEL_SIGNING_PASSWORD is not a build setting: a password in the CMake "
                        "cache would be on disk for anyone who reads the build folder. Give it as "
                        "the environment variable QUARVEL_SIGNING_PASSWORD of the build, or in a "
                        "file named by -DQUARVEL_SIGNING_PASSWORD_FILE=FILE.")
endif()

if(NOT QUARVEL_SIGNING_CERTIFICATE)
    message(STATUS "Quarvel.exe and quarvel-report.exe are not signed: no "
                   "QUARVEL_SIGNING_CERTIFICATE")
    function(quarvel_sign target description)
    endfunction()
    return()
endif()

if(NOT EXISTS "${QUARVEL_SIGNING_CERTIFICATE}" OR IS_DIRECTORY "${QUARVEL_SIGNING_CERTIFICATE}")
    message(FATAL_ERROR "QUARVEL_SIGNING_CERTIFICATE: there is no file "
                        "\"${QUARVEL_SIGNING_CERTIFICATE}\"")
endif()
if(QUARVEL_SIGNING_PASSWORD_FILE AND NOT EXISTS "${QUARVEL_SIGNING_PASSWORD_FILE}")
    message(FATAL_ERROR "QUARVEL_SIGNING_PASSWORD_FILE: there is no file "
                        "\"${QUARVEL_SIGNING_PASSWORD_FILE}\"")
endif()
if(QUARVEL_SIGNING_TIMESTAMP_URL AND NOT QUARVEL_SIGNING_TIMESTAMP_URL MATCHES "^https?://[^ ]+$")
    message(FATAL_ERROR "QUARVEL_SIGNING_TIMESTAMP_URL \"${QUARVEL_SIGNING_TIMESTAMP_URL}\" is not "
                        "an http:// or https:// address of a time-stamping server")
endif()
foreach(tool osslsigncode openssl)
    string(TOUPPER ${tool} name)
    find_program(QUARVEL_${name} ${tool})
    if(NOT EXISTS "${QUARVEL_${name}}")
        message(FATAL_ERROR "QUARVEL_SIGNING_CERTIFICATE is set, but ${tool}, which signs the "
                            "Windows programs, is not installed: apt-get install ${tool}")
    endif()
endforeach()
find_program(QUARVEL_PYTHON python3 REQUIRED)
message(STATUS "Quarvel.exe and quarvel-report.exe are signed with ${QUARVEL_SIGNING_CERTIFICATE}")

# Signs TARGET's program, named DESCRIPTION in Windows' prompts: the build links it unsigned into
# unsigned/ and signs it into the folder it would otherwise have been linked into.
function(quarvel_sign target description)
    set(unsigned_folder ${CMAKE_CURRENT_BINARY_DIR}/unsigned)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${unsigned_folder})
    set(name ${target}${CMAKE_EXECUTABLE_SUFFIX})
    set(password_file)
    if(QUARVEL_SIGNING_PASSWORD_FILE)
        set(password_file ${QUARVEL_SIGNING_PASSWORD_FILE})
    endif()
    add_custom_command(
        OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}
        COMMAND ${QUARVEL_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/authenticode_sign.py
                --openssl ${QUARVEL_OPENSSL} --osslsigncode ${QUARVEL_OSSLSIGNCODE}
                --certificate ${QUARVEL_SIGNING_CERTIFICATE}
                --password-file=${QUARVEL_SIGNING_PASSWORD_FILE}
                --timestamp-url=${QUARVEL_SIGNING_TIMESTAMP_URL} --description ${description}
                ${unsigned_folder}/${name} ${CMAKE_CURRENT_BINARY_DIR}/${name}
        DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/authenticode_sign.py
                ${QUARVEL_SIGNING_CERTIFICATE} ${password_file}
        COMMENT "Signing ${name}"
        VERBATIM)
    add_custom_target(${target}_signed ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${name})
endfunction()
