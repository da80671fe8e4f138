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
// Rows are compressed some at a time, each lot ending the compressor's memory: every lot after
// the first then compresses to the same bytes, which are repeated instead of made again.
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

    const std::uint32_t rowsPerLot = std::max<std::uint32_t>(1, (1u << 20) / (1 + 4 * width));
    const std::vector<unsigned char> lot(std::size_t{rowsPerLot} * (1 + std::size_t{width} * 4), 0);
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    // Compresses `bytes` zero bytes with the flush given; the bytes that came out.
    const auto compress = [&](std::size_t bytes, int flush) {
        std::string out;
        std::vector<unsigned char> buffer(1 << 16);
        z.next_in = const_cast<unsigned char*>(lot.data());
        z.avail_in = static_cast<uInt>(bytes);
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0 || z.avail_in > 0);
        return out;
    };
    std::string stream;
    std::string repeated;
    const std::uint32_t lots = height / rowsPerLot, rest = height % rowsPerLot;
    for (std::uint32_t i = 0; i < lots; ++i) {
        if (i >= 3 && !repeated.empty()) {
            stream += repeated;
            continue;
        }
        const std::string out = compress(lot.size(), Z_FULL_FLUSH);
        if (i == 1) repeated = out;
        if (i == 2 && out != repeated) repeated.clear();  // not the same after all: made each time
        stream += out;
    }
    stream += compress(rest * (1 + std::size_t{width} * 4), Z_FINISH);
    deflateEnd(&z);
    // The check of the bytes compressed: of all-zero bytes it follows from their count.
    const std::uint64_t count = std::uint64_t{height} * (1 + std::uint64_t{width} * 4);
    stream.resize(stream.size() - 4);
    put32(stream, static_cast<std::uint32_t>((count % 65521) << 16 | 1));
    chunk("IDAT", stream);
    chunk("IEND", "");
    return file;
}

}  // namespace testing_support
