// The score cipher: scores (mode 1) and answer texts (mode 0) stored enciphered in the grading
// database. Decipher(Encipher(t, encipher key, m), decipher key, m) == t for both modes; in mode 1
// the enciphered text of a score is itself the text of a number. Failures throw RunError.
// Key pairs, the score range and the stored forms are described at the top of score_cipher.cpp.
#pragma once
#include <QString>

namespace nv {

namespace cipher {
constexpr int TextMode = 0;
constexpr int ScoreMode = 1;
} // namespace cipher

void Encipher(QString& text, const QString& key, int mode);
void Decipher(QString& text, const QString& key, int mode);

// The same with the keys from the settings (defaults "PelMarTuka" / "PelMarTuko").
QString EncipherText(const QString& text, int mode);
QString DecipherText(const QString& text, int mode);

} // namespace nv
