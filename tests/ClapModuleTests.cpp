/*
 * Checks the built CLAP module from outside by running system tools on it. The module's dynamic
 * symbol listing must hold one defined name, the entry. An installed host's plug-in scanner, given
 * the module path on standard input, must report one stereo effect line with the GUI and EXT
 * flags. Helpers find the built file, capture a shell command's output through a pipe and split
 * text on a separator. Each test skips when the build or the tools are missing.
 */
#include "helpers/ClapTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    /** The plug-in file, or empty (and the test skipped) when this build has none. */
    std::string builtPlugin()
    {
        const auto path = testing_helpers::clapPluginPath();
        // An unset path and a file that cannot be opened both give an empty string, so each caller
        // checks one condition before skipping.
        return ! path.empty() && std::ifstream (path).good() ? path : std::string();
    }

    /** Standard output of a shell command, or nothing when it could not run. */
    std::optional<std::string> outputOf (const std::string& command)
    {
        auto* pipe = popen (command.c_str(), "r");

        if (pipe == nullptr)
            return std::nullopt;

        std::string output;
        char buffer[512];

        // fread returns 0 at the end of the output or on a read error, which ends the loop; each
        // chunk of up to 512 bytes is appended as it arrives.
        while (const auto count = std::fread (buffer, 1, sizeof (buffer), pipe))
            output.append (buffer, count);

        // A non-zero exit status discards everything read so far, so a tool that fails part way
        // gives no output at all rather than partial output.
        return pclose (pipe) == 0 ? std::optional<std::string> (output) : std::nullopt;
    }

    std::vector<std::string> split (const std::string& text, char separator)
    {
        std::vector<std::string> parts;
        std::stringstream stream (text);

        // getline drops each separator and yields no empty part after a trailing one, so
        // "clap_entry\n" splits to exactly one element.
        for (std::string part; std::getline (stream, part, separator);)
            parts.push_back (part);

        return parts;
    }

    bool isInstalled (const std::string& program)
    {
        return std::ifstream (program).good();
    }
}

//==============================================================================
TEST (ClapModule, OnlyTheEntryIsExported)
{
    const auto path = builtPlugin();

    if (path.empty())
        GTEST_SKIP() << "no built Tonalith.clap in this build";

    // just-symbols prints one name per line, and defined-only leaves out imported symbols, so the
    // list holds only what the module itself exports.
    const auto symbols = outputOf ("nm -D --defined-only --format=just-symbols '" + path + "'");
    ASSERT_TRUE (symbols.has_value()) << "nm could not read " << path;
    EXPECT_EQ (split (*symbols, '\n'), std::vector<std::string> { "clap_entry" });
}

TEST (ClapModule, QtractorsScannerSeesAStereoEffectWithEditorAndState)
{
    const auto path = builtPlugin();
    const std::string scanner = "/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan";

    if (path.empty())
        GTEST_SKIP() << "no built Tonalith.clap in this build";

    if (testing_helpers::clapPluginIsSanitized())
        GTEST_SKIP() << "this plug-in is built with sanitizers, which only an instrumented host can load";

    if (! isInstalled (scanner))
        GTEST_SKIP() << "qtractor is not installed (scripts/install-deps installs it)";

    // One line: CLAP|name|audio ins:outs|MIDI ins:outs|control ins:outs|flags|path|index|hash
    const auto output = outputOf ("echo 'CLAP:" + path + "' | timeout 120 " + scanner + " 2>/dev/null");
    ASSERT_TRUE (output.has_value());

    const auto lines = split (*output, '\n');
    ASSERT_EQ (lines.size(), 1u) << *output;
    const auto fields = split (lines.front(), '|');
    ASSERT_GE (fields.size(), 8u) << lines.front();

    EXPECT_EQ (fields[0], "CLAP");
    EXPECT_EQ (fields[1], "Tonalith");
    EXPECT_EQ (fields[2], "2:2");
    EXPECT_EQ (fields[3], "0:0");

    // The flags field is itself a comma-separated list, so each flag is looked up by whole name
    // rather than by its position.
    const auto flags = split (fields[5], ',');
    EXPECT_NE (std::find (flags.begin(), flags.end(), "GUI"), flags.end()) << fields[5];
    EXPECT_NE (std::find (flags.begin(), flags.end(), "EXT"), flags.end()) << fields[5];
    EXPECT_EQ (fields[6], path);
}
