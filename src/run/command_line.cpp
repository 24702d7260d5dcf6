#include "run/command_line.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/text_helpers.h"

namespace nv {

namespace {

constexpr int MinimumFields = 5;

// Field 8: "0" (or any number whose value is 0) for no list, else numbers separated by "|".
QList<int16_t> questionListOf(const QString& field)
{
    QList<int16_t> list;
    if (IsNumeric(field) && Val(field) == 0)
        return list;
    const QStringList pieces = SplitFields(field, QStringLiteral("|"));
    for (int i = 1; i < pieces.size(); ++i)
        list << RoundToInt16(Val(pieces[i]));
    return list;
}

// Fields 6 to 17: a present field is converted strictly, an absent one takes its default. The
// first field that does not convert is returned as the error.
std::optional<CommandLineError> readSwitches(RunSwitches& s, const QStringList& fields)
{
    const int count = int(fields.size()) - 1;
    int current = 0;
    auto has = [&](int i) { return i <= count; };
    auto flag = [&](int i, bool def) {
        current = i;
        return has(i) ? CBool(fields[i]) : def;
    };
    auto code = [&](int i) {
        current = i;
        return has(i) ? CInt(fields[i]) : int16_t(0);
    };
    try {
        s.LockSystemKeys = flag(6, false);
        s.ShowGradeLabels = flag(7, true);
        current = 8;
        s.QuestionList = has(8) ? questionListOf(fields[8]) : QList<int16_t>{};
        s.AllowCreateAnswer = flag(9, true);
        s.ExamKind = code(10);
        s.UploadKind = code(11);
        s.CampaignID = has(12) ? fields[12] : QString();
        s.DemoVariant = flag(13, false);
        s.NoNetDemo = flag(14, false);
        s.AllowRegrade = flag(15, true);
        s.SubjectiveMode = flag(16, false);
        s.SubjectiveOnly = flag(17, true);
        return std::nullopt;
    } catch (const RunError& e) {
        return CommandLineError{current, e.number(), e.description()};
    }
}

} // namespace

CommandLine parseCommandLine(const QString& text)
{
    CommandLine out;
    out.text = text;
    QStringList fields;
    try {
        fields = SplitFields(text, QStringLiteral(","));
    } catch (const RunError& e) {
        out.error = CommandLineError{0, e.number(), e.description()};
        return out;
    }
    out.fieldCount = int(fields.size()) - 1;
    if (out.fieldCount < MinimumFields) {
        out.manualStart = true;
        return out;
    }
    if (fields[1] == u"1")
        out.ShowReport = true;
    else if (fields[1] == u"0")
        out.ShowReport = false;
    out.KsPath = fields[2];
    out.PfPath = fields[3];
    out.StudentID = fields[4];
    // Without a student folder the logs and the student's files would resolve to the root of
    // the file system.
    if (out.KsPath.isEmpty()) {
        out.error = CommandLineError{2, err::InvalidProcedureCall,
                                     QStringLiteral("命令行第2个字段(考生文件夹)为空")};
        return out;
    }
    if (fields[5] == u"1")
        out.mode = CommandLine::Mode::HandUp;
    else if (fields[5] == u"0")
        out.mode = CommandLine::Mode::Stay;
    else if (fields[5].toLower() == u"create")
        out.mode = CommandLine::Mode::Create;
    out.error = readSwitches(out.switches, fields);
    return out;
}

} // namespace nv
