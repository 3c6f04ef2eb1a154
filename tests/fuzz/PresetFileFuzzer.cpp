// Any file content through loadPresetFromFile: applied and named after the file, or refused
// with its log line and nothing changed.
#include "FuzzSupport.h"

#include <fstream>

namespace
{
// One processor, its preset manager and a file path are held for the whole run. The file lies in
// the temporary root, so removing the session's root at exit deletes it too.
struct PresetFileSession : fuzz::Session
{
    VellumireAudioProcessor processor;
    PresetManager& presets = processor.presetManager;
    juce::File file = home.getRoot().getChildFile ("Fuzzed Preset.json");
};

PresetFileSession* session = nullptr;

void writeFile (const juce::File& file, const uint8_t* data, size_t size)
{
    // The file is opened in binary, truncating mode, so it holds exactly this input's bytes, zero
    // bytes included, with nothing left over from a longer earlier input.
    std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (data), static_cast<std::streamsize> (size));
    fuzz::require (out.good(), "the input is written to its file");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    session = &fuzz::openSession<PresetFileSession>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = session->processor;
    auto& presets = session->presets;
    const auto& file = session->file;
    const auto path = file.getFullPathName();

    writeFile (file, data, size);

    // Parameters go back to their defaults before each input, so a refused file is compared with
    // the same values whatever earlier inputs loaded.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    const auto valuesBefore = fuzz::normalisedValues (processor);
    const auto nameBefore = presets.getCurrentPreset();
    // This drops the lines logged so far, so the checks below see only what the load itself
    // logged.
    session->log.take();

    if (presets.loadPresetFromFile (file))
    {
        // The expected name is the file name without its extension.
        fuzz::require (presets.getCurrentPreset() == "Fuzzed Preset", "named after the file");
        fuzz::require (session->log.take()
                           == juce::StringArray ("[PresetManager] Preset loaded from file: " + path),
                       "one line for a loaded file");
    }
    else
    {
        // Only a refused file must leave the values as they were, since a loaded one may change
        // any of them.
        fuzz::require (fuzz::normalisedValues (processor) == valuesBefore, "a refused file sets nothing");
        fuzz::require (presets.getCurrentPreset() == nameBefore, "a refused file keeps the name");
        fuzz::require (session->log.take()
                           == juce::StringArray ("[PresetManager] Failed to parse preset file: " + path),
                       "one line for a refused file");
    }

    // On either branch, every parameter must end up legal.
    fuzz::requireLegalParameters (processor);
    return 0;
}
