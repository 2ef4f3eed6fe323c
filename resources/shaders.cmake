# GLSL sources of the live crop preview, found at run time as :/shaders/tessalyCrop*.glsl.
qt_add_resources(orvane_resources "shaders"
  PREFIX "/"
  FILES
    shaders/tessalyCropVertex.glsl
    shaders/tessalyCropFragment.glsl
)
