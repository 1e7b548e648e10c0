# nlohmann-json for the cross builds. The library is header-only and the same for every platform,
# so the headers Debian installs for the build machine serve; but a cross compiler must not see
# the rest of the build machine's /usr/include, so they are offered through a folder that holds
# nothing else.
find_path(QUENVARLITH_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUENVARLITH_NLOHMANN_JSON_INCLUDE)
  set(nlohmann_json_FOUND FALSE)
  set(nlohmann_json_NOT_FOUND_MESSAGE "nlohmann/json.hpp not found: install nlohmann-json3-dev")
  return()
endif()
set(quenvarlith_json_only ${CMAKE_BINARY_DIR}/cross-packages/include)
file(MAKE_DIRECTORY ${quenvarlith_json_only})
file(CREATE_LINK ${QUENVARLITH_NLOHMANN_JSON_INCLUDE}/nlohmann ${quenvarlith_json_only}/nlohmann
     SYMBOLIC)
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${quenvarlith_json_only})
endif()
