# korvane_hidapi: real speakers over USB; korvane_juce_system: what JUCE's
# modules need from the system beyond what they link themselves.
if(WIN32)
  include(WindowsDependencies)
else()
  find_package(JUCE CONFIG REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-libusb)
  add_library(korvane_hidapi INTERFACE)
  target_link_libraries(korvane_hidapi INTERFACE PkgConfig::HIDAPI)
  add_library(korvane_juce_system INTERFACE)
  target_link_libraries(korvane_juce_system INTERFACE
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS juce::pkgconfig_juce_graphics_LINUX_DEPS rt dl pthread)
endif()

find_library(OSCPACK_LIBRARY oscpack REQUIRED)
find_path(OSCPACK_INCLUDE_DIR osc/OscOutboundPacketStream.h PATH_SUFFIXES oscpack REQUIRED)
add_library(oscpack::oscpack UNKNOWN IMPORTED)
set_target_properties(oscpack::oscpack PROPERTIES
  IMPORTED_LOCATION ${OSCPACK_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${OSCPACK_INCLUDE_DIR})

if(BUILD_TESTING)
  find_package(GTest CONFIG REQUIRED)
  find_package(benchmark CONFIG QUIET)
endif()
find_package(Threads REQUIRED)
