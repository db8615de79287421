# Everything of the editor except main(): the tests link the same code.
file(GLOB KORVANE_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/model/*.cpp
  ${CMAKE_SOURCE_DIR}/presets/*.cpp
  ${CMAKE_SOURCE_DIR}/display/*.cpp
  ${CMAKE_SOURCE_DIR}/device/*.cpp
  ${CMAKE_SOURCE_DIR}/pages/*.cpp
  ${CMAKE_SOURCE_DIR}/app/*.cpp
  ${CMAKE_SOURCE_DIR}/sim/*.cpp)
list(FILTER KORVANE_CORE_SOURCES EXCLUDE REGEX ".*/app/Main\\.cpp$")
list(FILTER KORVANE_CORE_SOURCES EXCLUDE REGEX ".*/sim/SpeakerSimMain\\.cpp$")

add_library(korvane_core STATIC ${KORVANE_CORE_SOURCES})
target_include_directories(korvane_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(korvane_core
  PUBLIC korvane_juce korvane_resources oscpack::oscpack PkgConfig::HIDAPI Threads::Threads
  PRIVATE korvane_warnings)
