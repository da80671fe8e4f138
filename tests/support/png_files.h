// PNG files for the tests of picture reading: what cairo itself reads from a file, as a picture
// keeps pixels (straight alpha, ARGB), which the add-in's own reading must match pixel for
// pixel; and damaged files whose chunk checksums are right again.
#pragma once

#include <cairo.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct CairoPng {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // row by row
};

// nullopt when cairo refuses the file.
inline std::optional<CairoPng> cairoPng(const std::string& path) {
    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    std::optional<CairoPng> png;
    if (cairo_surface_status(read) == CAIRO_STATUS_SUCCESS) {
        const bool alpha = cairo_image_surface_get_format(read) == CAIRO_FORMAT_ARGB32;
        const int width = cairo_image_surface_get_width(read), height = cairo_image_surface_get_height(read);
        const int stride = cairo_image_surface_get_stride(read);
        const unsigned char* data = cairo_image_surface_get_data(read);
        png.emplace();
        png->width = width;
        png->height = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint32_t p =
                    reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
                const std::uint32_t a = alpha ? p >> 24 : 255;
                auto straight = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
                if (a == 0) p = 0;
                else if (a < 255)
                    p = (straight((p >> 16) & 0xFF) << 16) | (straight((p >> 8) & 0xFF) << 8) | straight(p & 0xFF);
                png->pixels.push_back((p & 0xFFFFFF) | (a << 24));
            }
    }
    cairo_surface_destroy(read);
    return png;
}

// The file with each chunk's checksum made right again, so that damage inside a chunk reaches
// the reader instead of failing the checksum.
inline std::string withChunkChecksums(std::string bytes) {
    for (std::size_t at = 8; at <= bytes.size() && bytes.size() - at >= 12;) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::size_t length =
            (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) | (std::size_t{p[2]} << 8) | p[3];
        if (length > bytes.size() - at - 12) break;
        const auto crc = static_cast<std::uint32_t>(crc32_z(0, p + 4, length + 4));
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + length + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return bytes;
}

// A PNG file of width by height transparent pixels (8-bit RGBA), its rows compressed as they
// are made: a picture of a gigabyte takes about a megabyte, and never more memory than that.
inline std::string transparentPng(std::uint32_t width, std::uint32_t height) {
    std::string file("\x89PNG\r\n\x1a\n", 8);
    const auto put32 = [](std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (24 - 8 * i));
    };
    const auto chunk = [&](const char* type, const std::string& data) {
        put32(file, static_cast<std::uint32_t>(data.size()));
        const std::string typed = std::string(type, 4) + data;
        file += typed;
        put32(file, static_cast<std::uint32_t>(
                        crc32_z(0, reinterpret_cast<const unsigned char*>(typed.data()), typed.size())));
    };
    std::string header;
    put32(header, width);
    put32(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    chunk("IHDR", header);
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const std::vector<unsigned char> row(1 + std::size_t{width} * 4, 0);  // filter none, then pixels
    std::vector<unsigned char> out(1 << 16);
    std::string stream;
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = const_cast<unsigned char*>(row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            stream.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk("IDAT", stream);
    chunk("IEND", "");
    return file;
}

}  // namespace testing_support
