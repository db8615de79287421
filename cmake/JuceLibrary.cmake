# JUCE's modules compiled once into one static library that every program,
# test and benchmark links. Modules are linked privately; their include
# directories and definitions are passed on to whoever links korvane_juce.
add_library(korvane_juce STATIC)
target_link_libraries(korvane_juce
  PRIVATE
    juce::juce_core juce::juce_events juce::juce_data_structures
    juce::juce_graphics juce::juce_gui_basics juce::juce_gui_extra juce::juce_dsp
  PUBLIC
    juce::juce_recommended_config_flags
    # What the modules would have linked into each program themselves.
    korvane_juce_system)
target_compile_definitions(korvane_juce PUBLIC
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_USE_MP3AUDIOFORMAT=0
  JUCE_USE_LAME_AUDIO_FORMAT=0
  JUCE_USE_WINDOWS_MEDIA_FORMAT=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_STRICT_REFCOUNTEDPOINTER=1
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)
# Debug trees (the sanitizer runs) keep JUCE's own checks: assertions are
# logged, so that the tests can fail on them, and the leak detector reports
# objects still alive at exit.
target_compile_definitions(korvane_juce PUBLIC
  $<$<CONFIG:Debug>:JUCE_DEBUG=1 JUCE_LOG_ASSERTIONS=1 JUCE_CHECK_MEMORY_LEAKS=1>)

target_include_directories(korvane_juce INTERFACE
  $<TARGET_PROPERTY:korvane_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(korvane_juce INTERFACE
  $<TARGET_PROPERTY:korvane_juce,COMPILE_DEFINITIONS>)
set_target_properties(korvane_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

# JUCE 7.0.5's GIF reader indexes its byte buffer at -2 on the first data block
# (juce_GIFLoader.cpp, getCode): the read stays inside the object and is
# harmless, but the bounds check would stop every sanitizer run that decodes
# the frequency strip. Only JUCE's own sources are exempted.
if(KORVANE_SANITIZE MATCHES "undefined")
  target_compile_options(korvane_juce PRIVATE -fno-sanitize=bounds)
endif()

# JUCE opens libX11 at run time and closes it at shutdown, after which
# LeakSanitizer cannot name the library whose caches it finds (see
# tests/lsan.supp). Linked in the AddressSanitizer tree, libX11 stays loaded to
# the end, and its frames keep their name.
if(KORVANE_SANITIZE MATCHES "address")
  target_link_libraries(korvane_juce PUBLIC X11)
endif()
