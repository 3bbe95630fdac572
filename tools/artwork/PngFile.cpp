/*
 * Writes a JUCE image to disk as an 8-bit PNG through libpng. PngFile::write checks the format and
 * has packRows turn the image into straight RGB or RGBA bytes in one flat buffer. It then opens
 * the file with C stdio and passes it with that buffer to writeRows, which runs the whole libpng
 * session. If the write or the close fails, the file is deleted.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <iostream>
#include <vector>

namespace
{
    /** Straight (unpremultiplied) RGB or RGBA rows, top to bottom. */
    std::vector<png_byte> packRows (const juce::Image& image, bool withAlpha)
    {
        const auto channels = withAlpha ? 4 : 3;
        // Three bytes per pixel for RGB, four for RGBA; a 1937 by 616 ARGB image needs 1937 × 616
        // × 4 = 4,772,768 bytes.
        std::vector<png_byte> rows ((size_t) (image.getWidth() * image.getHeight() * channels));
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        auto* out = rows.data();

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto colour = pixels.getPixelColour (x, y);
                *out++ = colour.getRed();
                *out++ = colour.getGreen();
                *out++ = colour.getBlue();

                if (withAlpha)
                    *out++ = colour.getAlpha();
            }
        }

        return rows;
    }

    // Kept free of C++ objects with destructors: libpng reports errors by longjmp.
    bool writeRows (std::FILE* file, const png_byte* rows, png_uint_32 width, png_uint_32 height, bool withAlpha)
    {
        auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);

        if (png == nullptr)
            return false;

        auto* info = png_create_info_struct (png);

        // setjmp is armed before any libpng call that can fail; every later libpng error returns
        // here with a nonzero value, and the structs are freed before reporting failure.
        if (info == nullptr || setjmp (png_jmpbuf (png)) != 0)
        {
            png_destroy_write_struct (&png, &info);
            return false;
        }

        png_init_io (png, file);
        // Bit depth 8 and the colour type follow the alpha flag, so the rows must be laid out
        // exactly as packRows wrote them.
        png_set_IHDR (png, info, width, height, 8,
                      withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                      PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Level 9 trades write speed for the smallest file.
        png_set_compression_level (png, 9);

        // A buffer larger than any compressed image keeps all the data in one IDAT chunk.
        png_set_compression_buffer_size (png, (size_t) 64 * 1024 * 1024);

        png_write_info (png, info);

        // Matches packRows' layout: row y starts y × width × channels bytes in, e.g. byte 7748 for
        // row 1 of a 1937-wide RGBA image.
        const auto stride = (size_t) width * (withAlpha ? 4u : 3u);

        for (png_uint_32 y = 0; y < height; ++y)
            png_write_row (png, rows + y * stride);

        // Writes the closing chunks; the struct is destroyed only after this, on the success path.
        png_write_end (png, nullptr);
        png_destroy_write_struct (&png, &info);
        return true;
    }
}

bool PngFile::write (const juce::Image& image, const juce::File& file)
{
    // Single-channel images are refused because packRows reads colour channels; an invalid image
    // has nothing to write.
    if (! image.isValid() || image.getFormat() == juce::Image::SingleChannel)
    {
        std::cerr << "not an RGB or ARGB image: " << file.getFullPathName() << "\n";
        return false;
    }

    const auto withAlpha = image.hasAlphaChannel();
    const auto rows = packRows (image, withAlpha);

    // Creates missing parent folders so a fresh output path works; if that fails, fopen fails
    // below and is reported.
    file.getParentDirectory().createDirectory();
    auto* stream = std::fopen (file.getFullPathName().toRawUTF8(), "wb");

    if (stream == nullptr)
    {
        std::cerr << "could not open " << file.getFullPathName() << "\n";
        return false;
    }

    const auto written = writeRows (stream, rows.data(), (png_uint_32) image.getWidth(),
                                    (png_uint_32) image.getHeight(), withAlpha);
    // The stream is closed even when writing failed, and its result counts, since buffered bytes
    // may fail to reach the disk only at close.
    const auto closed = std::fclose (stream) == 0;

    if (! written || ! closed)
    {
        std::cerr << "could not write " << file.getFullPathName() << "\n";
        // Removes the partial file so no truncated PNG stays behind.
        file.deleteFile();
        return false;
    }

    return true;
}
