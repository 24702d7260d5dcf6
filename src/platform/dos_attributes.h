// The DOS attribute value as stored in the extended attribute user.DOSATTRIB: parsing both the
// ASCII "0x<hex>" text and Samba's binary record, and the text this program writes.
#pragma once
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace nv {

// The attributes a stored value carries; nullopt when it is in neither form.
std::optional<uint32_t> parseDosAttrib(const QByteArray& stored);
// "0x" and the value in lower-case hex, without a terminating NUL.
QByteArray formatDosAttrib(uint32_t attributes);

} // namespace nv
