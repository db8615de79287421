#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// One JUCE environment for the whole test program: every test runs on the
// message thread, which may pump the loop through MessageLoop helpers.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
