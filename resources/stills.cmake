# Camera stills of the sample episode and the application icon, found at run time as
# :/stills/StudioCam1.png ... :/icon/orvane.png. make-stills.sh re-paints them with orvane_make_stills.
qt_add_resources(orvane_resources "stills"
  PREFIX "/"
  FILES
    stills/StudioCam1.png
    stills/StudioCam2.png
    stills/StudioCam3.png
    stills/StudioCam4.png
    icon/orvane.png
)

add_executable(orvane_make_stills EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/make-stills.cpp)
target_link_libraries(orvane_make_stills PRIVATE Qt6::Gui)
orvane_warnings(orvane_make_stills)
