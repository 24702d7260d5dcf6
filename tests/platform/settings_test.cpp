/*
 * Checks how program settings are resolved. With no nvscore.ini in the program folder, the
 * built-in defaults apply. Values in the file override them, and group and key are matched without
 * regard to letter case. The file is read again after it is rewritten. A separate per-user store
 * turns registry-style backslash paths into slash-separated groups. Each test that reads program
 * settings first makes a TempProgramFolder, so lookups see only that folder.
 */
#include "platform/settings.h"
#include "temp_program_folder.h"

#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

using namespace nv;

namespace {

TEST(SettingsTest, BuiltInDefaultsWithoutAFile)
{
    // No ini is written, so every lookup falls through to the built-in table; a key the table
    // lacks, such as "No/SuchKey", also reads as an empty text.
    test::TempProgramFolder program;
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {setting::ManualPassword, "KS4471"},
        {setting::BankPassword, "mgfqz944380"},
        {setting::ClientPassword, "hhrxsk950567"},
        {setting::EncipherKey, "PelMarTuka"},
        {setting::DecipherKey, "PelMarTuko"},
        {setting::ServiceKey, "NV"},
        {setting::CodePage, "GBK"},
        {setting::Edition, ""},
        {setting::WordClass, "libreoffice-writer"},
        {setting::ExcelClass, "libreoffice-calc"},
        {setting::PowerPointClass, "libreoffice-impress"},
        {"Drives/C", "/"},
        {"No/SuchKey", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(programSetting(c.key), QString::fromUtf8(c.expected)) << c.key;
    // A drive letter with no Drives entry maps to the root folder, as C does in the table above.
    EXPECT_EQ(drivePath('z'), "/");
}

TEST(SettingsTest, FileOverridesAndIsReadAgainWhenChanged)
{
    // This text holds top-level keys outside any group next to grouped ones; the quoted WordClass
    // value must come back as the single text "a, b".
    test::TempProgramFolder program(
        "CodePage=GB18030\nEdition=广东版\n[Security]\nManualPassword=secret\n"
        "[Drives]\nD=/srv/exam\n[Office]\nWordClass=\"a, b\"\n");
    EXPECT_EQ(programSetting(setting::CodePage), "GB18030");
    EXPECT_EQ(programSetting(setting::Edition), QStringLiteral("广东版"));
    EXPECT_EQ(programSetting(setting::ManualPassword), "secret");
    // Group and key are matched without regard to letter case.
    EXPECT_EQ(programSetting("security/manualpassword"), "secret");
    // A key absent from the file still gets its built-in default.
    EXPECT_EQ(programSetting(setting::BankPassword), "mgfqz944380"); // not in the file
    // The drive letter is matched in either case: 'd' finds the D entry.
    EXPECT_EQ(drivePath('d'), "/srv/exam");
    EXPECT_EQ(drivePath('C'), "/");
    EXPECT_EQ(programSetting(setting::WordClass), "a, b");

    // The new text has no CodePage, so CodePage reverts to GBK below: the file is read again, not
    // kept from the first load.
    program.writeIni("[Security]\nManualPassword=changed, again\n");
    EXPECT_EQ(programSetting(setting::ManualPassword), "changed, again");
    EXPECT_EQ(programSetting(setting::CodePage), "GBK");
}

TEST(SettingsTest, PerUserStoreKeepsRegistryKeysAsGroups)
{
    // The third argument is what comes back while the key is unset.
    EXPECT_EQ(userSetting("norvo/winks", "card", "none"), "none");
    setUserSetting("norvo/winks", "card", "12345");
    // This path uses backslashes and is read back with slashes below, so both separators name the
    // same group.
    setUserSetting("Control Panel\\Desktop", "SCRNSAVE.EXE", "/usr/lib/saver.scr");
    EXPECT_EQ(userSetting("norvo/winks", "card"), "12345");
    EXPECT_EQ(userSetting("Control Panel/Desktop", "SCRNSAVE.EXE"), "/usr/lib/saver.scr");
    // The value must reach nvscore-user.ini in the config location, not only live in memory.
    const QString file =
        QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + "/nvscore-user.ini";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    EXPECT_TRUE(f.readAll().contains("12345"));
}

} // namespace
