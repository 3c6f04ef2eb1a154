/*
 * Loads the bundle's Linux shared library by hand and queries its plug-in factory, as a host does
 * before anything else. It copies the vendor, the unicode flag and each readable class's raw
 * 16-byte ID, category and name. read keeps the order ModuleEntry, GetPluginFactory, releasing the
 * factory, then ModuleExit. All of this finishes before the DynamicLibrary closes the library as
 * it leaves scope.
 */
#include "tests/host/Vst3FactoryInfo.h"

// The SDK's headers are not written for our warning flags.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow")
#include <pluginterfaces/base/ipluginbase.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <sys/utsname.h>

#include <cstring>

namespace
{
using ModuleEntryProc = bool (PLUGIN_API*) (void*);
using ModuleExitProc = bool (PLUGIN_API*)();
using GetFactoryProc = Steinberg::IPluginFactory* (PLUGIN_API*)();

// A Linux bundle keeps its binary at Contents/<machine>-linux/<name>.so.
juce::File moduleBinary (const juce::File& bundle)
{
    utsname system {};
    // The machine field names this host's architecture, for example x86_64, which gives the folder
    // x86_64-linux.
    uname (&system);

    return bundle.getChildFile ("Contents")
        .getChildFile (juce::String (system.machine) + "-linux")
        .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

Vst3FactoryInfo describe (Steinberg::IPluginFactory& factory)
{
    Vst3FactoryInfo info;

    Steinberg::PFactoryInfo factoryInfo {};
    factory.getFactoryInfo (&factoryInfo);
    info.vendor = juce::String::fromUTF8 (factoryInfo.vendor);
    // The flag is only recorded; every string here is read as UTF-8 from the basic PClassInfo.
    info.unicode = (factoryInfo.flags & Steinberg::PFactoryInfo::kUnicode) != 0;

    for (Steinberg::int32 index = 0; index < factory.countClasses(); ++index)
    {
        Steinberg::PClassInfo classInfo {};

        // A class whose info cannot be read is left out, so classes can hold fewer entries than
        // countClasses reported.
        if (factory.getClassInfo (index, &classInfo) != Steinberg::kResultOk)
            continue;

        Vst3FactoryInfo::ClassInfo entry;
        // The SDK's cid is 16 bytes, the size of ClassId, so the copy takes it whole.
        std::memcpy (entry.id.data(), classInfo.cid, entry.id.size());
        entry.category = juce::String::fromUTF8 (classInfo.category);
        entry.name = juce::String::fromUTF8 (classInfo.name);
        info.classes.push_back (entry);
    }

    return info;
}
} // namespace

std::optional<Vst3FactoryInfo> Vst3FactoryInfo::read (const juce::File& bundle, juce::String& error)
{
    const auto binary = moduleBinary (bundle);
    juce::DynamicLibrary library;

    if (! library.open (binary.getFullPathName()))
    {
        error = "cannot load " + binary.getFullPathName();
        return {};
    }

    const auto entry = reinterpret_cast<ModuleEntryProc> (library.getFunction ("ModuleEntry"));
    const auto exit = reinterpret_cast<ModuleExitProc> (library.getFunction ("ModuleExit"));
    const auto getFactory = reinterpret_cast<GetFactoryProc> (library.getFunction ("GetPluginFactory"));

    // All three exports are checked before any of them is called, so a module lacking one never
    // gets ModuleEntry.
    if (entry == nullptr || exit == nullptr || getFactory == nullptr)
    {
        error = binary.getFullPathName() + " lacks ModuleEntry, ModuleExit or GetPluginFactory";
        return {};
    }

    // When ModuleEntry fails, ModuleExit is not called and the library closes on return.
    if (! entry (library.getNativeHandle()))
    {
        error = "ModuleEntry failed";
        return {};
    }

    std::optional<Vst3FactoryInfo> info;

    if (auto* factory = getFactory())
    {
        info = describe (*factory);
        // The factory is released before ModuleExit, so no reference is held while the module
        // shuts down.
        factory->release();
    }
    else
    {
        error = "GetPluginFactory returned no factory";
    }

    // Runs whether or not a factory came back, matching the ModuleEntry that succeeded.
    exit();
    return info;
}

Vst3FactoryInfo::ClassId Vst3FactoryInfo::classIdFromWords (juce::uint32 l1, juce::uint32 l2, juce::uint32 l3, juce::uint32 l4)
{
    // INLINE_UID lays out the four words as this platform's SDK build does, so the result compares
    // equal to cid bytes that describe copied.
    const Steinberg::TUID uid = INLINE_UID (l1, l2, l3, l4);

    ClassId id;
    std::memcpy (id.data(), uid, id.size());
    return id;
}
