# The user guide's screenshots (make docs): the real editor on the simulated
# speaker, photographed page by page.
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/screenshots/MakeScreenshotsMain.cpp)
  add_executable(korvane-make-screenshots ${CMAKE_SOURCE_DIR}/tools/screenshots/MakeScreenshotsMain.cpp)
  target_include_directories(korvane-make-screenshots PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(korvane-make-screenshots PRIVATE korvane_app korvane_warnings)
endif()
# A program test runs it, as make docs does.
if(TARGET korvane-make-screenshots AND TARGET korvane_program_tests)
  add_dependencies(korvane_program_tests korvane-make-screenshots)
endif()
