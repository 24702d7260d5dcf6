// Reads rich text stored as RTF (question texts, choice contents, error information) into a
// QTextDocument, so the windows can show it without a widget of their own. Text that does not
// start with "{\rtf" is shown as plain text. Malformed RTF is read as far as it goes.
//
// Supported subset (everything else is ignored; its text, if any, still shows):
// - character formats: font table and \f, \fs (half points), colour table with \cf, \cb and
//   \highlight, \b \i \ul (all underline kinds, \ulnone) \strike \super \sub \nosupersub \v
//   (hidden), \plain; each "0" form switches off.
// - paragraphs: \par, \pard, \ql \qc \qr \qj, \li \ri \fi \sb \sa (twips, 15 to a pixel),
//   \line, \tab, \page, \sect, \cell and \row (a tab and a paragraph end);
// - characters: "\'hh" bytes decoded in the document's code page (\ansicpg, \ansi, \mac, \pc,
//   \pca) unless the current font's \fcharset names another one (134 = GBK); "\uN" with its
//   \ucN fallback skipped (N negative counts from 65536); \~ \_ \- \{ \} \\, \emdash and friends;
// - pictures: \pict with \pngblip or \jpegblip, hex or \bin data, sized by \picwgoal/\pichgoal
//   (twips) and \picscalex/\picscaley; they become image resources of the document. Other
//   picture kinds (metafiles, device-independent bitmaps) are skipped, \nonshppict copies too;
// - destinations: "{\*\...}" groups, style sheets, document information, headers, footers,
//   footnotes, list tables, field instructions and object data are skipped; field results show.
//
// Worked example:
//   {\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}}
//   {\colortbl ;\red255\green0\blue0;}\f0\fs24 A\b\cf1 \'d6\'d0\b0\cf0\par \u25991?}
// gives two paragraphs, "A中" and "文": "A" in 宋体 12 pt, "中" bold and red in 宋体 12 pt,
// "文" (U+6587) without its fallback "?".
#pragma once
#include <QString>

class QTextCursor;
class QTextDocument;

namespace nv {

bool isRtf(const QString& text); // starts with "{\rtf"

// Inserts the RTF text at the cursor (which ends after it); several pieces can be composed into
// one document. Paragraph properties of the RTF apply to the paragraphs it writes.
void insertRtf(QTextCursor& cursor, const QString& rtf);

// Replaces the document's content: RTF when the text starts with "{\rtf", else plain text.
void setRichOrPlainText(QTextDocument& document, const QString& text);

} // namespace nv
