orvane_add_test(NAME orvane_geometry_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CropGeometryTests.cpp ${CMAKE_CURRENT_LIST_DIR}/FollowCropPlanTests.cpp
  LIBS orvane_framing)
set_target_properties(orvane_geometry_tests PROPERTIES AUTOMOC OFF)
