find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-libusb)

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
