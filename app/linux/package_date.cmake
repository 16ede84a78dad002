# Read by cpack: the package's files and archive members take the build's date.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_QUARVEL_SOURCE_DATE_EPOCH})
