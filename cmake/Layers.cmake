# One static library per folder, each linking only the layers below it:
#
#   model      tree, nodes, catalogue, per-model rules (juce_core, juce_events, oscpack)
#   resources  embedded pictures                   (model, juce_graphics)
#   presets    preset files and settings           (model)
#   device     HID transport and OSC link          (model)
#   display    response math, meters, scales       (model, resources)
#   pages      pages and filter tabs               (presets, device, display)
#   sim        the simulated speaker               (model, device)
#   app        application, window, look and feel  (pages, sim)
#   tool_preset  the preset tool's logic           (presets, display, device)
#
# Every header is included from a layer's root ("model/Cnode.h"). Each layer
# sees a folder of its own under the build tree that holds links to its own
# source folder only; it sees a lower layer's headers through that layer's
# folder, passed on by linking it. An include that runs upward or sideways
# finds no file and fails the build.
set(KORVANE_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# POSIX_ONLY names sources built everywhere but on Windows (Unix-domain
# sockets, the editor's own hand-over).
function(korvane_layer target folder)
  cmake_parse_arguments(LAYER "" "" "DEPENDS;EXCLUDE;POSIX_ONLY" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(WIN32)
    list(APPEND LAYER_EXCLUDE ${LAYER_POSIX_ONLY})
  endif()
  foreach(excluded ${LAYER_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${folder}/${excluded})
  endforeach()

  set(root ${KORVANE_LAYER_ROOTS}/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC COPY_ON_ERROR)
  endif()

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${LAYER_DEPENDS} PRIVATE korvane_warnings)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  add_dependencies(${target} korvane_check_layers)
endfunction()

# Which JUCE modules a layer may include: one JUCE library serves every layer,
# so its include path cannot tell them apart; this check does, at every build.
add_custom_target(korvane_check_layers
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking what each layer includes"
  VERBATIM)

korvane_layer(korvane_model model
  DEPENDS korvane_juce oscpack::oscpack)
# The version is compiled into one generated file, so that a new version
# rebuilds that file alone.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/AppVersion.cpp
  CONTENT "#include \"model/AppVersion.h\"\n\nconst char* const AppVersion::text = \"@PROJECT_VERSION@\";\n"
  @ONLY)
target_sources(korvane_model PRIVATE ${CMAKE_BINARY_DIR}/generated/AppVersion.cpp)
korvane_layer(korvane_pictures resources
  DEPENDS korvane_model korvane_resources)
korvane_layer(korvane_presets presets
  DEPENDS korvane_model)
korvane_layer(korvane_device device
  DEPENDS korvane_model korvane_hidapi Threads::Threads
  POSIX_ONLY UnixSocketHidBackend.cpp)
korvane_layer(korvane_display display
  DEPENDS korvane_model korvane_pictures)
korvane_layer(korvane_pages pages
  DEPENDS korvane_presets korvane_device korvane_display)
korvane_layer(korvane_sim sim
  DEPENDS korvane_model korvane_device
  EXCLUDE SpeakerSimMain.cpp)
korvane_layer(korvane_app app
  DEPENDS korvane_pages korvane_sim
  EXCLUDE Main.cpp
  POSIX_ONLY InstanceHandOver.cpp)
korvane_layer(korvane_tool_preset tools/preset
  DEPENDS korvane_presets korvane_display korvane_device
  EXCLUDE PresetToolMain.cpp)
