if(TARGET orvane_export)
orvane_add_test(NAME orvane_clipfinish_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ClipFinishTests.cpp
    LIBS orvane_export)
  set_target_properties(orvane_clipfinish_tests PROPERTIES AUTOMOC OFF)
endif()
