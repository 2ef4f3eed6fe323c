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
constexpr qsizetype kOutputStepBytes = 1 << 18;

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

// One row of premultiplied ARGB32 as straight R, G, B, A bytes.
void straightRgbaRow(const QRgb* pixels, int width, std::uint8_t* out)
{
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = qAlpha(pixels[x]) == 255 ? pixels[x] : qUnpremultiply(pixels[x]);
        out[0] = static_cast<std::uint8_t>(qRed(pixel));
        out[1] = static_cast<std::uint8_t>(qGreen(pixel));
        out[2] = static_cast<std::uint8_t>(qBlue(pixel));
        out[3] = static_cast<std::uint8_t>(qAlpha(pixel));
        out += kBytesPerPixel;
    }
}

// Filter byte, then each byte minus the same byte of the pixel to its left.
void subFilterRow(const std::uint8_t* row, int rowBytes, std::uint8_t* out)
{
    out[0] = kFilterSub;
    ++out;
    for (int i = 0; i < kBytesPerPixel && i < rowBytes; ++i)
        out[i] = row[i];
    for (int i = kBytesPerPixel; i < rowBytes; ++i)
        out[i] = static_cast<std::uint8_t>(row[i] - row[i - kBytesPerPixel]);
}

// A deflate stream that grows its output as rows go in, so no full-size copy of the picture is
// ever held besides the picture itself.
class RowDeflater {
public:
    bool start()
    {
        // The fastest level: filtered interface pictures are mostly zero runs, which it already
        // packs to about a tenth of the raw size.
        started_ = deflateInit2(&stream_, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        return started_;
    }
    ~RowDeflater()
    {
        if (started_)
            deflateEnd(&stream_);
    }
    RowDeflater() = default;
    RowDeflater(const RowDeflater&) = delete;
    RowDeflater& operator=(const RowDeflater&) = delete;

    bool add(const std::uint8_t* bytes, std::size_t size, bool last)
    {
        stream_.next_in = const_cast<Bytef*>(bytes);
        stream_.avail_in = static_cast<uInt>(size);
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            if (stream_.avail_out == 0) {
                const qsizetype used = out_.size();
                out_.resize(used + kOutputStepBytes);
                stream_.next_out = reinterpret_cast<Bytef*>(out_.data() + used);
                stream_.avail_out = static_cast<uInt>(kOutputStepBytes);
            }
            const int status = deflate(&stream_, flush);
            if (status == Z_STREAM_END)
                return true;
            if (status != Z_OK && status != Z_BUF_ERROR)
                return false;
            if (!last && stream_.avail_in == 0 && stream_.avail_out != 0)
                return true;
        }
    }

    QByteArray finished()
    {
        out_.truncate(static_cast<qsizetype>(stream_.total_out));
        return out_;
    }

private:
    z_stream stream_{};
    bool started_ = false;
    QByteArray out_;
};

} // namespace

std::optional<QByteArray> encodePng(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = argb.width();
    const int rowBytes = width * kBytesPerPixel;
    std::vector<std::uint8_t> straight(static_cast<std::size_t>(rowBytes));
    std::vector<std::uint8_t> filtered(static_cast<std::size_t>(rowBytes) + 1);

    RowDeflater deflater;
    if (!deflater.start())
        return std::nullopt;
    for (int y = 0; y < argb.height(); ++y) {
        straightRgbaRow(reinterpret_cast<const QRgb*>(argb.constScanLine(y)), width, straight.data());
        subFilterRow(straight.data(), rowBytes, filtered.data());
        if (!deflater.add(filtered.data(), filtered.size(), y + 1 == argb.height()))
            return std::nullopt;
    }

    QByteArray header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(argb.height()));
    header.append(static_cast<char>(8));
    header.append(static_cast<char>(kColorTypeRgba));
    header.append(3, '\0'); // deflate, adaptive filtering, no interlace

    QByteArray png(kSignature.data(), kSignature.size());
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", deflater.finished());
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace orvane
