# The version is that of the headers Debian installs (see nlohmann_jsonConfig.cmake).
include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake OPTIONAL
        RESULT_VARIABLE quenvarlith_json_version)
if(NOT quenvarlith_json_version)
  set(PACKAGE_VERSION_UNSUITABLE TRUE)
endif()
