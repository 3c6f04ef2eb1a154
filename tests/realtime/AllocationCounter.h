#pragma once

#include <cstddef>

// Counts heap allocations, mutex locks and log lines made by the current thread while
// a RealtimeScope is alive on it.
struct RealtimeCounts
{
    std::size_t allocations = 0;
    std::size_t locks = 0;
    std::size_t logLines = 0;
};

class RealtimeScope
{
public:
    RealtimeScope();
    ~RealtimeScope();

    RealtimeCounts counts() const;

    RealtimeScope (const RealtimeScope&) = delete;
    RealtimeScope& operator= (const RealtimeScope&) = delete;
};
