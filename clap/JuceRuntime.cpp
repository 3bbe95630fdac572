#include "clap/JuceRuntime.h"

#include <juce_events/juce_events.h>

#include <mutex>

namespace
{
    // Constant-initialised: no work when the module loads.
    std::mutex runtimeLock;
    int holders = 0;
}

JuceRuntime::JuceRuntime()
{
    const std::lock_guard<std::mutex> lock (runtimeLock);

    if (holders++ == 0)
        juce::initialiseJuce_GUI();

    // The thread that starts an instance is the host's main thread, where JUCE's
    // messages are run.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

JuceRuntime::~JuceRuntime()
{
    const std::lock_guard<std::mutex> lock (runtimeLock);

    if (--holders == 0)
        juce::shutdownJuce_GUI();
}
