/*
 * Holds the 24 factory presets as a table of normalised parameter values and turns each row into a
 * FactoryPreset keyed by parameter id. buildFactoryPresets runs from the processor's constructor.
 * It converts every row in table order and hands the list to the preset manager, which writes one
 * file per preset. The row's type enum is encoded into TYPE, so the preset selects that type's
 * choice.
 */
#include "plugin/VellumireAudioProcessor.h"
#include "presets/FactoryPresets.h"

#include <array>

namespace
{
// Index of the reverb type among TYPE's choices; each preset's category names its type.
enum TypeIndex
{
    // This order must match TYPE's choices and the rows of reverbTypeTable: Booth, Room, Hall,
    // Spring, Plate, Ambient.
    booth,
    room,
    hall,
    spring,
    plate,
    ambient
};

// The divisor for TYPE, equal to 5. A new type placed after ambient needs this changed as well. It
// is not the processor's member of the same name.
constexpr float lastTypeIndex = ambient;

struct FactoryRow
{
    const char* name;
    TypeIndex type;
    // lpOn holds 0 or 1. lpFreq is normalised like the rest.
    float character, wet, dry, decay, size, lpFreq, lpOn;
};

// Normalised values, 0 to 1.
constexpr std::array<FactoryRow, 24> factoryRows { {
    { "Booth - Vocal Booth",       booth,   0.5f,  0.2f,  1.0f,  0.33f, 0.3f,  0.47f, 0.0f },
    { "Booth - Drum Close",        booth,   0.35f, 0.15f, 1.0f,  0.2f,  0.2f,  0.26f, 1.0f },
    { "Booth - Tight Room",        booth,   0.5f,  0.25f, 1.0f,  0.4f,  0.4f,  0.47f, 0.0f },
    { "Booth - Whisper",           booth,   0.7f,  0.3f,  1.0f,  0.25f, 0.15f, 0.47f, 0.0f },
    { "Room - Small Room",         room,    0.5f,  0.25f, 1.0f,  0.33f, 0.35f, 0.47f, 0.0f },
    { "Room - Live Room",          room,    0.45f, 0.35f, 1.0f,  0.5f,  0.55f, 0.47f, 0.0f },
    { "Room - Studio A",           room,    0.55f, 0.3f,  1.0f,  0.45f, 0.5f,  0.47f, 0.0f },
    { "Room - Jazz Club",          room,    0.4f,  0.4f,  1.0f,  0.55f, 0.6f,  0.26f, 1.0f },
    { "Hall - Concert Hall",       hall,    0.5f,  0.35f, 1.0f,  0.6f,  0.75f, 0.47f, 0.0f },
    { "Hall - Cathedral",          hall,    0.45f, 0.45f, 0.85f, 0.8f,  0.9f,  0.21f, 1.0f },
    { "Hall - Theater",            hall,    0.55f, 0.3f,  1.0f,  0.55f, 0.65f, 0.47f, 0.0f },
    { "Hall - Ballroom",           hall,    0.6f,  0.4f,  1.0f,  0.7f,  0.8f,  0.47f, 0.0f },
    { "Spring - Vintage Spring",   spring,  0.45f, 0.35f, 1.0f,  0.5f,  0.5f,  0.47f, 0.0f },
    { "Spring - Surf Guitar",      spring,  0.6f,  0.45f, 1.0f,  0.55f, 0.55f, 0.47f, 0.0f },
    { "Spring - Dub Echo",         spring,  0.35f, 0.5f,  0.9f,  0.65f, 0.6f,  0.32f, 1.0f },
    { "Spring - Twang",            spring,  0.7f,  0.4f,  1.0f,  0.45f, 0.45f, 0.47f, 0.0f },
    { "Plate - Studio Plate",      plate,   0.55f, 0.3f,  1.0f,  0.5f,  0.55f, 0.47f, 0.0f },
    { "Plate - Shimmer Plate",     plate,   0.7f,  0.4f,  1.0f,  0.65f, 0.7f,  0.47f, 0.0f },
    { "Plate - Vocal Plate",       plate,   0.5f,  0.25f, 1.0f,  0.45f, 0.5f,  0.47f, 0.0f },
    { "Plate - Lush Plate",        plate,   0.45f, 0.45f, 0.95f, 0.7f,  0.75f, 0.26f, 1.0f },
    { "Ambient - Pad Wash",        ambient, 0.4f,  0.5f,  0.8f,  0.75f, 0.85f, 0.26f, 1.0f },
    { "Ambient - Infinite Drone",  ambient, 0.35f, 0.6f,  0.6f,  1.0f,  1.0f,  0.21f, 1.0f },
    { "Ambient - Ethereal",        ambient, 0.55f, 0.55f, 0.75f, 0.8f,  0.9f,  0.47f, 0.0f },
    { "Ambient - Cloud Nine",      ambient, 0.5f,  0.65f, 0.7f,  0.85f, 0.95f, 0.32f, 1.0f },
} };

// For example, hall is 2, so TYPE becomes 2 / 5 = 0.4. The empty last field leaves customState
// void, so the writer leaves that property out.
FactoryPreset toFactoryPreset (const FactoryRow& row)
{
    // TYPE is stored as index / 5, the value that selects exactly that choice.
    return { row.name,
             { { "TYPE", static_cast<float> (row.type) / lastTypeIndex },
               { "CHARACTER", row.character },
               { "WET", row.wet },
               { "DRY", row.dry },
               { "DECAY", row.decay },
               { "SIZE", row.size },
               { "LPFREQ", row.lpFreq },
               { "LPON", row.lpOn } },
             {} };
}
} // namespace

void VellumireAudioProcessor::buildFactoryPresets()
{
    std::vector<FactoryPreset> presets;
    // One slot per row, so the loop never reallocates.
    presets.reserve (factoryRows.size());

    for (const auto& row : factoryRows)
        presets.push_back (toFactoryPreset (row));

    // Writes the files on every construction, so edited factory presets come back as shipped.
    presetManager.writeFactoryPresets (presets);
}
