// Fill-in answers: the standard answer's markers and escapes (MakeStandardAnswer), the blank split
// (GetString), the alternatives and the whole blank-by-blank rule. The input is
// "standard answer NUL student's answer".
#include "fuzz_input.h"
#include "grading/choice_fill_ping.h"
#include "platform/run_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto [standard, student] = nv::fuzz::twoTextsOf(data, size);
    nv::ChoiceFillPing rules;
    try {
        for (int16_t position :
             {int16_t(-1), int16_t(0), int16_t(1), int16_t(2), int16_t(7), int16_t(32767)})
            (void)rules.GetString(standard, position);
        (void)rules.MatchAlternative(standard, student);
        QString rule;
        (void)rules.TranFill2To3(standard, rule);
        QString s = standard, a = student;
        rules.MakeStandardAnswer(s, a);
        float score = 0;
        bool someWrong = false;
        QString s2 = standard, a2 = student;
        (void)rules.FillPING1(s2, a2, rule, 10.0f, score, someWrong);
        (void)rules.ReplaceStr(standard, student, QStringLiteral("^p"), 1);
        (void)rules.GetRightNum(standard, student);
        (void)rules.GetWrongNum(standard, student);
        float choice = 0;
        (void)rules.ChoicesPING(standard, student, 4, 1, 2.0f, choice);
    } catch (const nv::RunError&) {
    }
    return 0;
}
