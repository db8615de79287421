# The Windows build's libraries: JUCE's modules from Debian's package (with
# the host's juceaide), everything else MinGW builds in the prefix that
# scripts/windows-deps.sh fills.
find_package(JUCE CONFIG REQUIRED PATHS /usr/lib/x86_64-linux-gnu/cmake NO_CMAKE_FIND_ROOT_PATH)

find_package(hidapi CONFIG REQUIRED)
add_library(korvane_hidapi INTERFACE)
target_link_libraries(korvane_hidapi INTERFACE hidapi::hidapi)

# Debian's JUCE leaves out its own zlib, libpng and libjpeg code, so the MinGW
# builds of them are linked instead; zlib by its path, the static archive.
find_library(KORVANE_PNG_LIBRARY png16 REQUIRED)
find_library(KORVANE_JPEG_LIBRARY jpeg REQUIRED)
find_path(KORVANE_PNG_INCLUDE_DIR png.h REQUIRED)
add_library(korvane_juce_system INTERFACE)
target_link_libraries(korvane_juce_system INTERFACE
  ${KORVANE_PNG_LIBRARY} ${KORVANE_JPEG_LIBRARY} /usr/x86_64-w64-mingw32/lib/libz.a)
target_include_directories(korvane_juce_system INTERFACE ${KORVANE_PNG_INCLUDE_DIR})
# MinGW has no DirectWrite in JUCE 7: text goes through GDI.
target_compile_definitions(korvane_juce_system INTERFACE
  JUCE_USE_DIRECTWRITE=0 JUCE_INCLUDE_ZLIB_CODE=0 JUCE_INCLUDE_PNGLIB_CODE=0 JUCE_INCLUDE_JPEGLIB_CODE=0)
