// One value of an INI file read without Qt.
#include "platform/core/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nv::core;

namespace {

TEST(CoreIniFile, ReadsOneValue)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("nvscore.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Lines end in CR LF and in LF. Keys before any group line count as group General. Values are
    // trimmed of blanks and of the ideographic space U+3000. One pair of quotes around a whole
    // value is removed, but a list of quoted items keeps its quotes.
    f.write("Edition = first \r\n"
            "[Drives]\r\n"
            "C=/srv/ks\r\n"
            "d = /mnt/d/\n"
            "[ Settings ]\n"
            "CodePage=\"GBK\"\n"
            "WordClass=\"a\",\"b\"\n"
            "ManualPassword=  KS,44 71 \n"
            "Quoted=\"\"\n"
            "Empty=\n"
            "Folder=考生\u3000\n"
            "C=other group\n");
    f.close();
    // readIniValue takes a std::string path, so the path is converted with QFile::encodeName into
    // the local file-name encoding.
    const std::string file = QFile::encodeName(path).toStdString();

    const struct {
        const char* name;
        const char* group;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"before any group line", "General", "Edition", "first"},
        {"group and key ignore case", "DRIVES", "c", "/srv/ks"},
        {"blanks around the equals sign", "Drives", "D", "/mnt/d/"},
        {"group name trimmed, one pair of quotes removed", "settings", "CodePage", "GBK"},
        {"quotes of a list kept", "Settings", "WordClass", "\"a\",\"b\""},
        {"comma and inner blanks kept", "Settings", "ManualPassword", "KS,44 71"},
        {"empty quotes", "Settings", "Quoted", ""},
        {"empty value", "Settings", "Empty", ""},
        {"ideographic space trimmed", "Settings", "Folder", "考生"},
        {"same key in another group", "Settings", "C", "other group"},
        {"key of another group", "Drives", "CodePage", std::nullopt},
        {"missing key", "Drives", "E", std::nullopt},
        {"missing group", "Other", "C", std::nullopt},
    };
    // A key in another group, a missing key, or a missing group all give nullopt; every case is
    // named in its own failure message.
    for (const auto& c : cases)
        EXPECT_EQ(readIniValue(file, c.group, c.key), c.expected) << c.name;
}

// A file that does not exist gives nullopt rather than an error.
TEST(CoreIniFile, MissingFileHasNoValue)
{
    QTemporaryDir folder;
    EXPECT_EQ(
        readIniValue(QFile::encodeName(folder.filePath("none.ini")).toStdString(), "Drives", "C"),
        std::nullopt);
}

} // namespace
