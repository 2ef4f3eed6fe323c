#include "PngEncoder.h"

#include <zlib.h>

#include <QList>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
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
// Bands smaller than this are not worth a thread of their own.
constexpr int kMinBandRows = 64;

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

// A raw deflate stream of one band of filtered rows. Its output grows as rows go in, so no
// full-size copy of the picture is held besides the picture itself; it also sums the Adler-32 the
// zlib wrapper ends with.
class BandDeflater {
public:
    BandDeflater()
    {
        // The fastest level: filtered interface pictures are mostly zero runs, which it already
        // packs to about a tenth of the raw size.
        started_ = deflateInit2(&stream_, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~BandDeflater()
    {
        if (started_)
            deflateEnd(&stream_);
    }
    BandDeflater(const BandDeflater&) = delete;
    BandDeflater& operator=(const BandDeflater&) = delete;

    // flush: Z_NO_FLUSH between rows, Z_SYNC_FLUSH to end a band that others follow, Z_FINISH to
    // end the last band.
    bool add(const std::uint8_t* bytes, std::size_t size, int flush)
    {
        if (!started_)
            return false;
        adler_ = adler32(adler_, bytes, static_cast<uInt>(size));
        stream_.next_in = const_cast<Bytef*>(bytes);
        stream_.avail_in = static_cast<uInt>(size);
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
            if (flush != Z_FINISH && stream_.avail_in == 0 && stream_.avail_out != 0)
                return true;
        }
    }

    QByteArray output()
    {
        out_.truncate(static_cast<qsizetype>(stream_.total_out));
        return out_;
    }
    uLong adler() const { return adler_; }

private:
    z_stream stream_{};
    bool started_ = false;
    QByteArray out_;
    uLong adler_ = adler32(0, nullptr, 0);
};

struct Band {
    int firstRow = 0;
    int endRow = 0;
    bool last = false;
};

struct CompressedBand {
    bool ok = false;
    QByteArray data;
    uLong adler = 0;
    uLong length = 0;
};

CompressedBand compressBand(const QImage& argb, const Band& band)
{
    const int width = argb.width();
    const int rowBytes = width * kBytesPerPixel;
    std::vector<std::uint8_t> straight(static_cast<std::size_t>(rowBytes));
    std::vector<std::uint8_t> filtered(static_cast<std::size_t>(rowBytes) + 1);
    BandDeflater deflater;
    for (int y = band.firstRow; y < band.endRow; ++y) {
        straightRgbaRow(reinterpret_cast<const QRgb*>(argb.constScanLine(y)), width, straight.data());
        subFilterRow(straight.data(), rowBytes, filtered.data());
        const int flush = y + 1 < band.endRow ? Z_NO_FLUSH : (band.last ? Z_FINISH : Z_SYNC_FLUSH);
        if (!deflater.add(filtered.data(), filtered.size(), flush))
            return {};
    }
    return {true, deflater.output(), deflater.adler(),
            static_cast<uLong>(filtered.size()) * static_cast<uLong>(band.endRow - band.firstRow)};
}

// Raw deflate bands, each ended on a byte boundary, joined under one zlib header and checksum.
std::optional<QByteArray> zlibStream(const std::vector<CompressedBand>& bands)
{
    QByteArray stream;
    stream.append('\x78');
    stream.append('\x01');
    uLong adler = adler32(0, nullptr, 0);
    for (const CompressedBand& band : bands) {
        if (!band.ok)
            return std::nullopt;
        stream.append(band.data);
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
    }
    appendBigEndian(stream, static_cast<std::uint32_t>(adler));
    return stream;
}

} // namespace

std::optional<QByteArray> encodePng(const QImage& image, int bands)
{
    if (image.isNull())
        return std::nullopt;
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = argb.width();
    const int bandCount = std::clamp(bands, 1, std::max(1, argb.height() / kMinBandRows));
    std::vector<Band> plan;
    for (int i = 0; i < bandCount; ++i)
        plan.push_back({argb.height() * i / bandCount, argb.height() * (i + 1) / bandCount, i + 1 == bandCount});

    std::vector<CompressedBand> compressed;
    if (plan.size() == 1) {
        compressed.push_back(compressBand(argb, plan.front()));
    } else {
        const QList<CompressedBand> parts = QtConcurrent::blockingMapped(
            QList<Band>(plan.begin(), plan.end()), [&argb](const Band& band) { return compressBand(argb, band); });
        compressed.assign(parts.begin(), parts.end());
    }
    const auto idat = zlibStream(compressed);
    if (!idat)
        return std::nullopt;

    QByteArray header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(argb.height()));
    header.append(static_cast<char>(8));
    header.append(static_cast<char>(kColorTypeRgba));
    header.append(3, '\0'); // deflate, adaptive filtering, no interlace

    QByteArray png(kSignature.data(), kSignature.size());
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", *idat);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace orvane
