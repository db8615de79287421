/*
 * Makes KorvaneEditApplication the program's JUCE application, entry point included.
 */
#include "app/KorvaneEditApplication.h"

START_JUCE_APPLICATION(KorvaneEditApplication)
