# Command-line automation (--import, --export-vertical, ...), part of the studio executable.
target_sources(orvane PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AutomationRun.cpp ${CMAKE_CURRENT_LIST_DIR}/AutomationRun.h)
target_link_libraries(orvane PRIVATE orvane_viewmodel PkgConfig::FFMPEG)
