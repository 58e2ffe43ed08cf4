/*
 * Turns RGBA pictures into PNG or JPEG bytes held in strings and back, and copies one picture into
 * another. Both libraries report fatal errors by longjmp: the codec functions set a jump point,
 * and a jump there releases the library's structs and returns false. PNG data passes through the
 * callbacks pngWrite and pngRead, JPEG data through the library's own memory source and
 * destination. The decoders end with 8-bit RGBA whatever the file stored, so callers need not know
 * the format.
 */
#include "Image.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace ag {

// Clips pixel by pixel, so x and y may be negative or reach past the edge: with x = -2, source
// columns 0 and 1 are skipped and column 2 lands in column 0. Alpha is copied with the colour, so
// a transparent source pixel erases what was there.
void Image::blit(const Image& src, int x, int y) {
    for (int row = 0; row < src.height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= height) {
            continue;
        }
        for (int col = 0; col < src.width; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= width) {
                continue;
            }
            std::memcpy(at(tx, ty), src.at(col, row), 4);
        }
    }
}

namespace {

// libpng hands over its output in pieces of its own choosing; appending them in order builds the
// file in the string that encodePng registered as the io pointer.
void pngWrite(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), size);
}

// Must be passed although it does nothing: without it libpng falls back to a flush that treats the
// io pointer as a FILE.
void pngFlush(png_structp) {}

// A read position in a string it does not own; the string must outlive the decoding.
struct PngReader {
    const std::string* bytes;
    size_t pos;
};

void pngRead(png_structp png, png_bytep data, png_size_t size) {
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    if (r->pos + size > r->bytes->size()) {
        // Does not return: it jumps to the setjmp in decodePng, so the copy below never runs past
        // the end of the bytes.
        png_error(png, "truncated");
    }
    std::memcpy(data, r->bytes->data() + r->pos, size);
    r->pos += size;
}

} // namespace

bool encodePng(const Image& image, std::string& out) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(image.at(0, y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool decodePng(const std::string& bytes, Image& out) {
    // The length is tested first because the signature comparison reads 8 bytes.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    PngReader reader{&bytes, 0};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, pngRead);
    png_read_info(png, info);
    // Together these bring any PNG colour type to four bytes a pixel: palettes and low-depth grey
    // are expanded, 16-bit channels cut to 8, grey spread to RGB, and opaque alpha added where the
    // file has none. png_read_update_info has to follow them, so that the row size libpng works
    // with matches the rows of out.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    // From here on out is replaced, so a failure while reading the pixels returns false with out
    // already changed.
    out = Image(static_cast<int>(png_get_image_width(png, info)),
                static_cast<int>(png_get_image_height(png, info)));
    std::vector<png_bytep> rows(static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        rows[static_cast<size_t>(y)] = out.at(0, y);
    }
    // Reads the whole picture at once because an interlaced file needs several passes over the
    // same rows.
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

namespace {

// mgr must stay the first member: jpegFail gets a pointer to it and casts that back to the whole
// struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would end the process. It must not return, since the
// library cannot go on after a fatal error.
void jpegFail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

} // namespace

bool encodeJpeg(const Image& image, int quality, std::string& out) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(mem);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // The library allocates this buffer and enlarges it as needed, but leaves freeing it to the
    // caller.
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set before this call; the quality comes
    // after, as the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(image.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* src = image.at(0, static_cast<int>(cinfo.next_scanline));
        for (int x = 0; x < image.width; ++x) {
            unsigned a = src[x * 4 + 3];
            for (int c = 0; c < 3; ++c) {
                // Blends over white, with 127 added to round to nearest. Colour 100 at alpha 128
                // gives (12800 + 32385 + 127) / 255 = 177; alpha 0 gives 255.
                row[static_cast<size_t>(x * 3 + c)] =
                    static_cast<unsigned char>((src[x * 4 + c] * a + 255 * (255 - a) + 127) / 255);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // mem and memSize hold their final values only after this call, so the copy into out waits for
    // it.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    out.assign(reinterpret_cast<const char*>(mem), memSize);
    std::free(mem);
    return true;
}

bool decodeJpeg(const std::string& bytes, Image& out) {
    if (bytes.size() < 3 || static_cast<unsigned char>(bytes[0]) != 0xff ||
        static_cast<unsigned char>(bytes[1]) != 0xd8) {
        return false;
    }
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Has to stand between reading the header, which sets a default, and starting the
    // decompression. It makes a grey file yield three bytes a pixel too, as the row buffer
    // expects.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out = Image(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    std::vector<unsigned char> row(static_cast<size_t>(out.width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, which advances output_scanline.
        int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        uint8_t* dst = out.at(0, y);
        for (int x = 0; x < out.width; ++x) {
            dst[x * 4] = row[static_cast<size_t>(x * 3)];
            dst[x * 4 + 1] = row[static_cast<size_t>(x * 3 + 1)];
            dst[x * 4 + 2] = row[static_cast<size_t>(x * 3 + 2)];
            dst[x * 4 + 3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// A file that fails as PNG is still offered to decodeJpeg, which turns it away by its first two
// bytes unless it is a JPEG.
bool decodeImage(const std::string& bytes, Image& out) {
    return decodePng(bytes, out) || decodeJpeg(bytes, out);
}

} // namespace ag
