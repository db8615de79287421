# Benchmarks are their own programs, outside the test run (make bench).
# bench/*.cpp are the benchmarks (make bench runs every one of them);
# bench/programs/*.cpp are window programs that some benchmarks start and
# measure, built like the editor into bench-programs/ and never run directly.
file(GLOB bench_window_programs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/programs/*.cpp)
set(bench_window_targets)
foreach(src ${bench_window_programs})
  get_filename_component(stem ${src} NAME_WE)
  string(REGEX REPLACE "([a-z])([A-Z])" "\\1-\\2" dashed ${stem})
  string(TOLOWER "bench-${dashed}" target)
  juce_add_gui_app(${target} PRODUCT_NAME "${target}")
  target_sources(${target} PRIVATE ${src})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE korvane_app korvane_warnings)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${target}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-programs)
  list(APPEND bench_window_targets ${target})
endforeach()

if(benchmark_FOUND)
  file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(src ${bench_sources})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(${stem} ${src})
    target_include_directories(${stem} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/bench)
    target_link_libraries(${stem} PRIVATE korvane_app korvane_tool_preset korvane_warnings benchmark::benchmark)
    # Some read the tests' fixtures.
    target_compile_definitions(${stem} PRIVATE KORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    if(bench_window_targets)
      add_dependencies(${stem} ${bench_window_targets})
    endif()
  endforeach()
endif()
