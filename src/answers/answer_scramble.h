// The answer scrambling of stored conventions and answers (ScrambleAnswer): every character's
// code in the system's 8-bit code page has its low byte XORed with the key 0x6B. The routine is
// its own inverse, so the same call scrambles and unscrambles.
#pragma once
#include <QString>

namespace nv {

// A character whose code equals the key (or whose partner would be the key) is kept, and so is
// one whose partner code is no character of the code page or that the code page cannot write.
QString ScrambleAnswer(const QString& text);

} // namespace nv
