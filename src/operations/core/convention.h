// A Windows-operation convention read into a value, once: the header's total, then one item per
// line with its score and what the line asks for. Base::ping carries the value out; the reference
// grader reads the same value to check, item by item, whether the state it describes holds.
// Reading is a pure function of the text: no file system, no student folder, no clock, no Qt (the
// Qt-free grader programs link it).
//
// Grammar. Lines are separated by CR LF; CR LF pairs at either end are dropped first
// (TrimCrLf) and every line is trimmed of blanks.
//   line 0   header  "#20"           first character ignored; the rest read leniently and rounded
//                                    half to even to 16 bits is the total. 0 or less: nothing is
//                                    carried out ("#0", "#abc", an empty line).
//   line i   item    "<body> <score>" the score is the text after the LAST blank; an item scored
//                                    below 1 ends the run there ("md #\A 0", "md#\A", "md #\A two").
//   The body (trimmed text before that blank) takes the first form that fits:
//     day line          "day\-2"                   move the date from the reference date (-2 days);
//                                                 "day" without a backslash: the reference date
//     desktop shortcut  "^\记事本.lnk|xC:\W\N.EXE"  name "记事本" (".lnk" dropped in any case), one
//                                                 character after "|" skipped, target "C:\W\N.EXE"
//     folder shortcut   "^#\A\笔记.lnk|x#\b.txt"    link path "^#\A\笔记.lnk" (the "^#\" is the
//                                                 student folder), target "#\b.txt"
//     command line      "*copy #\a.txt #\B\b.txt"  "*" anywhere marks a file line and is removed;
//                                                 word "copy", operands "#\a.txt", "#\B\b.txt"
//   "#\" stands for the student folder and stays in the value as written; expandStudentFolder()
//   makes the paths of one student folder. Operands per command word:
//     rd md del return norecycled recycled        [path]            (the whole argument text)
//     ren move copy                               [source, target]  (split at the first blank)
//     filecont                                    [file, content]   (split at the first blank)
//     attrib                                      [path, tokens]    ("attrib #\a.txt +H -R")
//     filelen                                     [file, size]      ("filelen #\f.dat 20K")
//     filetime                                    [file, selector, date] ("filetime #\t 2 2004-5-10")
//     screensafe                                  [name, seconds]
// Worked example: "#20\r\nmd #\A 2\r\n*copy #\a.txt #\A\b.txt 3\r\nday\-2 1\r\nmd #\Z 0\r\nmd #\Y 4"
// gives total 20, items md [#\A] (2), copy file [#\a.txt, #\A\b.txt] (3), day -2 (1), and
// stopLine 4: "md #\Z 0" ends the run and "md #\Y 4" is never an item.
//
// The run trace Base::ping writes around each item ("6", "7--->" & last line index, "8", "9",
// "10", "11" and the step texts between them) are checkpoints for exam operators: a run that
// stopped or misbehaved is found in "rubrixlog.dat" by the last checkpoint, and `line` below is
// the line number those checkpoints count.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nv::core {

enum class ConventionItemKind { Day, DesktopShortcut, FolderShortcut, Command };

struct ConventionItem {
    int line = 0;        // index of the line (the header is line 0)
    std::u16string text; // the whole line as trimmed, score included
    int16_t score = 0;
    std::u16string body; // the trimmed text before the last blank
    ConventionItemKind kind = ConventionItemKind::Command;

    int16_t days = 0; // day lines

    // Shortcut lines. link: desktop form the shortcut's name without ".lnk"; folder form the
    // shortcut path as written ("^#\..."). target: as written ("#\" not expanded), trimmed.
    std::u16string link;
    std::u16string target;

    // Command lines. command: the word lower-cased (empty when the body has no blank);
    // arguments: the trimmed rest with every "*" removed; operands: see the table above.
    std::u16string command;
    std::u16string arguments;
    bool fileFlag = false;
    std::vector<std::u16string> operands;

    // Why the line cannot be carried out as intended (empty when it can): an unknown command
    // word, a shortcut without "|", a two-path command with one path, ...
    std::u16string problem;

    // The operand at `index`, empty when the line has fewer.
    std::u16string operand(size_t index) const
    {
        return index < operands.size() ? operands[index] : std::u16string();
    }
};

struct Convention {
    int16_t total = 0;
    bool headerReadable = true;        // the header is a character followed by a number
    int lastLine = 0;                  // index of the last line (number of lines - 1)
    std::vector<ConventionItem> items; // the items carried out, in order (empty when total <= 0)
    int stopLine = -1;                 // the line whose score below 1 ended the run, or -1
    std::u16string stopText;           // that line as trimmed
};

// The lenient reading Base::ping carries out: every text gives a value; troubles stay in
// ConventionItem::problem and headerReadable.
Convention readConvention(std::u16string_view text);

// The strict reading for graders and authoring tools: the value, or an error naming the first
// bad line ("第3行 \"xyz #\\a 1\": 未知的命令 \"xyz\"").
struct ConventionParse {
    std::optional<Convention> value;
    std::u16string error;
    int errorLine = -1;
};
ConventionParse parseConvention(std::u16string_view text);

// The command words a command line may use, in the order they are matched.
const std::vector<std::u16string>& conventionCommandWords();
bool isConventionCommandWord(std::u16string_view word);

// A text of the value made for one student folder: every "#\" replaced by the folder (which ends
// with a backslash), as the interpreter reads the line.
std::u16string expandStudentFolder(std::u16string_view text, std::u16string_view studentFolder);

// Whether a written path names a place inside the student folder ("#\..." ).
bool isStudentRelative(std::u16string_view writtenPath);

// Numbers inside convention lines: read leniently (Val) and rounded half to even, clamped to the
// 16-bit range instead of failing, so an absurd number never stops a run.
int16_t conventionNumber16(std::u16string_view text);

} // namespace nv::core
