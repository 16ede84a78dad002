# Read by cpack before it builds the package. The build's earlier packages go first, so that a run
# that is refused or fails leaves no package of another configuration behind to be installed; then
# a package the build's configuration refuses stops here.
file(GLOB earlier ${CPACK_QUARVEL_PACKAGE_DIR}/quarvel_*.deb)
if(earlier)
    file(REMOVE ${earlier})
endif()
if(CPACK_QUARVEL_REFUSAL)
    message(FATAL_ERROR "${CPACK_QUARVEL_REFUSAL}")
endif()
# The package's files and archive members take the build's date.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_QUARVEL_SOURCE_DATE_EPOCH})
