# Every picture and font (and the fonts' kerning) under resources/ is embedded
# as BinaryData.
file(GLOB KORVANE_RESOURCE_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/*.png
  ${CMAKE_SOURCE_DIR}/resources/*.gif
  ${CMAKE_SOURCE_DIR}/resources/*.ttf
  ${CMAKE_SOURCE_DIR}/resources/*.kern)
if(NOT KORVANE_RESOURCE_FILES)
  set(KORVANE_RESOURCE_FILES ${CMAKE_SOURCE_DIR}/resources/README.md)
endif()
juce_add_binary_data(korvane_resources
  HEADER_NAME BinaryData.h
  NAMESPACE BinaryData
  SOURCES ${KORVANE_RESOURCE_FILES})
set_target_properties(korvane_resources PROPERTIES POSITION_INDEPENDENT_CODE ON)
# JUCE makes the embedded data again only when the list of files changes; a
# redrawn picture or a new cut of the fonts must make it again too.
set(KORVANE_RESOURCE_LIST ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_korvane_resources/JuceLibraryCode/input_file_list)
add_custom_command(OUTPUT ${KORVANE_RESOURCE_LIST}
  COMMAND ${CMAKE_COMMAND} -E touch ${KORVANE_RESOURCE_LIST}
  DEPENDS ${KORVANE_RESOURCE_FILES}
  VERBATIM)
