/*
 * Renders each registered snapshot at scales 1 and 2 and writes each image as a PNG into the
 * folder named by the only argument. Each written path is printed, and each file that fails is
 * counted. The exit code is 2 for wrong usage, 1 if any file failed and 0 otherwise.
 */
#include "SnapshotRegistry.h"

#include <iostream>

// Writes every registered component as <name>@1x.png and <name>@2x.png into the
// folder given on the command line, for a person to look at.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tonalith_snapshots <output folder>\n";
        return 2;
    }

    // Must exist before any component is made or rendered.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // A relative argument is resolved against the working directory, and an absolute one is used
    // as it stands.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();
    int failures = 0;

    for (const auto& snapshot : SnapshotRegistry::all())
    {
        for (auto scale : { 1, 2 })
        {
            // A new component is built for each scale, so the two renders share no state.
            auto component = snapshot.make();
            const auto bounds = component->getLocalBounds();
            const auto image = component->createComponentSnapshot (bounds, true, (float) scale);
            const auto file = folder.getChildFile (snapshot.name + "@" + juce::String (scale) + "x.png");

            // Deleting first matters because a JUCE FileOutputStream appends to an existing file
            // instead of replacing it.
            file.deleteFile();
            juce::FileOutputStream stream (file);
            juce::PNGImageFormat png;

            if (stream.openedOk() && png.writeImageToStream (image, stream))
            {
                std::cout << file.getFullPathName() << "\n";
            }
            else
            {
                std::cerr << "could not write " << file.getFullPathName() << "\n";
                ++failures;
            }
        }
    }

    return failures == 0 ? 0 : 1;
}
