/*
 * Checks the images compiled into BinaryData against a table of expected identifiers, hashes,
 * sizes and PNG header fields. The resources() table drives every test. The lookup tests compare
 * the pointers and sizes that getNamedResource returns with the table, and nameHash reproduces the
 * hash that lookup dispatches on. The file tests load the committed PNGs from the resources
 * folder, walk their chunks with readLayout and compare them byte for byte with the embedded data.
 * JUCE's image decoder then confirms that each embedded image opens at its listed size and alpha.
 */
#include <BinaryData.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    // One expected embedded image: the identifier passed to the lookup, the file it was built
    // from, that identifier's lookup hash, the generated data pointer and byte count, and the
    // pixel size and PNG colour type the file header must show.
    struct Resource
    {
        const char* name;
        const char* fileName;
        std::uint32_t hash;
        const char* data;
        int size;
        int width, height;
        int colourType; // 2: truecolour, 6: truecolour with alpha
    };

    const std::vector<Resource>& resources()
    {
        // Built once, on the first call, as a function-local static, so every test walks the same
        // three rows; a new embedded image needs a row here, with its hash taken from nameHash.
        static const std::vector<Resource> table {
            { "logoNEW00_png", "logoNEW00.png", 0x44ac5f9f, BinaryData::logoNEW00_png, BinaryData::logoNEW00_pngSize, 1937, 616, 6 },
            { "logoGOLD_png",  "logoGOLD.png",  0x096f1475, BinaryData::logoGOLD_png,  BinaryData::logoGOLD_pngSize,  387,  377, 6 },
            { "skin_png",      "skin.png",      0x7fc9c067, BinaryData::skin_png,      BinaryData::skin_pngSize,      1281, 1228, 2 },
        };
        return table;
    }

    /** The name hash the lookup dispatches on: bytes read as signed 8-bit values. */
    std::uint32_t nameHash (const std::string& name)
    {
        std::uint32_t h = 0;

        // Each char goes through int8_t before widening, so a byte of 0x80 or above adds a
        // negative value, wrapped modulo 2^32, whether char is signed or not on the platform; for
        // "ab", h is 31 * 97 + 98 = 3105.
        for (const auto byte : name)
            h = 31u * h + (std::uint32_t) (std::int32_t) (std::int8_t) byte;

        return h;
    }

    std::uint32_t readBigEndian (const std::vector<std::uint8_t>& bytes, size_t offset)
    {
        // Four bytes from offset, most significant first, as PNG stores lengths and dimensions;
        // the bytes 00 00 07 91 give 1937. The caller keeps offset + 4 within the vector.
        return (std::uint32_t) bytes[offset] << 24 | (std::uint32_t) bytes[offset + 1] << 16
             | (std::uint32_t) bytes[offset + 2] << 8 | (std::uint32_t) bytes[offset + 3];
    }

    // The defaults (false, 0, -1) stay when the signature or the header chunk is missing, so a
    // failed read fails every field check instead of passing one by accident.
    struct PngLayout
    {
        bool signatureOk = false;
        std::uint32_t width = 0, height = 0;
        int bitDepth = -1, colourType = -1, interlace = -1;
        int imageDataChunks = 0;
        bool endsWithIend = false;
    };

    /** The header fields and chunk structure of a PNG file's bytes. */
    PngLayout readLayout (const std::vector<std::uint8_t>& bytes)
    {
        static const std::uint8_t signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
        PngLayout layout;

        // The 8 signature bytes plus 25 for a whole IHDR chunk (4 length, 4 type, 13 data, 4 CRC)
        // are the least a PNG can hold; a shorter input, or different first 8 bytes, returns the
        // defaults.
        if (bytes.size() < 8 + 25 || ! std::equal (std::begin (signature), std::end (signature), bytes.begin()))
            return layout;

        layout.signatureOk = true;

        // Each chunk has 12 bytes of framing (length, type, CRC) around its data, so at least 12
        // bytes must remain to read one.
        for (size_t offset = 8; offset + 12 <= bytes.size();)
        {
            const auto length = readBigEndian (bytes, offset);
            const std::string type (bytes.begin() + (long) offset + 4, bytes.begin() + (long) offset + 8);

            // A chunk whose stated length runs past the end stops the walk, keeping the counts so
            // far and the last value of endsWithIend.
            if (offset + 12 + length > bytes.size())
                break;

            // The header is only taken from a 13-byte IHDR that is the first chunk; its data
            // starts 8 bytes in, so width is at +8, height at +12, bit depth at +16, colour type
            // at +17 and interlace method at +20.
            if (type == "IHDR" && offset == 8 && length == 13)
            {
                layout.width = readBigEndian (bytes, offset + 8);
                layout.height = readBigEndian (bytes, offset + 12);
                layout.bitDepth = bytes[offset + 16];
                layout.colourType = bytes[offset + 17];
                layout.interlace = bytes[offset + 20];
            }

            layout.imageDataChunks += type == "IDAT" ? 1 : 0;
            // Assigned on every chunk, not or-ed, so it ends true only when the last chunk read is
            // IEND and ends exactly at the last byte; trailing bytes or a chunk after IEND make it
            // false.
            layout.endsWithIend = type == "IEND" && offset + 12 + length == bytes.size();
            offset += 12 + length;
        }

        return layout;
    }

    // Copies size bytes from data into a vector of unsigned bytes.
    std::vector<std::uint8_t> bytesOf (const char* data, int size)
    {
        const auto* first = reinterpret_cast<const std::uint8_t*> (data);
        return { first, first + size };
    }

    juce::File resourcesFolder()
    {
        // Resolved from this source file's path: the folder named resources next to the tests
        // folder.
        return juce::File (__FILE__).getParentDirectory().getSiblingFile ("resources");
    }
}

//==============================================================================
TEST (EmbeddedImageLookup, EachNameReturnsItsOwnDataAndGeneratedSize)
{
    for (const auto& resource : resources())
    {
        SCOPED_TRACE (resource.name);
        int size = -1;
        // Pointers are compared, so the lookup must hand back the generated array itself, and it
        // must write the generated size into its out-parameter.
        EXPECT_EQ (BinaryData::getNamedResource (resource.name, size), resource.data);
        EXPECT_EQ (size, resource.size);
        EXPECT_GT (size, 0);
    }
}

TEST (EmbeddedImageLookup, UnknownNamesReturnNullAndZeroSize)
{
    // The file name, an empty name, another letter case, a prefix and a trailing space must all
    // miss; size starts non-zero to prove the lookup clears it.
    for (const auto* name : { "skin.png", "", "skin_PNG", "logo", "skin_png " })
    {
        SCOPED_TRACE (name);
        int size = 12345;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }

    int size = 12345;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedImageLookup, DispatchesOnTheNameHash)
{
    for (const auto& resource : resources())
        EXPECT_EQ (nameHash (resource.name), resource.hash) << resource.name;

    // Only the hash is compared: other names with the skin's hash find the skin. The
    // second one's last byte counts as a negative value (0x8e - 256).
    for (const std::string collision : { "skin_poH", "skin_pu\x8e" })
    {
        SCOPED_TRACE (collision);
        // Checks the premise before the lookup: in "skin_poH" the last two bytes weigh 111 * 31 +
        // 72 = 3513, the same as 110 * 31 + 103 for "png"; in the second name 117 * 31 - 114 =
        // 3513 as well.
        ASSERT_EQ (nameHash (collision), nameHash ("skin_png"));

        int size = -1;
        // Getting the skin's data back shows that a matching hash is enough and the name text is
        // not compared.
        EXPECT_EQ (BinaryData::getNamedResource (collision.c_str(), size), BinaryData::skin_png);
        EXPECT_EQ (size, BinaryData::skin_pngSize);
    }
}

//==============================================================================
TEST (EmbeddedImageFiles, CommittedFilesHaveTheLaidOutSizesAndPixelFormats)
{
    for (const auto& resource : resources())
    {
        SCOPED_TRACE (resource.fileName);
        juce::MemoryBlock fileBytes;
        ASSERT_TRUE (resourcesFolder().getChildFile (resource.fileName).loadFileAsData (fileBytes));

        const auto layout = readLayout (bytesOf (static_cast<const char*> (fileBytes.getData()), (int) fileBytes.getSize()));
        EXPECT_TRUE (layout.signatureOk);
        EXPECT_EQ (layout.width, (std::uint32_t) resource.width);
        EXPECT_EQ (layout.height, (std::uint32_t) resource.height);
        EXPECT_EQ (layout.colourType, resource.colourType);
        // Every committed image must be 8 bits per channel and non-interlaced, with its pixel data
        // in one IDAT chunk and nothing after IEND.
        EXPECT_EQ (layout.bitDepth, 8);
        EXPECT_EQ (layout.interlace, 0);
        EXPECT_EQ (layout.imageDataChunks, 1);
        EXPECT_TRUE (layout.endsWithIend);
    }
}

TEST (EmbeddedImageFiles, EmbeddedBytesAreTheCommittedFiles)
{
    // A stale build would ship other artwork than the files in the repository.
    for (const auto& resource : resources())
    {
        SCOPED_TRACE (resource.fileName);
        juce::MemoryBlock fileBytes;
        ASSERT_TRUE (resourcesFolder().getChildFile (resource.fileName).loadFileAsData (fileBytes));
        EXPECT_TRUE (fileBytes.matches (resource.data, (size_t) resource.size));
    }
}

TEST (EmbeddedImageFiles, EmbeddedImagesDecodeAtTheirSizes)
{
    for (const auto& resource : resources())
    {
        SCOPED_TRACE (resource.name);
        // Decodes straight from the embedded bytes through JUCE's image formats, with no file
        // involved.
        const auto image = juce::ImageFileFormat::loadFrom (resource.data, (size_t) resource.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), resource.width);
        EXPECT_EQ (image.getHeight(), resource.height);
        // Only colour type 6 carries alpha, so the decoded image must have an alpha channel
        // exactly for those rows.
        EXPECT_EQ (image.hasAlphaChannel(), resource.colourType == 6);
    }
}
