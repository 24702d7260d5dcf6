// Small Flash movies made by the tests: a stage of a given size and background colour with a
// number of empty frames, written plain ("FWS"), zlib-packed ("CWS") or LZMA-packed ("ZWS").
#pragma once
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <lzma.h>
#include <stdexcept>
#include <zlib.h>

namespace nv::test {

// Builds a small SWF movie in memory and can write it to a file. BuildSwf packs the stage
// rectangle in twips through a BitWriter, then appends the frame rate and frame count, a
// background-colour tag, one empty ShowFrame tag per frame and an End tag. It then prepends the
// signature, version 8 and the uncompressed file length. With 'C' it packs the body with zlib,
// with 'Z' with LZMA, and otherwise leaves it plain. WriteSwf stores the result.
struct SwfRecipe {
    // BuildSwf multiplies by 20 into twips in a 16-bit field, so 320 becomes 6400 and widths above
    // 3276 pixels overflow.
    int width = 320;  // pixels
    int height = 240; // pixels
    // Stored as 8.8 fixed point: 12 becomes 3072, and fractions finer than 1/256 are dropped.
    double frameRate = 12;
    int frames = 36;
    QColor background = QColor(0, 160, 255);
    // Becomes the first signature byte: 'C' selects zlib, 'Z' LZMA, and any other letter writes
    // the body unpacked.
    char compression = 'F';
};

namespace swf_detail {

// Bits written from the most significant end, as the RECT record wants them.
class BitWriter {
public:
    // Emits the low `bits` bits of value, most significant first, shifting each into current_ and
    // flushing after eight; put(16, 5) writes 10000.
    void put(quint32 value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            current_ = static_cast<char>((current_ << 1) | ((value >> i) & 1));
            if (++count_ == 8)
                flush();
        }
    }
    // Pads the last partial byte with zero bits, so whatever follows the rectangle starts on a
    // byte boundary.
    QByteArray done()
    {
        while (count_ != 0)
            put(0, 1);
        return out_;
    }

private:
    void flush()
    {
        out_.append(current_);
        current_ = 0;
        count_ = 0;
    }
    QByteArray out_;
    char current_ = 0;
    int count_ = 0;
};

inline void appendU16(QByteArray& out, quint16 v)
{
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}

inline void appendTag(QByteArray& out, int code, const QByteArray& body)
{
    // Short tag header: code in the upper 10 bits, length in the low 6, so a body of 64 bytes or
    // more would spill into the code bits; the bodies here are 3 or 0 bytes.
    appendU16(out, static_cast<quint16>((code << 6) | body.size()));
    out.append(body);
}

// Encodes with preset 6 in the .lzma format, whose 13-byte header BuildSwf rewrites. If the output
// does not fit in input size plus 1024, the stream does not reach its end and the call throws.
inline QByteArray lzmaAlone(const QByteArray& data)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&s, &options) != LZMA_OK)
        throw std::runtime_error("lzma encoder");
    QByteArray out(data.size() + 1024, '\0');
    s.next_in = reinterpret_cast<const uint8_t*>(data.constData());
    s.avail_in = static_cast<size_t>(data.size());
    s.next_out = reinterpret_cast<uint8_t*>(out.data());
    s.avail_out = static_cast<size_t>(out.size());
    if (lzma_code(&s, LZMA_FINISH) != LZMA_STREAM_END)
        throw std::runtime_error("lzma encoding");
    // avail_out is the unused tail, so this keeps only the encoded bytes.
    out.truncate(out.size() - static_cast<qsizetype>(s.avail_out));
    lzma_end(&s);
    return out;
}

} // namespace swf_detail
using namespace swf_detail;

inline QByteArray BuildSwf(const SwfRecipe& recipe)
{
    BitWriter rect;
    // The 5-bit field gives each of the four coordinates 16 bits: 5 + 64 = 69 bits, padded to 9
    // bytes.
    const int bits = 16;
    rect.put(bits, 5);
    rect.put(0, bits);
    rect.put(static_cast<quint32>(recipe.width * 20), bits);
    rect.put(0, bits);
    rect.put(static_cast<quint32>(recipe.height * 20), bits);
    QByteArray body = rect.done();
    appendU16(body, static_cast<quint16>(recipe.frameRate * 256));
    appendU16(body, static_cast<quint16>(recipe.frames));
    QByteArray rgb;
    rgb.append(static_cast<char>(recipe.background.red()));
    rgb.append(static_cast<char>(recipe.background.green()));
    rgb.append(static_cast<char>(recipe.background.blue()));
    appendTag(body, 9, rgb); // SetBackgroundColor
    for (int i = 0; i < recipe.frames; ++i)
        appendTag(body, 1, {}); // ShowFrame
    appendTag(body, 0, {});     // End

    // The length covers the whole unpacked file, header included, even when the body is packed.
    // With the defaults it is 9+2+2 + 5 + 36×2 + 2 = 92 body bytes, giving 100.
    const quint32 length = static_cast<quint32>(8 + body.size());
    QByteArray header("FWS");
    header[0] = recipe.compression;
    header.append(static_cast<char>(8)); // version 8: AVM1
    QByteArray len(4, '\0');
    qToLittleEndian(length, len.data());
    header.append(len);
    if (recipe.compression == 'C') {
        // compressBound is the worst case, and compress lowers packedSize to the real size before
        // truncation.
        uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
        QByteArray packed(static_cast<qsizetype>(packedSize), '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                 reinterpret_cast<const Bytef*>(body.constData()), static_cast<uLong>(body.size()));
        packed.truncate(static_cast<qsizetype>(packedSize));
        return header + packed;
    }
    if (recipe.compression == 'Z') {
        // .lzma: 5 property bytes, 8 length bytes, stream. ZWS: packed length, properties, stream.
        const QByteArray alone = lzmaAlone(body);
        QByteArray packedLength(4, '\0');
        // The ZWS header keeps the packed length without the 13 .lzma header bytes, then the 5
        // property bytes, dropping the 8-byte unpacked size.
        qToLittleEndian(static_cast<quint32>(alone.size() - 13), packedLength.data());
        return header + packedLength + alone.left(5) + alone.mid(13);
    }
    return header + body;
}

// Throws when the file cannot be opened or the write reports an error.
inline void WriteSwf(const QString& path, const SwfRecipe& recipe)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(BuildSwf(recipe)) < 0)
        throw std::runtime_error("cannot write the movie");
}

} // namespace nv::test
