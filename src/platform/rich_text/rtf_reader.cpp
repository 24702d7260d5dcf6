/*
 * Turns RTF text into formatted text in a QTextDocument, inserted at a QTextCursor. The Tokenizer
 * cuts the input into braces, control words, control symbols, \'hh bytes and plain text, all as
 * views into the input. The Reader keeps a stack of group states, each with its destination,
 * character and paragraph properties. It sends text to the body, the font table, the colour table,
 * a picture, or nowhere. Pending \'hh bytes are decoded by the code page of the current font or
 * the document, and runs of equally formatted text are inserted together. Paragraph breaks wait
 * until more content follows, and pictures go in when their group closes.
 */
#include "platform/rich_text/rtf_reader.h"

#include <QColor>
#include <QCryptographicHash>
#include <QHash>
#include <QImage>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nv {
namespace {

// With 1440 twips to an inch shown at 96 pixels, 15 twips make a pixel; \li720 becomes a 48-pixel
// margin.
constexpr double kTwipsPerPixel = 15.0;
// The count includes the outer state outside the document's group, so 255 RTF groups get states of
// their own.
constexpr std::size_t kMaxDepth = 256;   // deeper groups share the state of the deepest kept one
// The tokenizer keeps at most 33 letters of a name; no table key is that long, so a longer word
// becomes Unknown.
constexpr qsizetype kMaxWordLength = 32; // the RTF limit; longer names match nothing
// insertPicture clamps each shown side to 1..8192 pixels.
constexpr int kMaxImageSide = 8192;      // pixels a picture may be shown at
constexpr int kMaxFallbackSkip = 8;      // \ucN beyond this is taken as malformed

// ---------------------------------------------------------------- tokens

struct Token {
    // End is returned at the end of the input and also for a backslash that ends it; run() stops
    // reading on either.
    enum Kind { End, GroupStart, GroupEnd, Word, Symbol, Byte, Text } kind = End;
    QStringView name; // Word: the control word without backslash
    bool hasParam = false;
    // Digits are capped at 2^40 while read, then clamped, so "\fs99999999999999" gives INT_MAX
    // instead of overflowing.
    int param = 0;    // Word: clamped into int range
    QChar symbol;     // Symbol: the character after the backslash
    uchar byte = 0;   // Byte: the value of \'hh
    // A text token never holds a line end, because those characters are skipped between tokens.
    QStringView text; // Text: characters up to the next brace, backslash or line end
};

bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// Returns 0..15 for a hexadecimal digit of either case, else -1; callers use -1 to stop or to
// filter.
int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Reads forward only. The input must outlive every Token, since names and texts are views into it,
// not copies.
class Tokenizer {
public:
    explicit Tokenizer(QStringView in) : in_(in) {}

    Token next()
    {
        Token t;
        const qsizetype n = in_.size();
        // Bare CR and LF in the source are dropped; only a backslash before one makes a paragraph,
        // as a Symbol.
        while (pos_ < n && (in_[pos_] == u'\r' || in_[pos_] == u'\n'))
            ++pos_;
        if (pos_ >= n)
            return t;
        const QChar c = in_[pos_];
        if (c == u'{' || c == u'}') {
            ++pos_;
            t.kind = c == u'{' ? Token::GroupStart : Token::GroupEnd;
            return t;
        }
        if (c == u'\\')
            return control();
        const qsizetype start = pos_;
        // A text run stops at a brace, a backslash or a line end, so one line of plain text can
        // become several tokens.
        while (pos_ < n && !isSpecial(in_[pos_]))
            ++pos_;
        t.kind = Token::Text;
        t.text = in_.sliced(start, pos_ - start);
        return t;
    }

    // The raw characters after \binN, at most what is left.
    QStringView take(qint64 count)
    {
        // The count is clamped to [0, what is left]; a negative or oversized \binN can never read
        // past the end of the input.
        const qsizetype n = std::clamp<qint64>(count, 0, in_.size() - pos_);
        const QStringView raw = in_.sliced(pos_, n);
        pos_ += n;
        return raw;
    }

private:
    static bool isSpecial(QChar c)
    {
        return c == u'{' || c == u'}' || c == u'\\' || c == u'\r' || c == u'\n';
    }

    // Called with pos_ on the backslash; it leaves pos_ after the token and after its optional
    // delimiter space.
    Token control()
    {
        Token t;
        const qsizetype n = in_.size();
        ++pos_; // the backslash
        if (pos_ >= n)
            return t;
        const QChar c = in_[pos_];
        if (isLetter(c)) {
            const qsizetype start = pos_;
            while (pos_ < n && isLetter(in_[pos_]))
                ++pos_;
            t.kind = Token::Word;
            // The name slice is cut, but pos_ has already passed every letter, so the whole word
            // is still consumed.
            t.name = in_.sliced(start, std::min(pos_ - start, kMaxWordLength + 1));
            // A minus counts only when a digit follows; in "\li-x" the minus stays in the input
            // and is read as text.
            const bool negative = pos_ + 1 < n && in_[pos_] == u'-' && isDigit(in_[pos_ + 1]);
            if (negative)
                ++pos_;
            qint64 value = 0;
            while (pos_ < n && isDigit(in_[pos_])) {
                t.hasParam = true;
                // A digit run is read even when the number is absurd. The cap keeps value*10
                // within qint64, and the clamp below fits it into int.
                value =
                    std::min<qint64>(value * 10 + (in_[pos_].unicode() - u'0'), qint64(1) << 40);
                ++pos_;
            }
            value = negative ? -value : value;
            t.param = int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max()));
            // One space after a word is its delimiter, not text: "\b bold" shows "bold".
            if (pos_ < n && in_[pos_] == u' ')
                ++pos_; // the delimiter belongs to the word
            return t;
        }
        // Steps past the non-letter, which is the symbol itself or the apostrophe of \'hh.
        ++pos_;
        if (c == u'\'') {
            int value = 0;
            int digits = 0;
            // "\'e9" gives Byte 0xE9. "\'e" followed by a non-digit or "\'g" gives a Symbol with a
            // null character, which symbol() ignores.
            while (digits < 2 && pos_ < n && hexValue(in_[pos_]) >= 0)
                value = value * 16 + hexValue(in_[pos_++]), ++digits;
            if (digits == 2) {
                t.kind = Token::Byte;
                t.byte = uchar(value);
                return t;
            }
            t.kind = Token::Symbol; // a truncated \'h is dropped
            return t;
        }
        // Any other character after a backslash is a control symbol, including \*, \~, \{ and a
        // line end.
        t.kind = Token::Symbol;
        t.symbol = c;
        return t;
    }

    QStringView in_;
    qsizetype pos_ = 0;
};

// ---------------------------------------------------------------- control words

enum class W {
    // Unknown is every name absent from the table; word() ignores it unless a \* came just before,
    // which makes its group skipped.
    Unknown,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    FontTable,
    ColorTable,
    Font,
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Super,
    Sub,
    NoSuperSub,
    Hidden,
    Plain,
    AssocFont,
    AssocFontSize,
    AssocBold,
    AssocItalic,
    LowChars,
    HighChars,
    DoubleByteChars,
    Foreground,
    Background,
    Par,
    Pard,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    Line,
    Tab,
    Cell,
    Unicode,
    UnicodeSkip,
    Picture,
    PngBlip,
    JpegBlip,
    OtherBlip,
    PicWidthGoal,
    PicHeightGoal,
    PicScaleX,
    PicScaleY,
    Binary,
    SkipDest,
    ShapePicture,
    // Character words insert the single character stored in WordInfo::character.
    Character,
    AnsiAndUnicode,
    UnicodeVersion,
};

// What a control word means to the reader. The character field is read only for W::Character.
struct WordInfo {
    W word;
    char16_t character = 0; // W::Character
};

// Built once on first use as a function-local static. Its keys are views of string literals, which
// live for the whole program.
const std::unordered_map<std::u16string_view, WordInfo>& wordTable()
{
    static const std::unordered_map<std::u16string_view, WordInfo> table = [] {
        std::unordered_map<std::u16string_view, WordInfo> t{
            {u"ansi", {W::Ansi}},
            {u"mac", {W::Mac}},
            {u"pc", {W::Pc}},
            {u"pca", {W::Pca}},
            {u"ansicpg", {W::AnsiCpg}},
            {u"deff", {W::Deff}},
            {u"fonttbl", {W::FontTable}},
            {u"colortbl", {W::ColorTable}},
            {u"f", {W::Font}},
            {u"fcharset", {W::FontCharset}},
            {u"cpg", {W::FontCodePage}},
            {u"red", {W::Red}},
            {u"green", {W::Green}},
            {u"blue", {W::Blue}},
            {u"fs", {W::FontSize}},
            {u"b", {W::Bold}},
            {u"i", {W::Italic}},
            {u"ulnone", {W::UnderlineNone}},
            {u"strike", {W::Strike}},
            {u"striked", {W::Strike}},
            {u"super", {W::Super}},
            {u"sub", {W::Sub}},
            {u"nosupersub", {W::NoSuperSub}},
            {u"v", {W::Hidden}},
            {u"plain", {W::Plain}},
            {u"af", {W::AssocFont}},
            {u"afs", {W::AssocFontSize}},
            {u"ab", {W::AssocBold}},
            {u"ai", {W::AssocItalic}},
            {u"loch", {W::LowChars}},
            {u"hich", {W::HighChars}},
            {u"dbch", {W::DoubleByteChars}},
            {u"cf", {W::Foreground}},
            {u"cb", {W::Background}},
            {u"highlight", {W::Background}},
            {u"par", {W::Par}},
            {u"page", {W::Par}},
            {u"sect", {W::Par}},
            {u"row", {W::Par}},
            {u"pard", {W::Pard}},
            {u"ql", {W::AlignLeft}},
            {u"qc", {W::AlignCenter}},
            {u"qr", {W::AlignRight}},
            {u"qj", {W::AlignJustify}},
            {u"li", {W::LeftIndent}},
            {u"ri", {W::RightIndent}},
            {u"fi", {W::FirstIndent}},
            {u"sb", {W::SpaceBefore}},
            {u"sa", {W::SpaceAfter}},
            {u"line", {W::Line}},
            {u"tab", {W::Tab}},
            {u"cell", {W::Cell}},
            {u"u", {W::Unicode}},
            {u"uc", {W::UnicodeSkip}},
            {u"pict", {W::Picture}},
            {u"pngblip", {W::PngBlip}},
            {u"jpegblip", {W::JpegBlip}},
            {u"picwgoal", {W::PicWidthGoal}},
            {u"upr", {W::AnsiAndUnicode}},
            {u"ud", {W::UnicodeVersion}},
            {u"pichgoal", {W::PicHeightGoal}},
            {u"picscalex", {W::PicScaleX}},
            {u"picscaley", {W::PicScaleY}},
            {u"bin", {W::Binary}},
            {u"shppict", {W::ShapePicture}},
            {u"emdash", {W::Character, 0x2014}},
            {u"endash", {W::Character, 0x2013}},
            {u"emspace", {W::Character, 0x2003}},
            {u"enspace", {W::Character, 0x2002}},
            {u"qmspace", {W::Character, 0x2005}},
            {u"bullet", {W::Character, 0x2022}},
            {u"lquote", {W::Character, 0x2018}},
            {u"rquote", {W::Character, 0x2019}},
            {u"ldblquote", {W::Character, 0x201C}},
            {u"rdblquote", {W::Character, 0x201D}},
            {u"zwj", {W::Character, 0x200D}},
            {u"zwnj", {W::Character, 0x200C}},
            {u"zwbo", {W::Character, 0x200B}},
            {u"ltrmark", {W::Character, 0x200E}},
            {u"rtlmark", {W::Character, 0x200F}},
        };
        for (std::u16string_view w :
             {u"ul", u"uld", u"uldash", u"uldashd", u"uldashdd", u"uldb", u"ulhwave", u"ulldash",
              u"ulth", u"ulthd", u"ulthdash", u"ulthdashd", u"ulthdashdd", u"ulthldash",
              u"ululdbwave", u"ulw", u"ulwave"})
            t.emplace(w, WordInfo{W::Underline});
        // These picture formats are recognised only to be dropped: insertPicture accepts PNG and
        // JPEG alone.
        for (std::u16string_view w :
             {u"wmetafile", u"emfblip", u"macpict", u"pmmetafile", u"dibitmap", u"wbitmap"})
            t.emplace(w, WordInfo{W::OtherBlip});
        // Destinations whose content is not shown: document parts other than the body text, tables
        // the reader has no use for, and the field instructions (their results show).
        for (std::u16string_view w : {u"stylesheet",   u"info",
                                      u"header",       u"headerl",
                                      u"headerr",      u"headerf",
                                      u"footer",       u"footerl",
                                      u"footerr",      u"footerf",
                                      u"footnote",     u"annotation",
                                      u"listtable",    u"listoverridetable",
                                      u"revtbl",       u"rsidtbl",
                                      u"pn",           u"fldinst",
                                      u"objdata",      u"nonshppict",
                                      u"xmlnstbl",     u"filetbl",
                                      u"themedata",    u"colorschememapping",
                                      u"latentstyles", u"datastore",
                                      u"pgdsctbl",     u"generator",
                                      u"template",     u"docvar",
                                      u"xe",           u"tc",
                                      u"txe",          u"private",
                                      u"bkmkstart",    u"bkmkend"})
            t.emplace(w, WordInfo{W::SkipDest});
        return t;
    }();
    return table;
}

// Looks the name up as UTF-16 code units without copying it; any absent name yields W::Unknown.
WordInfo lookup(QStringView name)
{
    const auto& t = wordTable();
    const auto it =
        t.find(std::u16string_view(reinterpret_cast<const char16_t*>(name.utf16()), name.size()));
    return it == t.end() ? WordInfo{W::Unknown} : it->second;
}

// ---------------------------------------------------------------- code pages

QByteArray codePageName(int codePage)
{
    // Maps \ansicpg and \cpg numbers to QStringDecoder names; any other number becomes
    // "windows-N". A name Qt does not know yields an invalid decoder, which decode() replaces.
    switch (codePage) {
    case 936:
        return "GBK";
    case 950:
        return "Big5";
    case 932:
        return "Shift_JIS";
    case 949:
        return "windows-949";
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

// The code page a font's \fcharset stands for; empty for the ANSI and default sets, whose bytes
// are in the document's code page.
QByteArray charsetCodePage(int charset)
{
    // Any charset not listed, including 0 and 1, gives an empty result, so currentCodePage falls
    // back to the document's code page.
    switch (charset) {
    case 2:
        return "windows-1252"; // symbol fonts: the bytes are glyph numbers
    case 77:
        return "macintosh";
    case 128:
        return "Shift_JIS";
    case 129:
        return "windows-949";
    case 134:
        return "GBK";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    default:
        return {};
    }
}

// Only these four code pages have their pending bytes paired by completeLeadByte.
bool isDoubleByteCodePage(const QByteArray& name)
{
    return name == "GBK" || name == "Big5" || name == "Shift_JIS" || name == "windows-949";
}

// Shift_JIS has two lead ranges, while the other double-byte pages use 0x81..0xFE. So 0xA4 starts
// a pair in GBK, but in Shift_JIS it is a character by itself.
bool isLeadByte(const QByteArray& codePage, uchar b)
{
    if (codePage == "Shift_JIS")
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    return b >= 0x81 && b <= 0xFE;
}

// ---------------------------------------------------------------- reader state

enum class Dest { Text, FontTable, ColorTable, Picture, Skip };

// Copied into each new group and restored when it closes. put() compares whole values to decide
// whether text continues the current run.
struct CharProps {
    int font = -1;      // \f; -1: the default font (\deff)
    int halfPoints = 0; // \fs; 0: the document's size
    int assocFont = -1; // \af, \afs, \ab, \ai apply to text after \dbch
    int assocHalfPoints = 0;
    // -1 means \ab was not given, so format() falls back to bold; likewise assocItalic falls back
    // to italic.
    qint8 assocBold = -1;
    qint8 assocItalic = -1;
    bool doubleByte = false; // \dbch in force (\loch, \hich end it)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int foreground = 0; // colour table index; 0 is the automatic colour
    int background = 0;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    bool operator==(const CharProps&) const = default;
};

// Measures are in twips, converted by applyParagraph. A value equal to ParaProps{} means no
// paragraph formatting, and the block keeps the caller's format.
struct ParaProps {
    // Empty means no \ql, \qc, \qr or \qj was seen, and applyParagraph leaves the caller's
    // alignment.
    Qt::Alignment alignment = {};
    int leftTwips = 0;
    int rightTwips = 0;
    int firstTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;
    bool operator==(const ParaProps&) const = default;
};

// One entry per open group. '{' pushes a copy of the top entry and '}' pops it, so properties set
// inside a group end with it.
struct State {
    Dest dest = Dest::Text;
    CharProps chars;
    ParaProps para;
    int fallbackLength = 1;        // \uc
    bool inAnsiAndUnicode = false; // inside "{\upr{ANSI text}{\*\ud{Unicode text}}}"
};

struct Font {
    QString name;
    QByteArray codePage; // empty: the document's
};

// Hex digits and \bin data are collected separately; if any \bin data came, it is used and the hex
// is ignored.
struct Picture {
    enum Kind { None, Png, Jpeg, Other } kind = None;
    QByteArray hex;
    QByteArray binary;
    int widthGoal = 0; // twips
    int heightGoal = 0;
    // A scale of 0 or less is treated as 100 when sizing.
    int scaleX = 100; // percent
    int scaleY = 100;
};

// Reads one RTF text into the caller's cursor in a single pass. It holds a reference to the
// cursor, so the cursor must outlive it.
class Reader {
public:
    // The block format at the cursor is kept, and every block inserted or formatted starts from
    // it.
    Reader(QTextCursor& cursor, QStringView rtf)
        : cursor_(cursor), tokens_(rtf), baseBlock_(cursor.blockFormat())
    {
        // The bottom entry stands for the area outside "{\rtf...}"; when closeGroup returns to it,
        // reading stops.
        stack_.push_back(State{}); // outside the document's group
    }

    // The edit block makes the whole insertion one undo step. After the last token, pending bytes
    // are decoded before the last run is inserted, so no text is lost.
    void run()
    {
        cursor_.beginEditBlock();
        while (!done_) {
            const Token t = tokens_.next();
            if (t.kind == Token::End)
                break;
            handle(t);
        }
        flushBytes();
        flushRun();
        // The last paragraph may lack a \par; its properties are then taken from the last text it
        // received.
        if (paragraphHasText_)
            applyParagraph(lastTextPara_);
        cursor_.setCharFormat(
            callerChars_); // text the caller adds next does not take the RTF's look
        cursor_.endEditBlock();
    }

private:
    State& state() { return stack_.back(); }

    // A plain character may be the trail byte of a pending \'hh lead, so that check comes first.
    // Every other non-byte token flushes the bytes, so only consecutive \'hh are decoded together:
    // "\'c4\'e3" under GBK gives one character, not two.
    void handle(const Token& t)
    {
        if (t.kind == Token::Text && completeLeadByte(t))
            return;
        if (t.kind != Token::Byte)
            flushBytes();
        switch (t.kind) {
        case Token::GroupStart:
            return openGroup();
        case Token::GroupEnd:
            return closeGroup();
        case Token::Word:
            return word(t);
        case Token::Symbol:
            return symbol(t.symbol);
        case Token::Byte:
            return byte(t.byte);
        case Token::Text:
            return text(t.text);
        case Token::End:
            return;
        }
    }

    // A brace ends any fallback still to be dropped and cancels a \* mark. Past the depth limit
    // the group is only counted, and its contents change the deepest kept state.
    void openGroup()
    {
        fallbackToSkip_ = 0;
        destinationMark_ = false;
        if (stack_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(stack_.back());
    }

    // Overflowed groups are closed first, so a group counted in openGroup never pops a real state.
    void closeGroup()
    {
        fallbackToSkip_ = 0;
        destinationMark_ = false;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        const Dest closing = state().dest;
        stack_.pop_back();
        if (stack_.size() <= 1) {
            done_ = true; // the document's group has ended; anything after it is not RTF
            return;
        }
        // A group nested inside a picture closes into a picture state, so only the picture's own
        // group inserts it.
        if (closing == Dest::Picture && state().dest != Dest::Picture)
            insertPicture();
        // Font entries usually sit in groups of their own inside \fonttbl, which inherit its
        // destination; closing one commits an entry that had no ';'.
        if (closing == Dest::FontTable)
            commitFont();
    }

    bool skippingFallback()
    {
        if (fallbackToSkip_ <= 0)
            return false;
        --fallbackToSkip_;
        return true;
    }

    void word(const Token& t)
    {
        const WordInfo info = lookup(t.name);
        // A \* mark applies only to the word right after it, so it is consumed here whatever the
        // word is.
        const bool marked = std::exchange(destinationMark_, false);
        State& s = state();
        if (s.dest == Dest::Skip) {
            if (info.word == W::Binary)
                tokens_.take(t.param);
            if (info.word == W::UnicodeVersion && s.inAnsiAndUnicode)
                s.dest = Dest::Text;
            return;
        }
        if (info.word != W::Binary && skippingFallback())
            return;
        // These four destinations keep their meaning after \*. Any other marked word, including
        // unknown ones, makes its whole group skipped.
        if (marked && info.word != W::ShapePicture && info.word != W::FontTable
            && info.word != W::ColorTable && info.word != W::Picture) {
            s.dest =
                Dest::Skip; // "{\*\name ...}": an optional destination this reader does not know
            return;
        }
        const int p = t.param;
        // A missing parameter or a nonzero one means on: \b and \b1 switch bold on, \b0 switches
        // it off.
        const bool on = !t.hasParam || p != 0;
        CharProps& c = s.chars;
        ParaProps& para = s.para;
        switch (info.word) {
        case W::Unknown:
        case W::ShapePicture:
        case W::UnicodeVersion:
            return;
        case W::AnsiAndUnicode:
            s.dest = Dest::Skip, s.inAnsiAndUnicode = true;
            return;
        case W::Ansi:
            documentCodePage_ = "windows-1252";
            return;
        case W::Mac:
            documentCodePage_ = "macintosh";
            return;
        case W::Pc:
            documentCodePage_ = "IBM437";
            return;
        case W::Pca:
            documentCodePage_ = "IBM850";
            return;
        case W::AnsiCpg:
            // "\ansicpg1251" gives "windows-1251", which decodes every later \'hh in fonts without
            // a charset of their own.
            documentCodePage_ = codePageName(p);
            return;
        case W::Deff:
            defaultFont_ = p;
            return;
        case W::FontTable:
            s.dest = Dest::FontTable;
            // Starts the table with no entry open; the first \fN sets the number of the first
            // entry.
            fontEntry_ = {};
            fontNumber_ = -1;
            return;
        case W::ColorTable:
            s.dest = Dest::ColorTable;
            // A new table replaces the old one. Entries are appended at each ';', so index 0 is
            // usually the empty automatic entry.
            colors_.clear();
            colorEntry_ = QColor(0, 0, 0);
            colorHasValue_ = false;
            return;
        case W::Red:
            // Out-of-range components are clamped, so \red300 gives 255.
            colorEntry_.setRed(std::clamp(p, 0, 255));
            colorHasValue_ = true;
            return;
        case W::Green:
            colorEntry_.setGreen(std::clamp(p, 0, 255));
            colorHasValue_ = true;
            return;
        case W::Blue:
            colorEntry_.setBlue(std::clamp(p, 0, 255));
            colorHasValue_ = true;
            return;
        case W::Font:
            // In the font table \fN closes the previous entry and opens entry N; elsewhere it
            // selects font N for the text that follows.
            if (s.dest == Dest::FontTable) {
                commitFont();
                fontNumber_ = p;
            } else {
                c.font = p;
            }
            return;
        case W::FontCharset:
            fontEntry_.codePage = charsetCodePage(p);
            return;
        case W::FontCodePage:
            fontEntry_.codePage = codePageName(p);
            return;
        case W::FontSize:
            // \fs alone means 24 half-points (12 pt); \fs21 gives 10.5 pt in format(), and values
            // are clamped to 1..3276.
            c.halfPoints = t.hasParam ? std::clamp(p, 1, 3276) : 24;
            return;
        case W::Bold:
            c.bold = on;
            return;
        case W::Italic:
            c.italic = on;
            return;
        case W::Underline:
            c.underline = on;
            return;
        case W::UnderlineNone:
            c.underline = false;
            return;
        case W::Strike:
            c.strike = on;
            return;
        case W::Super:
            c.vertical = QTextCharFormat::AlignSuperScript;
            return;
        case W::Sub:
            c.vertical = QTextCharFormat::AlignSubScript;
            return;
        case W::NoSuperSub:
            c.vertical = QTextCharFormat::AlignNormal;
            return;
        case W::Hidden:
            c.hidden = on;
            return;
        case W::Plain:
            // Resets every character property, including the font, colours and the associated-font
            // settings.
            c = CharProps{};
            return;
        case W::AssocFont:
            c.assocFont = p;
            return;
        case W::AssocFontSize:
            c.assocHalfPoints = t.hasParam ? std::clamp(p, 1, 3276) : 24;
            return;
        case W::AssocBold:
            c.assocBold = on;
            return;
        case W::AssocItalic:
            c.assocItalic = on;
            return;
        case W::LowChars:
        case W::HighChars:
            // \loch and \hich both leave double-byte mode, so the associated properties no longer
            // apply.
            c.doubleByte = false;
            return;
        case W::DoubleByteChars:
            c.doubleByte = true;
            return;
        case W::Foreground:
            c.foreground = p;
            return;
        case W::Background:
            c.background = p;
            return;
        case W::Par:
            return endParagraph();
        case W::Pard:
            // Resets paragraph properties of the current group only; character properties stay.
            para = ParaProps{};
            return;
        case W::AlignLeft:
            para.alignment = Qt::AlignLeft;
            return;
        case W::AlignCenter:
            para.alignment = Qt::AlignHCenter;
            return;
        case W::AlignRight:
            para.alignment = Qt::AlignRight;
            return;
        case W::AlignJustify:
            para.alignment = Qt::AlignJustify;
            return;
        case W::LeftIndent:
            para.leftTwips = p;
            return;
        case W::RightIndent:
            para.rightTwips = p;
            return;
        case W::FirstIndent:
            para.firstTwips = p;
            return;
        case W::SpaceBefore:
            para.beforeTwips = p;
            return;
        case W::SpaceAfter:
            para.afterTwips = p;
            return;
        case W::Line:
            // A line separator breaks the line inside the same block, unlike \par.
            return put(QChar(QChar::LineSeparator));
        case W::Tab:
        case W::Cell:
            // Table cells become tab-separated text, and \row ends the paragraph, so each table
            // row becomes one line.
            return put(QChar(u'\t'));
        case W::Character:
            return put(QChar(info.character));
        case W::Unicode:
            // N is a signed 16-bit value; anything outside that is malformed and dropped.
            if (p >= -32768 && p <= 65535)
                put(QChar(char16_t(p < 0 ? p + 65536 : p)));
            fallbackToSkip_ = s.fallbackLength;
            return;
        case W::UnicodeSkip:
            s.fallbackLength = std::clamp(p, 0, kMaxFallbackSkip);
            return;
        case W::Picture:
            // Each \pict starts from an empty picture, discarding any picture data gathered
            // before.
            s.dest = Dest::Picture;
            picture_ = Picture{};
            return;
        case W::PngBlip:
            picture_.kind = Picture::Png;
            return;
        case W::JpegBlip:
            picture_.kind = Picture::Jpeg;
            return;
        case W::OtherBlip:
            picture_.kind = Picture::Other;
            return;
        case W::PicWidthGoal:
            picture_.widthGoal = p;
            return;
        case W::PicHeightGoal:
            picture_.heightGoal = p;
            return;
        case W::PicScaleX:
            picture_.scaleX = p;
            return;
        case W::PicScaleY:
            picture_.scaleY = p;
            return;
        case W::Binary: {
            // \bin data arrives as characters of the QString, so only the low 8 bits of each are
            // kept as bytes.
            const QStringView raw = tokens_.take(t.param);
            if (s.dest == Dest::Picture)
                for (QChar ch : raw)
                    picture_.binary.append(char(ch.unicode() & 0xFF));
            else
                skippingFallback(); // \bin counts as one fallback character
            return;
        }
        case W::SkipDest:
            // Everything up to the end of this group is ignored, except what word() lets through.
            s.dest = Dest::Skip;
            return;
        }
    }

    void symbol(QChar c)
    {
        // \* only marks the next control word; it is never text and never a fallback unit.
        if (c == u'*') {
            destinationMark_ = true;
            return;
        }
        if (state().dest == Dest::Skip || skippingFallback())
            return;
        switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            return put(c);
        case u'~':
            return put(QChar(0x00A0));
        case u'_':
            return put(QChar(0x2011));
        case u'\t':
            return put(QChar(u'\t'));
        case u'\r':
        case u'\n':
            // A backslash before a line end acts like \par.
            return endParagraph();
        default:
            return; // \- optional hyphen, \| \: index marks, malformed symbols
        }
    }

    // Bytes wait in bytes_ until a token other than a byte arrives, so multi-byte characters
    // decode whole.
    void byte(uchar b)
    {
        if (state().dest == Dest::Skip || skippingFallback())
            return;
        bytes_.append(char(b));
    }

    void text(QStringView run)
    {
        const qsizetype skip = std::min<qsizetype>(fallbackToSkip_, run.size());
        fallbackToSkip_ -= int(skip);
        run = run.sliced(skip);
        if (run.isEmpty())
            return;
        switch (state().dest) {
        case Dest::Text:
            return put(run);
        case Dest::FontTable:
            for (QChar c : run) {
                // ';' ends a font entry; every other character, spaces included, joins the name,
                // which commitFont trims.
                if (c == u';')
                    commitFont();
                else
                    fontEntry_.name.append(c);
            }
            return;
        case Dest::ColorTable:
            for (QChar c : run) {
                // An entry with no \red, \green or \blue becomes an invalid QColor, which format()
                // treats as automatic.
                if (c == u';') {
                    colors_.append(colorHasValue_ ? colorEntry_ : QColor());
                    colorEntry_ = QColor(0, 0, 0);
                    colorHasValue_ = false;
                }
            }
            return;
        case Dest::Picture:
            // Only hexadecimal digits are kept, so spaces and line breaks inside picture data are
            // dropped.
            for (QChar c : run)
                if (hexValue(c) >= 0)
                    picture_.hex.append(char(c.unicode()));
            return;
        case Dest::Skip:
            return;
        }
    }

    // A double-byte character may come as "\'hh" for the lead byte and a plain character for the
    // trail byte; such a character joins the pending bytes instead of starting text of its own.
    bool completeLeadByte(const Token& t)
    {
        // Applies only when bytes are pending, the text's first character fits in one byte, and no
        // fallback is still being dropped.
        if (bytes_.isEmpty() || t.text.isEmpty() || t.text[0].unicode() >= 0x80
            || fallbackToSkip_ > 0)
            return false;
        const QByteArray codePage = currentCodePage();
        if (!isDoubleByteCodePage(codePage))
            return false;
        qsizetype i = 0;
        // Walks the pending bytes in pairs from each lead byte. Reaching exactly the end means the
        // last character is complete: [0xC4,0xE3] in GBK ends at 2, so the text is left alone.
        while (i < bytes_.size())
            i += isLeadByte(codePage, uchar(bytes_[i])) ? 2 : 1;
        if (i == bytes_.size())
            return false;
        // The text's first character becomes the trail byte; the rest of the run is handled as
        // ordinary text.
        bytes_.append(char(t.text[0].unicode()));
        flushBytes();
        Token rest = t;
        rest.text = t.text.sliced(1);
        if (!rest.text.isEmpty())
            text(rest.text);
        return true;
    }

    // Inside the font table an entry's own \fcharset or \cpg decodes its name. Elsewhere the code
    // page comes from the effective font, falling back to the document's code page.
    QByteArray currentCodePage() const
    {
        const CharProps& c = stack_.back().chars;
        const Dest dest = stack_.back().dest;
        if (dest == Dest::FontTable)
            return fontEntry_.codePage.isEmpty() ? documentCodePage_ : fontEntry_.codePage;
        const auto it = fonts_.constFind(effectiveFont(c));
        return it == fonts_.cend() || it->codePage.isEmpty() ? documentCodePage_ : it->codePage;
    }

    void flushBytes()
    {
        if (bytes_.isEmpty())
            return;
        const QByteArray bytes = std::exchange(bytes_, {});
        // The code page is read at flush time, so a font change between bytes and the next token
        // still applies to those bytes.
        const QString decoded = decode(bytes, currentCodePage());
        switch (state().dest) {
        case Dest::Text:
            return put(decoded);
        case Dest::FontTable:
            fontEntry_.name += decoded;
            return;
        default:
            return;
        }
    }

    // One stateless decoder is cached per code-page name. An unknown name falls back to
    // windows-1252, and to Latin-1 if even that is invalid, so the recursion is at most one call
    // deep.
    QString decode(const QByteArray& bytes, const QByteArray& codePage)
    {
        auto it = decoders_.find(codePage);
        if (it == decoders_.end())
            it = decoders_
                     .emplace(codePage,
                              QStringDecoder(codePage.constData(), QStringDecoder::Flag::Stateless))
                     .first;
        if (!it->second.isValid()) {
            if (codePage != "windows-1252")
                return decode(bytes, "windows-1252");
            return QString::fromLatin1(bytes);
        }
        return it->second.decode(bytes);
    }

    // In double-byte mode, a given \af wins over \f. A font of -1 means the \deff font.
    int effectiveFont(const CharProps& c) const
    {
        const int font = c.doubleByte && c.assocFont >= 0 ? c.assocFont : c.font;
        return font >= 0 ? font : defaultFont_;
    }

    // Outside body text only the font table takes characters, as part of the entry's name. Hidden
    // text is dropped. A change of character properties first inserts the run gathered so far.
    void put(QStringView s)
    {
        State& st = state();
        if (st.dest != Dest::Text) {
            if (st.dest == Dest::FontTable)
                fontEntry_.name += s;
            return;
        }
        if (st.chars.hidden)
            return;
        if (!run_.isEmpty() && !(st.chars == runChars_))
            flushRun();
        runChars_ = st.chars;
        run_ += s;
        paragraphHasText_ = true;
        // Remembers the paragraph properties of the latest text, for the final paragraph that
        // run() formats.
        lastTextPara_ = st.para;
    }
    void put(QChar c) { put(QStringView(&c, 1)); }

    void flushRun()
    {
        if (run_.isEmpty())
            return;
        // A deferred paragraph break is placed before the text, so the text starts the new block.
        insertPendingBreak();
        cursor_.insertText(run_, format(runChars_));
        run_.clear();
    }

    // Only properties the RTF sets are put in the format, and colour index 0, out-of-range indexes
    // and invalid entries are ignored; anything unset keeps the document's look.
    QTextCharFormat format(const CharProps& c) const
    {
        QTextCharFormat f;
        const auto font = fonts_.constFind(effectiveFont(c));
        if (font != fonts_.cend() && !font->name.isEmpty())
            f.setFontFamilies(QStringList{font->name});
        const int halfPoints =
            c.doubleByte && c.assocHalfPoints > 0 ? c.assocHalfPoints : c.halfPoints;
        if (halfPoints > 0)
            f.setFontPointSize(halfPoints / 2.0);
        // In double-byte mode a set \ab or \ai overrides \b or \i; otherwise the plain properties
        // decide.
        if (c.doubleByte && c.assocBold >= 0 ? c.assocBold > 0 : c.bold)
            f.setFontWeight(QFont::Bold);
        if (c.doubleByte && c.assocItalic >= 0 ? c.assocItalic > 0 : c.italic)
            f.setFontItalic(true);
        if (c.underline)
            f.setFontUnderline(true);
        if (c.strike)
            f.setFontStrikeOut(true);
        if (c.vertical != QTextCharFormat::AlignNormal)
            f.setVerticalAlignment(c.vertical);
        if (c.foreground > 0 && c.foreground < colors_.size() && colors_[c.foreground].isValid())
            f.setForeground(colors_[c.foreground]);
        if (c.background > 0 && c.background < colors_.size() && colors_[c.background].isValid())
            f.setBackground(colors_[c.background]);
        return f;
    }

    void endParagraph()
    {
        if (state().dest != Dest::Text || skippingFallback())
            return;
        flushRun();
        insertPendingBreak();
        applyParagraph(state().para);
        // For "a\par b\par", "a" gets its block format, the break goes in just before "b", and the
        // final \par stays pending, so no empty last block appears.
        pendingBreak_ = true;
        pendingBreakFormat_ = format(state().chars);
        paragraphHasText_ = false;
    }

    // A paragraph mark becomes a new block only when something follows it: the document's last
    // "\par" is the mark every RTF document ends with, not an empty paragraph.
    void insertPendingBreak()
    {
        // Inserts at most one block per paragraph mark, with the caller's block format and the
        // characters in force at the mark.
        if (!std::exchange(pendingBreak_, false))
            return;
        cursor_.insertBlock(baseBlock_, pendingBreakFormat_);
    }

    void applyParagraph(const ParaProps& p)
    {
        // Default properties leave the block as the caller's block format made it.
        if (p == ParaProps{})
            return;
        QTextBlockFormat f = baseBlock_;
        if (p.alignment)
            f.setAlignment(p.alignment);
        // \li720 gives a 48-pixel left margin; a negative \fi such as -360 gives a hanging indent
        // of 24 pixels.
        f.setLeftMargin(p.leftTwips / kTwipsPerPixel);
        f.setRightMargin(p.rightTwips / kTwipsPerPixel);
        f.setTextIndent(p.firstTwips / kTwipsPerPixel);
        f.setTopMargin(p.beforeTwips / kTwipsPerPixel);
        f.setBottomMargin(p.afterTwips / kTwipsPerPixel);
        cursor_.setBlockFormat(f);
    }

    void commitFont()
    {
        // The first definition of a font number wins, and text gathered without any \fN is
        // dropped.
        if (fontNumber_ >= 0 && !fonts_.contains(fontNumber_)) {
            fontEntry_.name = fontEntry_.name.trimmed();
            fonts_.insert(fontNumber_, fontEntry_);
        }
        fontEntry_ = {};
        fontNumber_ = -1;
    }

    // Pictures are keyed by their content, so a picture repeated in several pieces of one
    // document is held once.
    void insertPicture()
    {
        if (picture_.kind != Picture::Png && picture_.kind != Picture::Jpeg)
            return;
        // An odd count leaves half a byte at the end, which is cut off before decoding.
        if (picture_.hex.size() % 2)
            picture_.hex.chop(1);
        const QByteArray data =
            picture_.binary.isEmpty() ? QByteArray::fromHex(picture_.hex) : picture_.binary;
        QImage image;
        // Data that does not load in the declared format is dropped without a trace.
        if (!image.loadFromData(data, picture_.kind == Picture::Png ? "PNG" : "JPEG"))
            return;
        // A goal in twips wins over the image's natural pixels, then the percent scale applies:
        // \picwgoal2880\picscalex50 gives 2880/15 = 192 × 0.5 = 96 pixels.
        auto side = [](int goal, int natural, int scale) {
            const double pixels =
                (goal > 0 ? goal / kTwipsPerPixel : natural) * (scale > 0 ? scale : 100) / 100.0;
            return std::clamp(pixels, 1.0, double(kMaxImageSide));
        };
        // The URL carries an MD5 hash of the data, so identical pictures share one resource, which
        // is added only once.
        const QUrl url(
            QStringLiteral("rtfimage:")
            + QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()));
        QTextDocument* doc = cursor_.document();
        if (doc->resource(QTextDocument::ImageResource, url).isNull())
            doc->addResource(QTextDocument::ImageResource, url, image);
        QTextImageFormat f;
        f.setName(url.toString());
        f.setWidth(side(picture_.widthGoal, image.width(), picture_.scaleX));
        f.setHeight(side(picture_.heightGoal, image.height(), picture_.scaleY));
        flushRun();
        insertPendingBreak();
        cursor_.insertImage(f);
        // A picture counts as content, so the paragraph holding it gets its properties at the end
        // of run().
        paragraphHasText_ = true;
        picture_ = Picture{};
    }

    // Bound to the caller's cursor. Members are initialised in declaration order, so callerChars_
    // below reads the cursor's format before any text is inserted.
    QTextCursor& cursor_;
    Tokenizer tokens_;
    const QTextBlockFormat baseBlock_;
    const QTextCharFormat callerChars_ = cursor_.charFormat();
    std::vector<State> stack_;
    // Groups opened past kMaxDepth and not yet closed.
    int overflow_ = 0;
    bool done_ = false;
    bool destinationMark_ = false;
    int fallbackToSkip_ = 0;

    // In force until \ansi, \mac, \pc, \pca or \ansicpg changes it.
    QByteArray documentCodePage_ = "windows-1252";
    int defaultFont_ = -1;
    QHash<int, Font> fonts_;
    Font fontEntry_;
    int fontNumber_ = -1;
    QList<QColor> colors_;
    QColor colorEntry_{0, 0, 0};
    bool colorHasValue_ = false;
    Picture picture_;
    std::map<QByteArray, QStringDecoder> decoders_;

    QByteArray bytes_; // \'hh bytes not yet decoded
    QString run_;      // text not yet inserted, all in runChars_
    CharProps runChars_;
    // True when the current paragraph has received text or a picture since the last paragraph
    // mark.
    bool paragraphHasText_ = false;
    ParaProps lastTextPara_;
    // A paragraph mark not yet turned into a block; see insertPendingBreak.
    bool pendingBreak_ = false;
    QTextCharFormat pendingBreakFormat_;
};

} // namespace

// Only the start is checked, with exact case: leading blanks or "{\RTF" make the text count as
// plain.
bool isRtf(const QString& text) { return text.startsWith(QLatin1String("{\\rtf")); }

// Inserts at the cursor's position, leaving the rest of the document in place, and restores the
// cursor's character format afterwards.
void insertRtf(QTextCursor& cursor, const QString& rtf) { Reader(cursor, rtf).run(); }

// Replaces the whole content: RTF is read as formatted text, anything else is set as plain text.
void setRichOrPlainText(QTextDocument& document, const QString& text)
{
    if (!isRtf(text)) {
        document.setPlainText(text);
        return;
    }
    // After clear() a new cursor starts at the beginning of the empty document.
    document.clear();
    QTextCursor cursor(&document);
    insertRtf(cursor, text);
}

} // namespace nv
