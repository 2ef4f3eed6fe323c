# The live 9:16 crop preview: coordinator, uniforms block, backdrop, layout maths and the two
# drawing paths (OpenGL shaders, QPainter fallback). Reads a player and frame tap it is handed;
# knows nothing of the view model.
if(ORVANE_WITH_QT)
  add_library(orvane_preview STATIC
    ${CMAKE_CURRENT_LIST_DIR}/CropPreviewCoordinator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CropPreviewGLView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CropPreviewLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CropPreviewPainter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CropPreviewPainterView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CropPreviewWidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CropUniforms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StudioBackdrop.cpp
  )
  target_include_directories(orvane_preview PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(orvane_preview
    PUBLIC orvane_geometry orvane_media Qt6::Widgets Qt6::OpenGL Qt6::OpenGLWidgets
    PRIVATE orvane_resources)
  # The backdrop is defined in 32-bit float steps; keep the compiler from fusing them.
  target_compile_options(orvane_preview PRIVATE -ffp-contract=off)
  orvane_warnings(orvane_preview)
endif()
