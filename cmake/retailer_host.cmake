# The retailer's web host, fixed in the build: the lookup page and the chat page live there. It is
# checked on every configure, so that a mistyped value stops the build instead of reaching the
# programs as an address like http://https://...
set(QUARVEL_PLACEHOLDER_HOST retailer.example)
set(QUARVEL_RETAILER_HOST ${QUARVEL_PLACEHOLDER_HOST} CACHE STRING
    "Web host of the retailer's compatible-memory and chat pages, for example www.your-shop.com")
option(QUARVEL_RELEASE "A build to ship to the retailer's customers: it refuses the placeholder \
host, and its programs name no folder of the build machine (cmake/reproducible.cmake)" OFF)

# What is wrong with the host, for a message that goes on "QUARVEL_RETAILER_HOST ... ", or nothing.
# A host is a name or an IPv4 address, or an IPv6 address in brackets, with an optional port.
function(quarvel_host_fault host result)
    set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
    set(fault "")
    if(host STREQUAL "")
        set(fault "is empty")
    elseif(host MATCHES "://")
        set(fault "has a scheme: give the host alone, without http://")
    elseif(host MATCHES "[ \t\r\n]")
        set(fault "has a space")
    elseif(host MATCHES "/")
        set(fault "has a path: give the host alone, without /")
    elseif(host MATCHES "^[0-9A-Fa-f]*:[0-9A-Fa-f]*:")
        set(fault "is an IPv6 address without brackets: write it as [2001:db8::1], with a port \
as [2001:db8::1]:8080")
    elseif(host MATCHES "^\\[" AND NOT host MATCHES "^\\[[^]]*\\](:.*)?$")
        set(fault "is not an IPv6 address in brackets, with an optional port after a colon")
    elseif(NOT host MATCHES "^(\\[[^]]*\\]|[^:[]*)(:(.*))?$")
        set(fault "is not a host name: letters, digits and hyphens in labels between dots")
    else()
        set(name "${CMAKE_MATCH_1}")
        set(has_port "${CMAKE_MATCH_2}")
        set(port "${CMAKE_MATCH_3}")
        string(LENGTH "${port}" digits)
        if(name MATCHES "^\\[")
            # Hexadecimal groups and colons, at least two of them (::1), or a dotted IPv4 end.
            if(NOT name MATCHES "^\\[[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*\\]$")
                set(fault "is not an IPv6 address in brackets, with an optional port after a colon")
            endif()
        elseif(NOT name MATCHES "^${label}(\\.${label})*$")
            set(fault "is not a host name: letters, digits and hyphens in labels between dots")
        endif()
        if(fault OR has_port STREQUAL "")
        elseif(NOT port MATCHES "^[0-9]+$")
            set(fault "has a port that is not a number")
        elseif(port MATCHES "^0+$" OR digits GREATER 5 OR port GREATER 65535)
            set(fault "has a port out of range: ports run from 1 to 65535")
        endif()
    endif()
    set(${result} "${fault}" PARENT_SCOPE)
endfunction()

# Whether the host is one only tests use, which reaches no retailer: a name under the top-level
# domains kept for tests and examples (.test, .example, .invalid, .localhost), localhost, or a
# loopback address; the placeholder is one of them.
function(quarvel_host_is_for_tests host result)
    string(TOLOWER "${host}" host)
    string(REGEX REPLACE ":[0-9]*$" "" host "${host}")
    if(host MATCHES "(^|\\.)(test|example|invalid|localhost)$" OR host MATCHES "^127\\."
       OR host STREQUAL "[::1]")
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Writes DIR/app/retailer_host.h for the host: a program built with DIR first on its include path
# looks up that host (the tests build the programs again for their stand-ins).
function(quarvel_retailer_host_header dir host)
    set(QUARVEL_RETAILER_HOST ${host})
    configure_file(${PROJECT_SOURCE_DIR}/app/retailer_host.h.in ${dir}/app/retailer_host.h @ONLY)
endfunction()

# Stops configure with the message, given in pieces. The build folder's earlier Debian package goes
# first, so that a refused build leaves none of another configuration behind to be installed.
function(quarvel_refuse)
    list(JOIN ARGV "" text)
    file(GLOB earlier ${CMAKE_BINARY_DIR}/quarvel_*.deb)
    if(earlier)
        file(REMOVE ${earlier})
    endif()
    message(FATAL_ERROR "${text}")
endfunction()

set(QUARVEL_HOST_EXAMPLE "-DQUARVEL_RETAILER_HOST=www.your-shop.com")
quarvel_host_fault("${QUARVEL_RETAILER_HOST}" QUARVEL_HOST_FAULT)
if(QUARVEL_HOST_FAULT)
    quarvel_refuse("QUARVEL_RETAILER_HOST \"${QUARVEL_RETAILER_HOST}\" ${QUARVEL_HOST_FAULT}. "
                   "Set the retailer's host as in ${QUARVEL_HOST_EXAMPLE}, with a port if it "
                   "needs one (www.your-shop.com:8080).")
endif()
if(QUARVEL_RETAILER_HOST STREQUAL QUARVEL_PLACEHOLDER_HOST)
    if(QUARVEL_RELEASE)
        quarvel_refuse("QUARVEL_RETAILER_HOST is the placeholder ${QUARVEL_PLACEHOLDER_HOST}, "
                       "which a build to ship (QUARVEL_RELEASE) refuses. Configure it with "
                       "the retailer's host: cmake --preset package ${QUARVEL_HOST_EXAMPLE} "
                       "for the Debian package, cmake --preset windows "
                       "${QUARVEL_HOST_EXAMPLE} for Quarvel.exe.")
    endif()
    message(STATUS "Retailer's host: ${QUARVEL_RETAILER_HOST}, the placeholder, which the package "
                   "refuses; set the retailer's own with ${QUARVEL_HOST_EXAMPLE}")
else()
    message(STATUS "Retailer's host: ${QUARVEL_RETAILER_HOST}")
endif()
