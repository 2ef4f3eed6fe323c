# Crop framing geometry: plain arithmetic shared by the preview and the vertical exporters. No Qt.
add_library(orvane_geometry STATIC ${CMAKE_CURRENT_LIST_DIR}/CropGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MonitorFraming.cpp ${CMAKE_CURRENT_LIST_DIR}/FollowCropPlan.cpp)
target_include_directories(orvane_geometry PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(orvane_geometry PUBLIC orvane_model)
# The spring is defined step by step in 32-bit floats; fused multiply-adds would change its path.
target_compile_options(orvane_geometry PRIVATE -ffp-contract=off)
orvane_warnings(orvane_geometry)
set_target_properties(orvane_geometry PROPERTIES AUTOMOC OFF)
