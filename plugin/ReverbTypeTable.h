#pragma once

#include <array>

enum class TypeFilterKind : int
{
    none = 0,
    lowShelf = 1,
    highShelf = 2,
    peak = 3,
    highPass = 4
};

// Everything that distinguishes one reverb type from another.
struct ReverbTypeSettings
{
    float roomScale;
    float damping;
    float width;
    float preDelayMs;
    float tapScale;
    float earlyLevel;
    float lfoRateHz;
    bool diffusion;
    bool shimmerAm;
    float filterFreqHz;
    float filterGainDb;
    float filterQ;
    int filterKind;
};

constexpr int numReverbTypes = 6;

// Indexed by the TYPE choice: Booth, Room, Hall, Spring, Plate, Ambient.
extern const std::array<ReverbTypeSettings, numReverbTypes> reverbTypeTable;
