// The run parameters file and the service configuration file as an operator edits them.
#include "run/x_paras.h"
#include "run_folders.h"
#include "support/run_inputs_change.h"

namespace nv {
namespace {

class XParasFile : public test::RunFolders {
protected:
    void SetUp() override
    {
        RunFolders::SetUp();
        // KsPath points at studentDir, so anything InitXParasObject logs lands in
        // studentDir/NVScore.log, where the tests look.
        changeInputs(run, [&](RunInputs& in) { in.KsPath = studentDir; });
    }
    // Written with "/", yet XmlFile later reports the path as programDir + "\RunGradix.xml".
    void writeParas(const char* xml) { writeFile(programDir + "/RunGradix.xml", xml); }
};

// A fresh object reads 0 for Grade and SubjectCode. When a file is read, absent elements instead
// leave -1 and 4 (see the table).
TEST_F(XParasFile, MissingFileLeavesAFreshEmptyObject)
{
    InitXParasObject(run);
    EXPECT_FALSE(run.XParasExists());
    const ClsXParas& p = run.XParas();
    EXPECT_EQ(p.Grade(), 0);
    EXPECT_EQ(p.SubjectCode(), 0);
    EXPECT_FALSE(p.IsOperation());
    EXPECT_FALSE(p.IsNet());
    EXPECT_EQ(readGbk(studentDir + "/NVScore.log"), QStringLiteral("<missing>"));
}

struct ParasCase {
    const char* name;
    const char* xml;
    int grade;
    int subjectCode;
    bool isOperation;
    bool isNet;
    bool isDemo;
    const char* gradeDesc;
    const char* svrName;
};

class ParasTable : public XParasFile, public testing::WithParamInterface<ParasCase> {};

TEST_P(ParasTable, ReadsMembers)
{
    const ParasCase& c = GetParam();
    writeParas(c.xml);
    InitXParasObject(run);
    const ClsXParas& p = run.XParas();
    EXPECT_EQ(p.Grade(), c.grade);
    EXPECT_EQ(p.SubjectCode(), c.subjectCode);
    EXPECT_EQ(p.IsOperation(), c.isOperation);
    EXPECT_EQ(p.IsNet(), c.isNet);
    EXPECT_EQ(p.IsDemo(), c.isDemo);
    EXPECT_EQ(p.GradeDesc(), QString::fromUtf8(c.gradeDesc));
    EXPECT_EQ(p.SvrName(), QString::fromUtf8(c.svrName));
    EXPECT_EQ(p.XmlFile(), programDir + "\\RunGradix.xml");
    EXPECT_EQ(readGbk(studentDir + "/NVScore.log"), QStringLiteral("<missing>"));
}

// Absent or non-numeric Grade and SubjectCode leave -1 and 4. IsOperation accepts "1" or "true" in
// any case. IsNet and Demo are true for "1"; "2" for IsNet and "true" for Demo read false.
// Elements are found under any root element, and a GBK declaration is honoured.
INSTANTIATE_TEST_SUITE_P(
    RunGradix, ParasTable,
    testing::Values(
        ParasCase{"grade_only", "<Paras><Grade>2</Grade></Paras>", 2, 4, false, false, false, "",
                  ""},
        ParasCase{
            "all_members",
            "<?xml version=\"1.0\" "
            "encoding=\"UTF-8\"?><Paras><IsNet>1</IsNet><GradeDesc>二级</GradeDesc>"
            "<Demo>1</Demo><SvrName>srv</SvrName><Grade>3</Grade><SubjectCode>26</SubjectCode>"
            "<IsOperation>1</IsOperation></Paras>",
            3, 26, true, true, true, "二级", "srv"},
        ParasCase{"operation_true_any_case", "<Paras><IsOperation>tRuE</IsOperation></Paras>", -1,
                  4, true, false, false, "", ""},
        ParasCase{"operation_yes_is_false", "<Paras><IsOperation>yes</IsOperation></Paras>", -1, 4,
                  false, false, false, "", ""},
        ParasCase{"is_net_two_is_false", "<Paras><IsNet>2</IsNet><Demo>true</Demo></Paras>", -1, 4,
                  false, false, false, "", ""},
        ParasCase{"non_numeric_grade_keeps_defaults",
                  "<Paras><Grade>three</Grade><SubjectCode>x</SubjectCode></Paras>", -1, 4, false,
                  false, false, "", ""},
        ParasCase{"any_root_element", "<Root><Paras><Grade>1</Grade></Paras></Root>", 1, 4, false,
                  false, false, "", ""},
        ParasCase{"gbk_declaration",
                  "<?xml version=\"1.0\" "
                  "encoding=\"GBK\"?><Paras><GradeDesc>\xb6\xfe\xbc\xb6</GradeDesc></Paras>",
                  -1, 4, false, false, false, "二级", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// An unparsable file leaves -1 and 4, but IsOperation reads true, unlike a well-formed file that
// lacks the element. One line starting "4," is logged.
TEST_F(XParasFile, BrokenFileIsLoggedAndKeepsDefaults)
{
    writeParas("<Paras><Grade>2</Grade>");
    InitXParasObject(run);
    EXPECT_EQ(run.XParas().Grade(), -1);
    EXPECT_EQ(run.XParas().SubjectCode(), 4);
    EXPECT_TRUE(run.XParas().IsOperation());
    EXPECT_EQ(readGbk(studentDir + "/NVScore.log"),
              QStringLiteral("4,\"[InitXParasObject]附加参数文件[") + programDir
                  + QStringLiteral("\\RunGradix.xml]不是标准的Xml格式文件！\"\r\n"));
}

// A missing file makes GetParasValue return false with the path named in errMsg; Grade still reads
// -1.
TEST_F(XParasFile, GetParasValueNamesAMissingFile)
{
    ClsXParas p;
    p.setXmlFile(programDir + "\\none.xml");
    QString errMsg;
    EXPECT_FALSE(p.GetParasValue(errMsg, run.logs));
    EXPECT_EQ(errMsg,
              QStringLiteral("附加参数文件[") + programDir + QStringLiteral("\\none.xml]不存在！"));
    EXPECT_EQ(p.Grade(), -1);
}

struct ConfigCase {
    const char* name;
    const char* xml; // nullptr: no file
    const char* path;
    const char* expected;
};

class ConfigTable : public XParasFile, public testing::WithParamInterface<ConfigCase> {};

// Every call, even for a missing or broken file, appends the same two timestamped records to
// programDir/sReturn.Log.
TEST_P(ConfigTable, ReadsValue)
{
    const ConfigCase& c = GetParam();
    if (c.xml)
        writeFile(programDir + "/config.xml", c.xml);
    EXPECT_EQ(GetConfigValue(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected));
    const QString record = readGbk(programDir + "/sReturn.Log");
    EXPECT_EQ(record,
              QStringLiteral("[2026/3/7 9:05:03]\r\n4 DOMDocument\r\n[2026/3/7 9:05:03]\r\n4 "
                             "DOMDocument finish\r\n"));
}

// "crlf" in any case becomes CRLF. Of duplicate elements, the first wins. A missing element, a
// broken file or no file gives the empty text.
INSTANTIATE_TEST_SUITE_P(
    ConfigXml, ConfigTable,
    testing::Values(
        ConfigCase{"service_address",
                   "<ws><Services>http://h/s.asmx</Services><LoadTime>5</LoadTime></ws>",
                   "ws/Services", "http://h/s.asmx"},
        ConfigCase{"crlf_any_case_is_line_break",
                   "<ws><LoadTime>first crlf second CRLF</LoadTime></ws>", "ws/LoadTime",
                   "first \r\n second \r\n"},
        ConfigCase{"first_of_two", "<ws><Services>a</Services><Services>b</Services></ws>",
                   "ws/Services", "a"},
        ConfigCase{"missing_element", "<ws/>", "ws/Services", ""},
        ConfigCase{"broken_file", "<ws><Services>a</ws>", "ws/Services", ""},
        ConfigCase{"missing_file", nullptr, "ws/Services", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv
