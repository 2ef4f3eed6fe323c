if(TARGET orvane_preview AND TARGET orvane_media_fake)
  orvane_add_test(NAME orvane_preview_tests QT_APPLICATION
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/CropPreviewTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ExportTestMedia.cpp
    FILTER -CropPreviewGL.*
    LIBS orvane_preview orvane_media_fake orvane_export nlohmann_json::nlohmann_json Qt6::Widgets)
  # The OpenGL comparison needs a display: it runs under a virtual X server of its own, and the
  # offscreen listing above leaves it out. Nothing may skip there: without OpenGL it fails.
  find_program(ORVANE_XVFB_RUN xvfb-run REQUIRED)
  add_test(NAME CropPreviewGL.UnderXvfb
    COMMAND ${ORVANE_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
            $<TARGET_FILE:orvane_preview_tests> --gtest_filter=CropPreviewGL.*)
  set_tests_properties(CropPreviewGL.UnderXvfb PROPERTIES LABELS display ENVIRONMENT "QT_QPA_PLATFORM=xcb;ORVANE_NO_SKIPS=1")
endif()
