# nlohmann/json, header-only, from Debian's nlohmann-json3-dev. Its folder is reached through a
# link of its own, so that the Windows cross builds see these headers and none of the host's
# others in /usr/include.
find_path(QUARVEL_NLOHMANN_JSON_DIR json.hpp PATHS /usr/include/nlohmann NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(QUARVEL_NLOHMANN_JSON_INCLUDE ${CMAKE_BINARY_DIR}/nlohmann-json-include)
file(MAKE_DIRECTORY ${QUARVEL_NLOHMANN_JSON_INCLUDE})
file(CREATE_LINK ${QUARVEL_NLOHMANN_JSON_DIR} ${QUARVEL_NLOHMANN_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(quarvel_json INTERFACE)
target_include_directories(quarvel_json SYSTEM INTERFACE ${QUARVEL_NLOHMANN_JSON_INCLUDE})
