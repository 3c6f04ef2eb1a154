// Writes the fuzzers' seed corpora from what the plug-in itself produces: saved state blobs,
// the 24 factory preset files and a user preset, preset names, and the page's resource paths.
// Usage: vellumire_fuzz_seeds <output folder>
#include "FuzzSupport.h"
#include "tests/support/StateBlob.h"

namespace
{
// The folder is created on demand so callers need not do it. A failed write ends the run through
// fuzz::fail.
void writeSeed (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    folder.createDirectory();

    if (! folder.getChildFile (name).replaceWithData (data, size))
        fuzz::fail ("cannot write seed " + folder.getChildFile (name).getFullPathName());
}

void writeTextSeed (const juce::File& folder, const juce::String& name, const juce::String& text)
{
    // This writes the UTF-8 bytes without a terminating zero, so a name seed holds just the name.
    writeSeed (folder, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void writeStateSeed (const juce::File& folder, const juce::String& name, VellumireAudioProcessor& processor)
{
    const auto blob = saveState (processor);
    writeSeed (folder, name, blob.getData(), blob.getSize());
}

// Three states are written: a fresh processor, the same processor after loading a factory preset,
// and after saving that as the user preset "My Preset".
void writeStateSeeds (const juce::File& folder)
{
    VellumireAudioProcessor processor;
    writeStateSeed (folder, "fresh.bin", processor);

    processor.presetManager.loadPreset ("Hall - Cathedral");
    writeStateSeed (folder, "hall-cathedral.bin", processor);

    processor.presetManager.savePreset ("My Preset");
    writeStateSeed (folder, "user-preset.bin", processor);
}

void writePresetSeeds (const juce::File& fileFolder, const juce::File& nameFolder)
{
    VellumireAudioProcessor processor;
    auto& presets = processor.presetManager;
    // Only .json files directly inside Factory are taken, numbered in the order findChildFiles
    // returns them.
    const auto factoryFiles = presets.getPresetsFolder().getChildFile ("Factory").findChildFiles (juce::File::findFiles, false, "*.json");
    int index = 0;
    fileFolder.createDirectory();

    for (const auto& file : factoryFiles)
    {
        if (! file.copyFileTo (fileFolder.getChildFile ("factory-" + juce::String (++index) + ".json")))
            fuzz::fail ("cannot copy " + file.getFullPathName());

        // The name seed is the file name without its extension, which the name fuzzer feeds to
        // save, load and delete.
        writeTextSeed (nameFolder, "factory-" + juce::String (index), file.getFileNameWithoutExtension());
    }

    // The count is checked after copying, so a wrong count still leaves its copies behind but
    // fails the run.
    if (index != 24)
        fuzz::fail ("expected the 24 factory presets, found " + juce::String (index));

    presets.loadPreset ("Plate - Vocal Plate");
    presets.savePreset ("My Preset");
    // The user preset is copied from the User subfolder of the presets folder, where savePreset
    // wrote it.
    presets.getPresetsFolder().getChildFile ("User/My Preset.json").copyFileTo (fileFolder.getChildFile ("user.json"));
    writeTextSeed (nameFolder, "user", "My Preset");
}

void writeResourceSeeds (const juce::File& folder)
{
    // These are the same six paths the resource fuzzer's table accepts.
    const char* const paths[] { "/", "/index.html", "/js/juce/index.js", "/js/juce/check_native_interop.js",
                                "/img/paper.jpg", "/img/flora.png" };
    int index = 0;

    for (const auto* path : paths)
        writeTextSeed (folder, "path-" + juce::String (++index), path);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output folder>\n", argv[0]);
        // Exit status 2 signals a wrong argument count.
        return 2;
    }

    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // The output is cleared first so that seeds from an earlier run cannot linger.
    output.deleteRecursively();

    {
        // The session gives the processors a temporary HOME and sets JUCE up, and closing this
        // block removes that HOME before main returns.
        fuzz::Session session;
        writeStateSeeds (output.getChildFile ("state_blob"));
        writePresetSeeds (output.getChildFile ("preset_file"), output.getChildFile ("preset_name"));
        writeResourceSeeds (output.getChildFile ("resource_path"));
    }

    return 0;
}
