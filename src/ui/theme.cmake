# The palette and time formatters; plain C++ so they build and test without Qt.
add_library(orvane_theme STATIC ${CMAKE_CURRENT_LIST_DIR}/StudioTheme.cpp)
target_include_directories(orvane_theme PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(orvane_theme PUBLIC orvane_model)
set_target_properties(orvane_theme PROPERTIES AUTOMOC OFF)
orvane_warnings(orvane_theme)
