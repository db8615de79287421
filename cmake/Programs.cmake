if(EXISTS ${CMAKE_SOURCE_DIR}/app/Main.cpp)
  juce_add_gui_app(korvane-edit
    PRODUCT_NAME "KORVANE Edit"
    COMPANY_NAME "KORVANE"
    VERSION ${PROJECT_VERSION})
  target_sources(korvane-edit PRIVATE ${CMAKE_SOURCE_DIR}/app/Main.cpp)
  target_link_libraries(korvane-edit PRIVATE korvane_app korvane_warnings)
  set_target_properties(korvane-edit PROPERTIES OUTPUT_NAME korvane-edit
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()

if(EXISTS ${CMAKE_SOURCE_DIR}/tools/preset/PresetToolMain.cpp)
  juce_add_console_app(korvane-preset PRODUCT_NAME "korvane-preset")
  target_sources(korvane-preset PRIVATE ${CMAKE_SOURCE_DIR}/tools/preset/PresetToolMain.cpp)
  target_link_libraries(korvane-preset PRIVATE korvane_tool_preset korvane_warnings)
  # In bin/ beside the tests, which run it.
  set_target_properties(korvane-preset PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()

# The speaker program serves a Unix-domain socket: not on Windows.
if(EXISTS ${CMAKE_SOURCE_DIR}/sim/SpeakerSimMain.cpp AND (BUILD_TESTING OR KORVANE_INSTALL_SPEAKER_SIM) AND NOT WIN32)
  juce_add_console_app(korvane-speaker-sim PRODUCT_NAME "korvane-speaker-sim")
  target_sources(korvane-speaker-sim PRIVATE ${CMAKE_SOURCE_DIR}/sim/SpeakerSimMain.cpp)
  target_link_libraries(korvane-speaker-sim PRIVATE korvane_sim korvane_warnings)
  # In bin/ beside the tests, which start it.
  set_target_properties(korvane-speaker-sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()

if(EXISTS ${CMAKE_SOURCE_DIR}/tools/pictures/MakePicturesMain.cpp AND BUILD_TESTING)
  juce_add_console_app(korvane-make-pictures PRODUCT_NAME "korvane-make-pictures")
  file(GLOB KORVANE_PICTURE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/pictures/*.cpp)
  target_sources(korvane-make-pictures PRIVATE ${KORVANE_PICTURE_SOURCES})
  target_include_directories(korvane-make-pictures PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(korvane-make-pictures PRIVATE korvane_juce korvane_warnings)
  # `make pictures` runs it from build/bin, not from JUCE's artefact folder.
  set_target_properties(korvane-make-pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
