# The application shell: render flags, clip frame plan, File menu, and the built studio run with
# render flags as a separate process.
if(TARGET orvane_app)
  orvane_add_test(NAME orvane_app_tests QT_APPLICATION
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/LaunchFileTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/PngEncoderTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/RenderRequestTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/RenderRunTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/StudioMenuTests.cpp
    LIBS orvane_app)
  add_dependencies(orvane_app_tests orvane)
endif()
