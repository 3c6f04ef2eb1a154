#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

#include "MessageLoop.h"

// On Linux JUCE's native file chooser runs zenity. This one, first on PATH while the object lives,
// records each dialog it is asked for (numbered from 1 in the order they open) and waits until
// the test chooses a file or cancels, so the real FileChooser path runs end to end.
class FakeZenity
{
public:
    FakeZenity()
    {
        folder.createDirectory();

        const auto script = folder.getChildFile ("zenity");
        script.replaceWithText (scriptText, false, false, "\n");
        script.setExecutePermission (true);

        setenv ("PATH", (folder.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    // JUCE moves the working folder to each dialog's start folder; the test's temporary folders go.
    ~FakeZenity()
    {
        setenv ("PATH", previousPath.toRawUTF8(), 1);
        previousWorkingFolder.setAsCurrentWorkingDirectory();
        folder.deleteRecursively();
    }

    bool waitForDialog (int number) const
    {
        return runMessageLoopUntil ([this, number] { return fileOf ("opened", number).exists(); }, 5000);
    }

    void choose (int number, const juce::File& file) const
    {
        fileOf ("answer", number).replaceWithText (file.getFullPathName());
    }

    void cancel (int number) const { fileOf ("answer", number).create(); }

    // Whether a dialog's process lived to hand its answer to JUCE.
    bool tookAnswer (int number) const { return fileOf ("delivered", number).exists(); }

    juce::StringArray argumentsOf (int number) const
    {
        juce::StringArray arguments;
        fileOf ("arguments", number).readLines (arguments);
        arguments.removeEmptyStrings (false);
        return arguments;
    }

    juce::File startFolderOf (int number) const
    {
        return juce::File (fileOf ("folder", number).loadFileAsString().trim());
    }

private:
    // Answers --version as an old zenity would, so a chooser that asked to confirm overwriting
    // would show it in the arguments. A dialog gives up once the fake's folder is gone.
    static constexpr const char* scriptText = R"(#!/bin/sh
here=$(dirname "$0")
if [ "$1" = "--version" ]; then echo 3.44.0; exit 0; fi
number=$(( $(cat "$here/count" 2>/dev/null || echo 0) + 1 ))
echo "$number" > "$here/count"
printf '%s\n' "$@" > "$here/arguments-$number"
pwd -P > "$here/folder-$number"
: > "$here/opened-$number"
while [ ! -e "$here/answer-$number" ]; do
    [ -d "$here" ] || exit 1
    sleep 0.02
done
answer=$(cat "$here/answer-$number")
: > "$here/delivered-$number"
[ -n "$answer" ] || exit 1
printf '%s\n' "$answer"
)";

    juce::File fileOf (const juce::String& kind, int number) const
    {
        return folder.getChildFile (kind + "-" + juce::String (number));
    }

    const juce::File folder = juce::File::createTempFile ("vellumire-zenity");
    const juce::String previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    const juce::File previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
};
