# The analysis pipeline's helpers: tool locator, process runner, progress lines, shell quoting,
# support log and mail link. The import and support operations themselves are StudioViewModel*.cpp
# files, which the view-model fragment collects.
set(_orvane_pipeline_sources
  ${CMAKE_CURRENT_LIST_DIR}/MailLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MailLink.h
  ${CMAKE_CURRENT_LIST_DIR}/ProcessRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessRunner.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgressLineParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressLineParser.h
  ${CMAKE_CURRENT_LIST_DIR}/ShellQuote.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellQuote.h
  ${CMAKE_CURRENT_LIST_DIR}/SupportNoteLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupportNoteLog.h
  ${CMAKE_CURRENT_LIST_DIR}/ToolLocator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolLocator.h
)
# The library is defined by a fragment that may be included after this one, so the sources join
# it once the whole folder has been read.
cmake_language(DEFER CALL target_sources orvane_viewmodel PRIVATE ${_orvane_pipeline_sources})
