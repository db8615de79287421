# Applied to our own targets only; JUCE's sources keep their own flags.
# JUCE's recommended set (for GCC: -Wall -Wextra -Wpedantic -Wshadow
# -Wsign-conversion -Wswitch-enum and more), and -Werror so that a warning
# fails the build: turn it off locally with -DKORVANE_WERROR=OFF.
option(KORVANE_WERROR "Fail the build on a warning in our own code" ON)
add_library(korvane_warnings INTERFACE)
target_link_libraries(korvane_warnings INTERFACE juce::juce_recommended_warning_flags)
if(KORVANE_WERROR)
  target_compile_options(korvane_warnings INTERFACE -Werror)
endif()
