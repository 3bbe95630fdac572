#include "helpers/ClapStateStreams.h"
#include "helpers/ClapTestHost.h"

#include <benchmark/benchmark.h>

// The CLAP plug-in loading its state from a host's stream that hands over 4 KB a read, from
// 1 MB up to 64 MB, the most it takes. The bytes are no state block, so that the time is the
// reading alone, which must grow in proportion to the size (the fitted complexity at the end)
// whatever the allocator: under AddressSanitizer every reallocation copies. In a release build
// the memory for the largest stream comes fresh from the system each time, and first touching
// its pages is then most of the time.
namespace
{
    void loadStreamInSmallReads (benchmark::State& state)
    {
        const auto* entry = testing_helpers::loadClapEntry();

        if (entry == nullptr)
        {
            state.SkipWithError ("no built Tonalith.clap in this build");
            return;
        }

        testing_helpers::ClapTestHost host;
        testing_helpers::ClapEntryScope scope (*entry);
        testing_helpers::ClapInstance instance (*scope.getFactory(), host);
        instance->init (instance.get());

        const auto bytes = (size_t) state.range (0);
        testing_helpers::ReadStream stream { std::vector<char> (bytes, '4'), 4096 };

        for (auto _ : state)
        {
            stream.position = 0;
            benchmark::DoNotOptimize (testing_helpers::loadState (instance.get(), stream));
        }

        state.SetComplexityN ((int64_t) bytes);
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes);
    }
}

BENCHMARK (loadStreamInSmallReads)->RangeMultiplier (4)->Range (1 << 20, 64 << 20)->Complexity (benchmark::oN)->Unit (benchmark::kMillisecond);
