// A flagged operation convention read once into a value: its parts (or subjective items), each
// with its flag, its points and its own convention, and the points summed. The operation types
// (PingTypeScore) and the part dispatcher (GradePartConvention) both read conventions through it.
//
// Grammar. A flagged convention holds parts, each opened by "[*":
//   head "[*" part "[*" part ...           (a piece shorter than 6 characters is not a part; the
//                                           head before the first "[*" is read as a part when it
//                                           is longer, as the original read it)
//   part  = flag "$" points "*]" <one character, the line break> own convention
// A subjective convention (one holding "/*subjective", case ignored) holds items, each opened by
// "/*" (the head before the first "/*" is an item too when not empty); an item reads like a part
// with "*/" in place of "*]", and only an item holding "ans$" (case ignored) carries a convention
// that is graded:
//   item  = name "$" points "*/" <one character> own convention
// Readings of one part or item (as the original program read them, leniently):
//   flag        the trimmed text before the first "$" (the whole text, trimmed, without "$");
//               the grader table's entry of that flag, case ignored, names its grader program
//   points      the number between "$" and the closing mark, read leniently and rounded half to
//               even ("2.5" -> 2, "7abc" -> 7, none -> 0); without "$" or the closing mark the
//               text read is the whole head
//   convention  the text after the closing mark without its first character, trimmed; without
//               the mark the text from its second character. A text too short for that has no
//               convention: asking for it is an invalid procedure call (RunError 5), raised only
//               when that part is graded, as the original raised it.
//   sum         the points of every part (every non-empty item) added in 16 bits; more is an
//               overflow (RunError 6), raised while reading.
// Worked example: "intro[*WORD$4*]\r\nmd #\A 1[*EXCEL$6*]\r\n#6\r\nxyz 1" gives two parts,
// WORD (4 points, convention "md #\A 1") and EXCEL (6 points, convention "#6\r\nxyz 1"); sum 10.
#pragma once
#include "grading/grading_context.h"
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace nv {

// One part of a flagged convention, or one item of a subjective convention.
struct FlaggedPart {
    QString flag;
    int16_t points = 0;
    std::optional<QString> convention; // absent when the text is too short to hold one
    bool gradedItem = false;           // a subjective item holding "ans$"

    // The part's own convention; RunError(err::InvalidProcedureCall) when it has none.
    const QString& ownConvention() const;
    // The grader program the table registers for the flag (first match, case ignored); empty
    // when none does.
    QString graderProgram(const QList<PingInfoEntry>& pingInfo) const;

    // One part ("*]") or subjective item ("*/") read from its text.
    enum class Closing { Part, SubjectiveItem };
    static FlaggedPart read(const QString& text, Closing closing);
};

struct FlaggedConvention {
    QList<FlaggedPart> parts;
    int16_t pointSum = 0;

    // Whether a convention is flagged (holds "[*" and "*]") or subjective ("/*subjective").
    static bool isFlagged(const QString& convention);
    static bool isSubjective(const QString& convention);
    // The parts of a flagged convention / the non-empty items of a subjective one.
    static FlaggedConvention readParts(const QString& convention);
    static FlaggedConvention readSubjectiveItems(const QString& convention);
};

} // namespace nv
