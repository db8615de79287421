# Four test programs, one per folder:
#   tests/unit  pure logic, no window, no threads of the link
#   tests/link  the device link against the simulated speaker (also run under TSan)
#   tests/gui   components under a virtual X display
#   tests/program  the real program under that display, driven with xdotool
# Each shares tests/support (a JUCE-aware main and helpers).
enable_testing()
include(GoogleTest)

# Windows tests run under Wine, which shows the build machine's / as Z:.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(KORVANE_TEST_PATH_PREFIX "Z:" CACHE STRING "How the tests see the build machine's root")
endif()

file(GLOB KORVANE_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)

# Tests of what only POSIX systems have, each with the reason. On Windows they
# are not built; each shows in ctest's output as a skipped test with its reason.
set(KORVANE_POSIX_ONLY_TESTS
  "unit/InstanceHandOverTest.cpp=the editor's own hand-over (a lock and a Unix-domain socket)"
  "unit/PackagingTest.cpp=the Linux desktop integration that make install stages"
  "unit/ProgramConventionsTest.cpp=programs run through sh, with the Linux manual pages and completions"
  "unit/LayerCheckTest.cpp=the build's layer check, a script of the build machine's cmake"
  "link/UnixSocketHidBackendTest.cpp=the Unix-domain socket device"
  "link/CrossProcessLinkTest.cpp=the speaker program on a Unix-domain socket"
  "link/SimSpeakerProgramTest.cpp=the speaker program on a Unix-domain socket"
  "link/SpeakerCommandsTest.cpp=the preset tool against speaker programs on Unix-domain sockets"
  "program=the real editor against the speaker program, driven with xdotool")
if(WIN32)
  foreach(entry ${KORVANE_POSIX_ONLY_TESTS})
    string(REGEX REPLACE "=.*" "" what "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" why "${entry}")
    string(REPLACE ".cpp" "" name "${what}")
    string(REPLACE "/" "." name "posix-only.${name}")
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "POSIX-only, skipped here: ${why}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "POSIX-only, skipped")
  endforeach()
endif()

function(korvane_test_program name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(WIN32)
    foreach(entry ${KORVANE_POSIX_ONLY_TESTS})
      string(REGEX REPLACE "=.*" "" what "${entry}")
      if(what STREQUAL folder)
        set(sources)
      else()
        list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/tests/${what})
      endif()
    endforeach()
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${KORVANE_TEST_SUPPORT})
  # Tests sit above every layer: they see the whole tree and link it all.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE korvane_app korvane_tool_preset korvane_warnings GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KORVANE_SOURCE_DIR="${KORVANE_TEST_PATH_PREFIX}${CMAKE_SOURCE_DIR}"
    KORVANE_BINARY_DIR="${KORVANE_TEST_PATH_PREFIX}${CMAKE_BINARY_DIR}")
  # Window tests share one X server, which serves its clients one at a time:
  # each counts as several processors, so that a parallel run does not starve
  # the server and with it the message threads whose timing the tests check.
  # The real program is driven through the window manager's focus, which
  # other tests' windows would take from it: it runs alone.
  set(processors 1)
  set(serial FALSE)
  set(shared)
  if(folder STREQUAL "gui")
    set(processors 3)
    # Under Wine every test window lives on one virtual desktop with one
    # pointer: window tests run at the same time drag each other's handles.
    if(WIN32)
      set(shared RESOURCE_LOCK wine_desktop)
    endif()
  elseif(folder STREQUAL "program")
    set(serial TRUE)
  endif()
  # A window test that waits for the pointer to rest runs alone too: every
  # window of another test that comes or goes makes the pointer cross its
  # window, which starts the rest again, and takes the system's focus,
  # without which no tip shows.
  # So does one that types into a box: the typing lasts while the box's
  # window holds the system's focus, which other tests' windows take.
  set(alone)
  if(folder STREQUAL "gui")
    set(alone
      RemoteControl.ATipShowsWhereThePointerRestsAndNothingPollsOnceItRestsElsewhere
      LookAndFeelTest.OnlyTheFocusedTextBoxBlinksItsCaret
      ConfigPage.EveryUserEditIsReportedOnceAndCanBeTakenBack
      ConfigPage.DelayBoxesReadTypedNumbersInTheirUnit
      ConfigPage.EditsReachTheSpeakerAndItsChangesComeBackWithoutEcho
      PeqPage.TheSelectedBandIsWhiteAndInFront
      PeqTab.TextBoxesReadOnReturnAndRestoreOnFocusLost
      PeqTab.ValueBoxesTypeOnAClickAndGiveWayToAClickElsewhere
      SetupPage.*
      XoverTab.TheGreyedFrequencyBoxTellsTheFrequencyTheCurveUses)
    list(JOIN alone ":" alone)
  endif()
  if(alone)
    korvane_discover_tests(${name} ${folder} ${processors} ${serial} "-${alone}" ${shared})
    korvane_discover_tests(${name} ${folder} ${processors} TRUE "${alone}" ${shared})
  else()
    korvane_discover_tests(${name} ${folder} ${processors} ${serial} "" ${shared})
  endif()
endfunction()

# The tests of `name` that `filter` (a --gtest_filter, empty for all) picks,
# each a ctest test; further arguments are further properties.
# A test that skips itself shows as skipped, with its reason. A JUCE
# assertion or a leaked object fails the test even when the test's
# own expectations passed (only debug trees print them).
function(korvane_discover_tests name folder processors serial filter)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30 TEST_FILTER "${filter}"
    PROPERTIES LABELS ${folder} TIMEOUT 300 PROCESSORS ${processors} RUN_SERIAL ${serial} ${ARGN}
      FAIL_REGULAR_EXPRESSION "JUCE Assertion failure|Leaked objects detected"
      SKIP_REGULAR_EXPRESSION "  SKIPPED ")
endfunction()

korvane_test_program(korvane_unit_tests unit)
korvane_test_program(korvane_link_tests link)
korvane_test_program(korvane_gui_tests gui)
korvane_test_program(korvane_program_tests program)
