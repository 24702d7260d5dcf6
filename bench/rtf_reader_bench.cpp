// Cost of showing a choice question's choices: four RTF choice contents of about 20 KB each read
// into one document behind their labels "A、" to "D、", as the question viewer composes them. Two
// kinds of content: Chinese text in GBK bytes with a format change every few characters (as older
// word processors write it), and a short text with a PNG picture. "AndLayout" also lays the
// document out at the width of the choice area, which the window does before painting.
#include "platform/rich_text/rtf_reader.h"
#include "rtf_options.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

QString pictureOption(int seed)
{
    QImage image(56, 56, QImage::Format_RGB32); // noise does not compress: about 9 KB of PNG
    quint32 x = 2463534242u + quint32(seed);
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            image.setPixel(px, py, x & 0xFFFFFF);
        }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QString hex = QString::fromLatin1(png.toHex());
    for (qsizetype i = 128; i < hex.size(); i += 129)
        hex.insert(i, u'\n');
    return QStringLiteral(
               "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
               "\\pard\\f0\\fs21 \\'cd\\'bc\\'c6\\'ac{\\pict\\pngblip\\picw56\\pich56\\picwgoal840"
               "\\pichgoal840 ")
        + hex + QStringLiteral("}\\par}");
}

void readChoices(benchmark::State& state, QString (*option)(int), bool layOut)
{
    QStringList options;
    qint64 bytes = 0;
    for (int i = 0; i < 4; ++i) {
        options.append(option(i * 1000));
        bytes += options.last().size();
    }
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        for (int i = 0; i < options.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(QTextBlockFormat());
            cursor.insertText(QString(QChar(u'A' + i)) + QStringLiteral("、"));
            nv::insertRtf(cursor, options[i]);
        }
        if (layOut) {
            doc.setTextWidth(600);
            benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
        }
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void FourTextChoices(benchmark::State& state) { readChoices(state, rtfTextOption, false); }
void FourTextChoicesAndLayout(benchmark::State& state) { readChoices(state, rtfTextOption, true); }
void FourPictureChoices(benchmark::State& state) { readChoices(state, pictureOption, false); }
void FourPictureChoicesAndLayout(benchmark::State& state)
{
    readChoices(state, pictureOption, true);
}

BENCHMARK(FourTextChoices)->Unit(benchmark::kMillisecond);
BENCHMARK(FourTextChoicesAndLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(FourPictureChoices)->Unit(benchmark::kMillisecond);
BENCHMARK(FourPictureChoicesAndLayout)->Unit(benchmark::kMillisecond);

} // namespace

// Text layout needs the font database, so a GUI application on the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
