#pragma once

#include "clap/ClapInterface.h"
#include "StateBlocks.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace testing_helpers
{
    inline constexpr size_t unlimited = std::numeric_limits<size_t>::max();

    /** The state block a processor with this key and text saves. */
    inline std::vector<char> stateOf (int key, const juce::String& text)
    {
        const auto block = blockSavedBy (key, text);
        const auto* bytes = static_cast<const char*> (block.getData());
        return { bytes, bytes + block.getSize() };
    }

    /** A host's input stream over some bytes: at most maxPerCall bytes a read, and an error
        once failAt bytes have been read.
    */
    struct ReadStream
    {
        std::vector<char> bytes;
        size_t maxPerCall = unlimited;
        size_t failAt = unlimited;
        size_t position = 0;

        clap_istream_t get()
        {
            return { this, [] (const clap_istream_t* stream, void* buffer, uint64_t size) -> int64_t
            {
                auto& self = *static_cast<ReadStream*> (stream->ctx);

                if (self.position >= self.failAt)
                    return -1;

                const auto count = std::min ({ (size_t) size, self.maxPerCall, self.bytes.size() - self.position,
                                               self.failAt - self.position });
                if (count > 0)
                    std::memcpy (buffer, self.bytes.data() + self.position, count);

                self.position += count;
                return (int64_t) count;
            } };
        }
    };

    /** A host's output stream: takes at most maxPerCall bytes a write, fails once failAt bytes
        have been written.
    */
    struct WriteStream
    {
        size_t maxPerCall = unlimited;
        size_t failAt = unlimited;
        std::vector<char> bytes;

        clap_ostream_t get()
        {
            return { this, [] (const clap_ostream_t* stream, const void* buffer, uint64_t size) -> int64_t
            {
                auto& self = *static_cast<WriteStream*> (stream->ctx);

                if (self.bytes.size() >= self.failAt)
                    return -1;

                const auto count = std::min ({ (size_t) size, self.maxPerCall, self.failAt - self.bytes.size() });
                const auto* data = static_cast<const char*> (buffer);
                self.bytes.insert (self.bytes.end(), data, data + count);
                return (int64_t) count;
            } };
        }
    };

    /** What the plug-in saves, or nothing when it refuses. */
    inline std::optional<std::vector<char>> savedState (const clap_plugin_t* plugin)
    {
        const auto* state = static_cast<const clap_plugin_state_t*> (plugin->get_extension (plugin, CLAP_EXT_STATE));
        WriteStream stream;
        const auto output = stream.get();

        if (state == nullptr || ! state->save (plugin, &output))
            return std::nullopt;

        return stream.bytes;
    }

    /** Whether the plug-in accepts these bytes as its state. */
    inline bool loadState (const clap_plugin_t* plugin, ReadStream& stream)
    {
        const auto* state = static_cast<const clap_plugin_state_t*> (plugin->get_extension (plugin, CLAP_EXT_STATE));
        const auto input = stream.get();
        return state != nullptr && state->load (plugin, &input);
    }
}
