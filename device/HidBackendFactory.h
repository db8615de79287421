#pragma once

#include "device/HidDevice.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The HID backend named on the command line: "" or "hidapi" for real
    speakers, "unix:PATH" for a speaker played by another program on the
    socket PATH (not on Windows). Returns null for anything else (or "unix:"
    without a path). */
std::unique_ptr<HidBackend> createHidBackend(const juce::String& spec);

/** The speakers of every backend in `specs` (each as createHidBackend reads
    it), in that order; none named means real speakers. Null when one of them
    is not a backend. */
std::unique_ptr<HidBackend> createHidBackend(const juce::StringArray& specs);
