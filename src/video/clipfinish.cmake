# What makes an exported clip ready to post beyond its framing: captions grouped and timed in clip
# seconds and their ASS document. Plain C++, no Qt, no FFmpeg.
add_library(orvane_clipfinish STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AssCaptionDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClipCaptions.cpp
)
target_include_directories(orvane_clipfinish PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(orvane_clipfinish PUBLIC orvane_geometry orvane_model)
orvane_warnings(orvane_clipfinish)
set_target_properties(orvane_clipfinish PROPERTIES AUTOMOC OFF)
