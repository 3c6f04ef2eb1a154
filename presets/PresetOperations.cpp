/*
 * Carries out PresetManager's file operations on presets. Each name passes acceptName and is
 * looked up in the factory folder before the user folder. A file that is found must be a regular
 * file, fit the size cap and pass the JSON check before applyPresetJson sees it. Saving writes
 * through replaceFileWithText, so a failed write keeps the old file. The current preset name
 * changes only after a load, save or delete has succeeded, and next and previous wrap around the
 * merged, sorted list of both folders.
 */
#include "presets/PresetManager.h"

#include "presets/DocumentLimits.h"
#include "presets/PresetNameRules.h"
#include "presets/TextFileReplacement.h"

#if ! JUCE_WINDOWS
    #include <sys/stat.h>
#endif

namespace
{
void log (const juce::String& message)
{
    juce::Logger::writeToLog ("[PresetManager] " + message);
}

// Looks only in the folder itself, not in subfolders; a missing folder gives an empty list.
juce::Array<juce::File> findPresetFiles (const juce::File& folder)
{
    if (! folder.isDirectory())
        return {};

    // Hidden files count too.
    return folder.findChildFiles (juce::File::findFiles, false, "*.json");
}

// Reading a FIFO waits for a writer that may never come, and a device may never end.
bool isRegularFile (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.existsAsFile() && ! PresetNameRules::isWindowsDeviceName (file.getFileName());
#else
    // stat follows symbolic links, so a link to a regular file is accepted.
    struct stat info {};
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#endif
}
} // namespace

bool PresetManager::acceptName (const juce::String& name)
{
    if (name.isEmpty())
        return false;

    if (! PresetNameRules::isPlainFileName (name))
    {
        log ("Invalid preset name: " + name);
        return false;
    }

    return true;
}

// Reads at most one byte more than a preset may hold: the size a file claims can be wrong (a
// file still being written, a file the system makes up as it is read).
bool PresetManager::applyPresetFile (const juce::File& file)
{
    if (! isRegularFile (file))
        return false;

    juce::MemoryBlock bytes;
    juce::FileInputStream in (file);

    if (in.openedOk())
        in.readIntoMemoryBlock (bytes, DocumentLimits::maxPresetFileBytes + 1);

    // With a cap of N bytes, a file of N+1 or more bytes reads as N+1 and is refused, while a file
    // of exactly N bytes passes.
    if (static_cast<juce::int64> (bytes.getSize()) > DocumentLimits::maxPresetFileBytes)
        return false;

    const auto text = juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize()));

    if (! DocumentLimits::isSafeJson (text))
        return false;

    return applyPresetJson (juce::JSON::parse (text));
}

bool PresetManager::isFactoryPreset (const juce::String& name) const
{
    return PresetNameRules::isPlainFileName (name) && getPresetFile (getFactoryFolder(), name).existsAsFile();
}

bool PresetManager::savePreset (const juce::String& name)
{
    if (! acceptName (name))
        return false;

    // Save and delete both refuse a factory name, so this call never creates a user copy under a
    // factory preset's name.
    if (isFactoryPreset (name))
    {
        log ("Cannot overwrite factory preset: " + name);
        return false;
    }

    const auto folder = getUserFolder();
    folder.createDirectory();

    // The current preset changes only once the whole file is written.
    if (! replaceFileWithText (getPresetFile (folder, name), toPresetText (createPresetJson())))
        return false;

    setCurrentPreset (name);
    log ("Preset saved: " + name);
    return true;
}

bool PresetManager::loadPreset (const juce::String& name)
{
    if (! acceptName (name))
        return false;

    // A factory preset wins over a user preset of the same name.
    auto file = getPresetFile (getFactoryFolder(), name);

    if (! file.existsAsFile())
        file = getPresetFile (getUserFolder(), name);

    if (! file.existsAsFile())
    {
        log ("Preset not found: " + name);
        return false;
    }

    if (! applyPresetFile (file))
        return false;

    setCurrentPreset (name);
    log ("Preset loaded: " + name);
    return true;
}

bool PresetManager::loadPresetFromFile (const juce::File& file)
{
    // Takes any path, so no name rule applies; the preset's name becomes the file name without its
    // extension, e.g. "Warm Hall" for ".../Warm Hall.json".
    const auto path = file.getFullPathName();

    if (! file.existsAsFile())
    {
        log ("File not found: " + path);
        return false;
    }

    if (! applyPresetFile (file))
    {
        log ("Failed to parse preset file: " + path);
        return false;
    }

    setCurrentPreset (file.getFileNameWithoutExtension());
    log ("Preset loaded from file: " + path);
    return true;
}

bool PresetManager::deletePreset (const juce::String& name)
{
    if (! acceptName (name))
        return false;

    if (isFactoryPreset (name))
    {
        log ("Cannot delete factory preset: " + name);
        return false;
    }

    const auto file = getPresetFile (getUserFolder(), name);

    // Only the user folder is touched; a name with no user file reports failure.
    if (! file.existsAsFile() || ! file.deleteFile())
        return false;

    // Runs only after the file is gone, so a failed delete leaves the current preset as it was.
    resetCurrentPresetIfNamed (name);
    return true;
}

juce::StringArray PresetManager::getPresetList() const
{
    juce::StringArray names;

    for (const auto& file : findPresetFiles (getFactoryFolder()))
        names.add (file.getFileNameWithoutExtension());

    // Case-sensitive on purpose: only an exact user copy of a factory name is left out.
    for (const auto& file : findPresetFiles (getUserFolder()))
        names.addIfNotAlreadyThere (file.getFileNameWithoutExtension(), false);

    // sort (true) ignores case, so "hall" and "Hall" sort next to each other, though both are
    // kept.
    names.sort (true);
    return names;
}

juce::String PresetManager::getNextPresetName() const { return getNeighbourPresetName (1); }

juce::String PresetManager::getPreviousPresetName() const { return getNeighbourPresetName (-1); }

juce::String PresetManager::getNeighbourPresetName (int step) const
{
    const auto names = getPresetList();
    const auto current = getCurrentPreset();

    if (names.isEmpty())
        return current;

    const auto index = names.indexOf (current);

    // A current name that no listed file carries jumps to the first entry, whichever way the step
    // goes.
    if (index < 0)
        return names[0];

    // Adding the size keeps the operand non-negative: with three names, index 0 and step -1, (0 -
    // 1 + 3) % 3 = 2 wraps to the last name.
    return names[(index + step + names.size()) % names.size()];
}
