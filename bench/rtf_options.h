// The choice options the reading benchmarks use: about 20 KB of RTF each, GBK Chinese text with
// bold and colour changing every 8 characters, as the question bank's longest options are.
#pragma once
#include <QString>

inline constexpr qsizetype kOptionSize = 20 * 1024;

inline QString rtfTextOption(int seed)
{
    QString rtf =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                       "{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                       "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                       "\\viewkind4\\uc1\\pard\\lang2052\\f1\\fs21 ");
    for (int i = 0; rtf.size() < kOptionSize; ++i) {
        const int n = seed + i;
        rtf += n % 3 == 0 ? QStringLiteral("\\b ") : QStringLiteral("\\b0 ");
        rtf += QStringLiteral("\\cf%1 ").arg(n % 3);
        for (int k = 0; k < 8; ++k) // GB2312 level-1 characters, rows 0xB0 to 0xD7
            rtf += QStringLiteral("\\'%1\\'%2")
                       .arg(0xB0 + (n * 7 + k) % 40, 2, 16)
                       .arg(0xA1 + (n + k * 11) % 94, 2, 16);
        rtf += QStringLiteral("\\f0 abc 123\\f1 ");
        if (i % 12 == 11)
            rtf += QStringLiteral("\\par\r\n");
    }
    return rtf + QStringLiteral("\\par}");
}
