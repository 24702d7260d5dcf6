/*
 * Reads the frame rate and frame count of a Flash movie without unpacking the whole file. It reads
 * at most 64 KiB and checks the three-letter signature, then takes the version and length from the
 * first 8 bytes. It unpacks only the first 32 bytes of the body: directly for FWS, with zlib for
 * CWS, and with raw LZMA for ZWS. The first body byte gives the size of the RECT, and the rate and
 * count follow it. Every failure yields nullopt, and the message is set when the caller passes an
 * error string.
 */
#include "demos/swf_header.h"

#include <QFile>
#include <QtEndian>
#include <lzma.h>
#include <zlib.h>

namespace nv {

namespace {

// The body after the 8-byte header holds a RECT of at most 17 bytes, then rate and count: 21
// bytes; a little more is unpacked.
constexpr int kBodyNeeded = 32;
// Only the start of the packed body is needed to produce 32 unpacked bytes, so the rest of the
// file is not read.
constexpr qint64 kReadLimit = 64 * 1024;

// Inflating stops when the 32-byte output is full, which returns Z_OK on a stream that goes on, or
// when the input ends. A short result is still returned, and the caller checks that it is long
// enough.
std::optional<QByteArray> inflateStart(const QByteArray& packed)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    QByteArray out(kBodyNeeded, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // Z_SYNC_FLUSH makes inflate write out all the output it can, rather than holding some back.
    const int rc = inflate(&z, Z_SYNC_FLUSH);
    const qsizetype got = out.size() - z.avail_out;
    inflateEnd(&z);
    if (rc != Z_OK && rc != Z_STREAM_END)
        return std::nullopt;
    out.truncate(got);
    return out;
}

// ZWS: after the 8-byte header, 4 bytes of packed length, 5 bytes of LZMA properties, then the
// raw LZMA stream.
std::optional<QByteArray> unlzmaStart(const QByteArray& rest)
{
    // The input needs 4 length bytes and 5 property bytes before any stream data.
    if (rest.size() < 9)
        return std::nullopt;
    // The filter list ends with LZMA_VLI_UNKNOWN. lzma_properties_decode allocates the options,
    // which are freed as soon as the decoder has been set up.
    lzma_filter filters[2];
    filters[0].id = LZMA_FILTER_LZMA1;
    filters[0].options = nullptr;
    filters[1].id = LZMA_VLI_UNKNOWN;
    if (lzma_properties_decode(&filters[0], nullptr,
                               reinterpret_cast<const uint8_t*>(rest.constData() + 4), 5)
        != LZMA_OK)
        return std::nullopt;
    lzma_stream s = LZMA_STREAM_INIT;
    const lzma_ret init = lzma_raw_decoder(&s, filters);
    free(filters[0].options);
    if (init != LZMA_OK)
        return std::nullopt;
    QByteArray out(kBodyNeeded, '\0');
    // The raw stream starts at offset 9 of the body, which is byte 17 of the file.
    s.next_in = reinterpret_cast<const uint8_t*>(rest.constData() + 9);
    s.avail_in = static_cast<size_t>(rest.size() - 9);
    s.next_out = reinterpret_cast<uint8_t*>(out.data());
    s.avail_out = static_cast<size_t>(out.size());
    // A single lzma_code call fills the 32 bytes or uses up the input. The packed-length field is
    // never read.
    const lzma_ret rc = lzma_code(&s, LZMA_RUN);
    const qsizetype got = out.size() - static_cast<qsizetype>(s.avail_out);
    lzma_end(&s);
    if (rc != LZMA_OK && rc != LZMA_STREAM_END)
        return std::nullopt;
    out.truncate(got);
    return out;
}

} // namespace

std::optional<SwfHeader> ReadSwfHeader(const QString& nativePath, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<SwfHeader> {
        if (error)
            *error = nativePath + QStringLiteral(": ") + why;
        return std::nullopt;
    };
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取"));
    const QByteArray head = file.read(kReadLimit);
    if (head.size() < 8)
        return fail(QStringLiteral("文件太短，不是 Flash 动画"));
    const QByteArray signature = head.left(3);
    if (signature != "FWS" && signature != "CWS" && signature != "ZWS")
        return fail(QStringLiteral("开头不是 FWS、CWS 或 ZWS，不是 Flash 动画"));

    SwfHeader h;
    // The compression letter is byte 0, the version is byte 3, and the length is the little-endian
    // value in bytes 4–7.
    h.compression = head[0];
    h.version = static_cast<unsigned char>(head[3]);
    h.fileLength = qFromLittleEndian<quint32>(head.constData() + 4);
    std::optional<QByteArray> body;
    // An uncompressed body is simply copied, up to 32 bytes.
    if (h.compression == 'F')
        body = head.mid(8, kBodyNeeded);
    else if (h.compression == 'C')
        body = inflateStart(head.mid(8));
    else
        body = unlzmaStart(head.mid(8));
    if (!body || body->isEmpty())
        return fail(QStringLiteral("压缩的内容无法解开"));

    // RECT: 5 bits give the field width, then four fields of that width.
    const int bits = static_cast<unsigned char>(body->at(0)) >> 3;
    // For example, a first byte of 0x78 gives 15 bits per field, so (5 + 60 + 7) / 8 = 9 bytes.
    // The largest width, 31, gives 17 bytes.
    const int rectBytes = (5 + 4 * bits + 7) / 8;
    // Two bytes of rate and two bytes of count must follow the RECT.
    if (body->size() < rectBytes + 4)
        return fail(QStringLiteral("文件头不完整"));
    const auto* p = reinterpret_cast<const uchar*>(body->constData() + rectBytes);
    // The rate is 8.8 fixed point stored low byte first: bytes 0x80 0x1D give 29 + 128/256 = 29.5
    // frames per second.
    h.frameRate = p[1] + p[0] / 256.0;
    h.frameCount = qFromLittleEndian<quint16>(p + 2);
    return h;
}

} // namespace nv
