# The `tessaly` analysis tool: a plain C++ executable on FFmpeg and pocketsphinx, no Qt.
pkg_check_modules(POCKETSPHINX REQUIRED pocketsphinx sphinxbase)
# Debian's sphinxbase.pc names an include folder the package does not ship; keep only real ones.
set(tessaly_sphinx_includes "")
foreach(dir ${POCKETSPHINX_INCLUDE_DIRS})
  if(EXISTS ${dir})
    list(APPEND tessaly_sphinx_includes ${dir})
  endif()
endforeach()
find_package(Threads REQUIRED)

file(GLOB tessaly_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(REMOVE_ITEM tessaly_sources ${CMAKE_CURRENT_LIST_DIR}/main.cpp)

# Everything but main() lives in a library so the tests can reach the stages directly.
add_library(tessaly_core STATIC ${tessaly_sources})
target_include_directories(tessaly_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_include_directories(tessaly_core SYSTEM PRIVATE ${tessaly_sphinx_includes})
target_link_libraries(tessaly_core PUBLIC orvane_model orvane_ffmpeg orvane_loudness nlohmann_json::nlohmann_json
  PkgConfig::FFMPEG ${POCKETSPHINX_LINK_LIBRARIES} Threads::Threads)
target_compile_definitions(tessaly_core PUBLIC TESSALY_VERSION="${PROJECT_VERSION}")
orvane_warnings(tessaly_core)

add_executable(tessaly ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(tessaly PRIVATE tessaly_core)
orvane_warnings(tessaly)
install(TARGETS tessaly RUNTIME DESTINATION libexec/orvane)
