// libpng's error handling is a longjmp back into the function that set it up: each entry point
// keeps its own setjmp, and the shared part only writes the header and the rows.
#include "png/png_write.h"

#include <png.h>

#include <cstdio>

namespace md::png {
namespace {

// A libpng error in here does not return: it jumps to the setjmp of write_png or encode_png, so
// keep objects with destructors out of this function.
void write_picture(png_structp png, png_infop info, const PngPicture& p) {
    if (p.compression >= 0) png_set_compression_level(png, p.compression);
    const bool indexed = p.palette != nullptr;
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height),
                 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        png_color colours[256];
        // Reads all 768 palette bytes, however few colours the pixels use.
        for (int i = 0; i < 256; ++i) {
            colours[i].red = p.palette[i * 3];
            colours[i].green = p.palette[i * 3 + 1];
            colours[i].blue = p.palette[i * 3 + 2];
        }
        // libpng keeps its own copy, so the local array may go; the palette must be set before
        // png_write_info writes it out.
        png_set_PLTE(png, info, colours, 256);
    }
    png_write_info(png, info);
    // Rows are packed without padding: at width 320 the step is 320 bytes indexed, 960 in RGB.
    const std::size_t row_bytes = static_cast<std::size_t>(p.width) * (indexed ? 1 : 3);
    for (int y = 0; y < p.height; ++y) {
        png_write_row(png, p.pixels + static_cast<std::size_t>(y) * row_bytes);
    }
    png_write_end(png, nullptr);
}

// libpng hands over the encoded bytes in order, piece by piece; the io pointer is the vector that
// encode_png registered.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

} // namespace

bool write_png(const std::string& path, const PngPicture& picture, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The order matters: the jump buffer is touched only once both structs exist. setjmp gives 0
    // at first and nonzero when libpng jumps back, so this one branch cleans up after both kinds
    // of failure.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        error = "cannot encode " + path;
        return false;
    }
    png_init_io(png, f);
    write_picture(png, info, picture);
    png_destroy_write_struct(&png, &info);
    // Closing flushes stdio's buffer, so a full disk may show up only here.
    if (std::fclose(f) != 0) {
        error = "cannot finish " + path;
        return false;
    }
    return true;
}

bool encode_png(const PngPicture& picture, std::vector<unsigned char>& out, std::string& error) {
    // append_bytes only adds, so old contents must go first; after a failure `out` may hold part
    // of a picture.
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot encode the picture as PNG";
        return false;
    }
    png_set_write_fn(png, &out, append_bytes, nullptr);
    write_picture(png, info, picture);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace md::png
