# libFuzzer targets: only in a build configured with clang and KORVANE_FUZZ=ON.
option(KORVANE_FUZZ "Build the libFuzzer targets" OFF)
if(KORVANE_FUZZ)
  # Coverage of the code under test, not only of the fuzz entry points.
  target_compile_options(korvane_core PRIVATE -fsanitize=fuzzer-no-link)
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
  foreach(src ${fuzz_sources})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(${stem} ${src})
    target_compile_options(${stem} PRIVATE -fsanitize=fuzzer)
    target_link_options(${stem} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${stem} PRIVATE korvane_core)
  endforeach()
endif()
