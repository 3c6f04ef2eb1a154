// The host's state blob, whatever its bytes, into setStateInformation of a processor in its
// fresh state.
#include "FuzzSupport.h"
#include "tests/support/StateBlob.h"

namespace
{
// Constructing a processor writes its 24 factory files, far too slow for millions of inputs.
// Instead every input meets one that has just restored the state of a fresh instance: the same
// values, the name "Default" and a tree that saves the same document.
struct StateBlobSession : fuzz::Session
{
    VellumireAudioProcessor processor;
    VellumireAudioProcessor restoredCopy;
    const juce::MemoryBlock freshState = saveState (processor);
};

StateBlobSession* session = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    session = &fuzz::openSession<StateBlobSession>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()))
        return -1;

    auto& processor = session->processor;
    restoreState (processor, session->freshState);
    session->log.take();

    processor.setStateInformation (data, static_cast<int> (size));

    fuzz::require (session->log.take().isEmpty(), "a restore logs nothing");
    fuzz::requireLegalParameters (processor);

    // Whatever a restore left behind saves, and that state restores to the same values and name.
    auto& copy = session->restoredCopy;
    restoreState (copy, saveState (processor));

    fuzz::require (fuzz::normalisedValues (copy) == fuzz::normalisedValues (processor), "values survive a save");
    fuzz::require (copy.presetManager.getCurrentPreset() == processor.presetManager.getCurrentPreset(),
                   "the preset name survives a save");
    return 0;
}
