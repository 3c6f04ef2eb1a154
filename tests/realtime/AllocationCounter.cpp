/*
 * Counts, per thread, the heap allocations, mutex locks and JUCE log lines made while a
 * RealtimeScope is alive. The C allocation functions and pthread_mutex_lock are replaced for the
 * whole test binary and forward to glibc's own entry points or to the next pthread_mutex_lock, and
 * operator new and delete are routed through these replacements so C++ allocations are seen too.
 * Each hook bumps the thread-local counts only when that same thread's watching flag is set.
 */
#include "AllocationCounter.h"

#include <juce_core/juce_core.h>

#include <dlfcn.h>
#include <new>
#include <pthread.h>

extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);

namespace
{
// thread_local means a scope on one thread never sees another thread's allocations, and each new
// thread starts unwatched.
thread_local bool watching = false;
thread_local RealtimeCounts counted;

void noteAllocation()
{
    if (watching)
        ++counted.allocations;
}

// Logs written while watching count; everything else goes nowhere.
class CountingLogger final : public juce::Logger
{
    void logMessage (const juce::String&) override
    {
        if (watching)
            ++counted.logLines;
    }
};

CountingLogger countingLogger;
} // namespace

// The test binary's own allocator entry points: every path into the heap passes here.
extern "C"
{
void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

// Frees are not counted; only acquiring memory shows up in the allocation count.
void free (void* pointer) { __libc_free (pointer); }

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using Lock = int (*) (pthread_mutex_t*);
    // RTLD_NEXT skips this definition and finds the real one; the static resolves it once, on the
    // first lock.
    static const auto realLock = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    if (watching)
        ++counted.locks;
    return realLock (mutex);
}
}

void* operator new (std::size_t size)
{
    // Zero bytes become one so each new returns a distinct pointer; calling the malloc above is
    // what makes every new count.
    if (auto* pointer = malloc (size == 0 ? 1 : size))
        return pointer;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size) { return operator new (size); }
void operator delete (void* pointer) noexcept { free (pointer); }
void operator delete[] (void* pointer) noexcept { free (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { free (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { free (pointer); }

RealtimeScope::RealtimeScope()
{
    // Counts are reset and the logger installed before watching turns on, so this setup is not
    // counted; the destructor stops watching first for the same reason.
    counted = {};
    juce::Logger::setCurrentLogger (&countingLogger);
    watching = true;
}

RealtimeScope::~RealtimeScope()
{
    watching = false;
    juce::Logger::setCurrentLogger (nullptr);
}

RealtimeCounts RealtimeScope::counts() const { return counted; }
