# Applied to our own targets only; JUCE's sources keep their own flags.
add_library(korvane_warnings INTERFACE)
target_compile_options(korvane_warnings INTERFACE -Wall -Wextra)
