// The header of a Flash movie (".swf"): the frame count and frame rate the player's slider and
// position need. Reads the three forms: "FWS" (plain), "CWS" (zlib) and "ZWS" (LZMA); only the
// first bytes of the body are unpacked.
#pragma once
#include <QString>
#include <optional>

namespace nv {

struct SwfHeader {
    char compression = 'F'; // 'F', 'C' or 'Z'
    int version = 0;
    quint32 fileLength = 0; // uncompressed length, header included
    double frameRate = 0;   // frames per second (8.8 fixed point in the file)
    int frameCount = 0;
};

// nullopt with error set when the file cannot be read or is not a Flash movie.
std::optional<SwfHeader> ReadSwfHeader(const QString& nativePath, QString* error = nullptr);

} // namespace nv
