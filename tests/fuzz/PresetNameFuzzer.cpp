// Any preset name through save, load and delete. Whatever the name, files appear and disappear
// only directly inside the user folder; everything else below the temporary root stays as it was.
#include "FuzzSupport.h"

#include <filesystem>
#include <map>
#include <utility>

namespace
{
struct PresetNameSession : fuzz::Session
{
    // HOME lies three folders below the root, so names that climb out of HOME still land where
    // the snapshot looks.
    PresetNameSession() : fuzz::Session (3) {}

    VellumireAudioProcessor processor;
    PresetManager& presets = processor.presetManager;
    juce::File userFolder = home.getHome().getChildFile ("Library/Vellumire/Presets/User");
};

PresetNameSession* session = nullptr;

using Snapshot = std::map<std::filesystem::path, std::pair<std::uintmax_t, std::filesystem::file_time_type>>;

// Everything below the root but the user folder's own entries, with size and time for files (a
// folder's change with what happens inside it). Read with the standard library, which is not
// instrumented, so that the check costs little beside the operations under test.
Snapshot snapshotOutsideUserFolder()
{
    namespace fs = std::filesystem;
    const fs::path root = session->home.getRoot().getFullPathName().toStdString();
    const fs::path userFolder = session->userFolder.getFullPathName().toStdString();
    Snapshot entries;

    for (const auto& entry : fs::recursive_directory_iterator (root))
    {
        const auto& path = entry.path();

        if (path == userFolder || path.parent_path() == userFolder)
            continue;

        if (entry.is_directory())
            entries[path] = {};
        else
            entries[path] = { entry.file_size(), entry.last_write_time() };
    }

    return entries;
}

int countUserFiles()
{
    return session->userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*");
}

// Taken once: anything that changes it ends the run.
const Snapshot& untouchedSnapshot()
{
    static const auto snapshot = snapshotOutsideUserFolder();
    return snapshot;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    session = &fuzz::openSession<PresetNameSession>();
    untouchedSnapshot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()) || ! fuzz::isStrictUtf8 (data, size))
        return -1;

    auto& presets = session->presets;
    const auto name = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size));

    const auto saved = presets.savePreset (name);
    const auto isFactory = presets.isFactoryPreset (name);
    const auto loaded = presets.loadPreset (name);
    const auto deleted = presets.deletePreset (name);

    if (saved)
    {
        fuzz::require (! isFactory, "a saved name is no factory preset");
        fuzz::require (loaded, "a saved preset loads");
        fuzz::require (deleted, "a saved preset deletes");
        fuzz::require (countUserFiles() == 0, "deleting takes the saved file away");
        fuzz::require (presets.getCurrentPreset() == "Default", "deleting the current preset resets the name");
    }

    if (snapshotOutsideUserFolder() != untouchedSnapshot())
        fuzz::fail ("a file other than one directly in the user folder appeared, disappeared or changed for the name \"" + name + "\"");

    session->userFolder.deleteRecursively();
    session->log.take();
    fuzz::requireLegalParameters (session->processor);
    return 0;
}
