#include "PngEncoder.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace orvane {
namespace {

constexpr std::array<char, 8> kSignature{'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kColorTypeRgba = 6;
constexpr std::uint8_t kFilterSub = 1;

void appendBigEndian(QByteArray& out, std::uint32_t value)
{
    out.append(static_cast<char>((value >> 24) & 0xff));
    out.append(static_cast<char>((value >> 16) & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
    out.append(static_cast<char>(value & 0xff));
}

void appendChunk(QByteArray& out, const char (&type)[5], const QByteArray& data)
{
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* crcStart = reinterpret_cast<const Bytef*>(out.constData() + typeAt);
    appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, crcStart, static_cast<uInt>(4 + data.size()))));
}

// Filter byte and the row with each byte minus the same byte of the pixel to its left.
void subFilterRow(std::uint8_t* out, const std::uint8_t* row, int rowBytes)
{
    out[0] = kFilterSub;
    ++out;
    for (int i = 0; i < kBytesPerPixel && i < rowBytes; ++i)
        out[i] = row[i];
    for (int i = kBytesPerPixel; i < rowBytes; ++i)
        out[i] = static_cast<std::uint8_t>(row[i] - row[i - kBytesPerPixel]);
}

std::optional<QByteArray> deflated(std::vector<std::uint8_t>& raw)
{
    z_stream stream{};
    // The fastest level: filtered interface pictures are mostly zero runs, which it already packs
    // to about a tenth of the raw size.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(raw.size()))), Qt::Uninitialized);
    stream.next_in = raw.data();
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const auto produced = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.truncate(produced);
    return out;
}

} // namespace

std::optional<QByteArray> encodePng(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const int rowBytes = rgba.width() * kBytesPerPixel;
    const auto filteredRowBytes = static_cast<std::size_t>(rowBytes) + 1;
    std::vector<std::uint8_t> filtered(filteredRowBytes * static_cast<std::size_t>(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y)
        subFilterRow(filtered.data() + filteredRowBytes * static_cast<std::size_t>(y), rgba.constScanLine(y), rowBytes);
    const auto compressed = deflated(filtered);
    if (!compressed)
        return std::nullopt;

    QByteArray header;
    appendBigEndian(header, static_cast<std::uint32_t>(rgba.width()));
    appendBigEndian(header, static_cast<std::uint32_t>(rgba.height()));
    header.append(static_cast<char>(8));
    header.append(static_cast<char>(kColorTypeRgba));
    header.append(3, '\0'); // deflate, adaptive filtering, no interlace

    QByteArray png(kSignature.data(), kSignature.size());
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", *compressed);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace orvane
