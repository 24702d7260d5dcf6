// The string scrambling of the score service: four operations, each taking a text and a key and
// returning a text. The service unscrambles what the program sends with the same rules
// (docs/score-service.md gives them for whoever runs the service):
//   key stream  SHA-256(UTF-8(key) + counter as 4 bytes big-endian) for counter 0, 1, 2, ...
//               concatenated;
//   text        the UTF-8 bytes of the text, each XOR the key-stream byte at its position, written
//               as upper-case hexadecimal (two digits a byte);
//   number      every decimal digit d at position i becomes (d + s[i]) mod 10, s[i] the key-stream
//               byte at i; other characters stay.
// Scrambling hides the values from a casual look; it is no cipher.
#pragma once
#include <QString>

namespace nv {

QString ScrambleText(const QString& text, const QString& key);
// Throws RunError 5 when the text is not the hexadecimal a scramble gives.
QString UnscrambleText(const QString& text, const QString& key);
QString ScrambleNumber(const QString& text, const QString& key);
QString UnscrambleNumber(const QString& text, const QString& key);

// The window's wrappers: blnDe true unscrambles, false scrambles.
QString fnDeOrEnString(const QString& strMsg, const QString& strPwd, bool blnDe);
QString fnDeOrEnNum(const QString& strMsg, const QString& strPwd, bool blnDe);

} // namespace nv
