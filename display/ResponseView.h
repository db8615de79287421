#pragma once

#include <juce_core/juce_core.h>

/** Where the filter tabs report that a response they show has changed. The
    equaliser page's graph implements it; tab tests hand the tabs a fake.
    Message thread only. */
class ResponseView
{
public:
    virtual ~ResponseView() = default;

    /** A section of a filter bank, a mode or a curve colour changed: the graph
        rebuilds what depends on it and repaints. */
    virtual void responseChanged() = 0;

    /** EQ band `index` became the selected band: the graph marks it. */
    virtual void bandSelected(int index) { juce::ignoreUnused(index); }
};
