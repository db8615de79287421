// Arbitrary reports of up to 64 bytes into a link that is online with a real
// tree: the transport's acceptance rule, the validation and the dispatch must
// neither crash nor hang on any of them.

#include "tests/support/ReportFeed.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>

namespace
{
report_feed::FeedRig* feedRig = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Kept for the whole run; the process ends without tearing it down.
    juce::MessageManager::getInstance();
    feedRig = new report_feed::FeedRig();
    if (!feedRig->isOnline())
        __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    feedRig->feed(data, size);
    return 0;
}
