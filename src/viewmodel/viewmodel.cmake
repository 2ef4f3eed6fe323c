# StudioViewModel and its collaborators' interfaces with their Qt implementations. The class keeps
# one source file per concern (StudioViewModel*.cpp); every such file joins the library as it lands.
file(GLOB _orvane_viewmodel_concerns CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/StudioViewModel*.cpp)
add_library(orvane_viewmodel STATIC
  ${_orvane_viewmodel_concerns}
  ${CMAKE_CURRENT_LIST_DIR}/AnalysisCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnalysisCache.h
  ${CMAKE_CURRENT_LIST_DIR}/CaptionPhrase.h
  ${CMAKE_CURRENT_LIST_DIR}/Clipboard.h
  ${CMAKE_CURRENT_LIST_DIR}/QtClipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtClipboard.h
  ${CMAKE_CURRENT_LIST_DIR}/QtStudioDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtStudioDialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/QtUrlOpener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtUrlOpener.h
  ${CMAKE_CURRENT_LIST_DIR}/StudioDialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/StudioServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StudioServices.h
  ${CMAKE_CURRENT_LIST_DIR}/StudioViewModel.h
  ${CMAKE_CURRENT_LIST_DIR}/UrlOpener.h
)
target_include_directories(orvane_viewmodel PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(orvane_viewmodel PUBLIC orvane_model orvane_media Qt6::Core Qt6::Gui Qt6::Widgets)
# Libraries the import and export operations call; each joins once its folder defines it.
foreach(_orvane_dependency orvane_interchange orvane_geometry orvane_export)
  if(TARGET ${_orvane_dependency})
    target_link_libraries(orvane_viewmodel PUBLIC ${_orvane_dependency})
  endif()
endforeach()
orvane_warnings(orvane_viewmodel)
