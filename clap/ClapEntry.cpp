// The module's one export: the entry, its plug-in factory and the descriptor of the one
// plug-in it makes.

#include "clap/ClapPlugin.h"

#include "TonalithConfig.h"

#include <atomic>
#include <cstring>
#include <memory>

namespace
{
    // Everything here is constant-initialised, so loading the module runs no code of ours.
    constexpr const char* pluginFeatures[] { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_ANALYZER,
                                             CLAP_PLUGIN_FEATURE_UTILITY, nullptr };

    constexpr clap_plugin_descriptor_t descriptor { CLAP_VERSION,        tonalith::clapId,  tonalith::productName,
                                                    tonalith::companyName, tonalith::websiteUrl, "",
                                                    "",                  tonalith::version, "",
                                                    pluginFeatures };

    // The entry may be initialised more than once; the factory answers while at least one
    // initialisation is in force.
    std::atomic<int> initialisations { 0 };

    //==============================================================================
    uint32_t getPluginCount (const clap_plugin_factory_t*)
    {
        return 1;
    }

    const clap_plugin_descriptor_t* getPluginDescriptor (const clap_plugin_factory_t*, uint32_t index)
    {
        return index == 0 ? &descriptor : nullptr;
    }

    const clap_plugin_t* createPlugin (const clap_plugin_factory_t*, const clap_host_t* host, const char* id)
    {
        // Any thread may ask: the instance does nothing until its init on the main thread.
        if (initialisations.load() <= 0 || host == nullptr || ! clap_version_is_compatible (host->clap_version)
            || id == nullptr || std::strcmp (id, descriptor.id) != 0)
            return nullptr;

        // Owned by the host until it calls destroy.
        return std::make_unique<ClapPlugin> (descriptor, *host).release()->getPlugin();
    }

    constexpr clap_plugin_factory_t pluginFactory { getPluginCount, getPluginDescriptor, createPlugin };

    //==============================================================================
    bool initEntry (const char*)
    {
        ++initialisations;
        return true;
    }

    void deinitEntry()
    {
        // A deinit without an init is ignored rather than leaving the count below zero.
        for (auto count = initialisations.load(); count > 0;)
            if (initialisations.compare_exchange_weak (count, count - 1))
                break;
    }

    const void* getFactory (const char* factoryId)
    {
        if (initialisations.load() > 0 && factoryId != nullptr && std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
            return &pluginFactory;

        return nullptr;
    }
}

extern "C" const clap_plugin_entry_t clap_entry { CLAP_VERSION, initEntry, deinitEntry, getFactory };
