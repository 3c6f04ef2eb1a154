#include "editor/BrowserUserDataFolder.h"

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #define WIN32_LEAN_AND_MEAN
 #include <windows.h>
#endif

juce::File browserUserDataFolder()
{
   #if JUCE_WINDOWS
    // A failed call leaves the path empty, which lets WebView2 choose its own folder.
    constexpr DWORD bufferLength = 2048;
    wchar_t buffer[bufferLength];
    buffer[0] = 0;
    GetTempPathW (bufferLength, buffer);
    return juce::File (juce::String (buffer));
   #else
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
   #endif
}
