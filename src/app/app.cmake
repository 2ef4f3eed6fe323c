# The studio executable: the application object, window, menu and the command-line render modes.
# Everything but main() is a library so the tests can reach the argument and frame-plan logic.
add_library(orvane_shell STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ClipFramePlan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrvaneApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PngEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PngFrameWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderModes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShutdownSignals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StudioMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StudioWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowEdgeResizer.cpp
)
target_include_directories(orvane_shell PUBLIC ${CMAKE_CURRENT_LIST_DIR})
find_package(ZLIB REQUIRED)
target_link_libraries(orvane_shell PUBLIC orvane_ui Qt6::Widgets PRIVATE Qt6::Concurrent ZLIB::ZLIB)
orvane_warnings(orvane_shell)
target_compile_definitions(orvane_shell PRIVATE ORVANE_APP_ID="${ORVANE_APP_ID}")

add_executable(orvane ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(orvane PRIVATE orvane_shell)
orvane_warnings(orvane)

# The command-line automation joins the executable from its own fragment; the application calls it
# once its sources are there.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/AutomationRun.cpp)
  target_compile_definitions(orvane PRIVATE ORVANE_HAS_AUTOMATION)
endif()

# Installed layout: the studio in bin/, the analysis tool beside it in libexec/orvane/ where the
# tool locator looks.
install(TARGETS orvane RUNTIME DESTINATION bin)
