/*
 * Grades choice and fill-in answers and converts the blank-flag format. For choice questions, both
 * answers are stored numbers whose bits are letters; deCompose turns them into letter strings, and
 * right and wrong letters are counted and scored by PingRule. For fill questions,
 * MakeStandardAnswer normalizes both texts in place, then each blank ('@'-separated) is matched
 * against its '#'-separated alternatives. C_IsSubjective, as built by TranFill2To3, holds one
 * letter per blank: T marks a subjective blank and F an automatic one. A RunError raised during
 * grading makes a method return false.
 */
#include "grading/choice_fill_ping.h"
#include "platform/run_error.h"
#include "run/convert.h"
#include "run/text_helpers.h"

namespace nv {

namespace {

// Compared against upper-cased text, so the marker matches in any letter case.
const QString kSubjectiveBlank = QStringLiteral("/*SUBJECTIVE$");

QString removeBlanks(QString s)
{
    s.remove(u' ');
    return s;
}

// A mask read the way the paper stores it: the leading number of the text, 0 when none.
int16_t maskOf(const QString& answer) { return RoundToInt16(Val(answer)); }

} // namespace

bool ChoiceFillPing::ChoicesPING(const QString& StandardAnswer, const QString& StudentsAnswer,
                                 int16_t ChoiseViceNum, int16_t PingRule, float SubjectScore,
                                 float& GetScore)
{
    Q_UNUSED(ChoiseViceNum); // the option count is handed on by the callers but changes nothing
    try {
        // Both answers are compared as letter sets, not as text.
        const QString S = deCompose(maskOf(StandardAnswer));
        const QString P = deCompose(maskOf(StudentsAnswer));
        const int16_t right = GetRightNum(S, P);
        const int16_t wrong = GetWrongNum(S, P);
        const int k = int(S.size());
        switch (PingRule) {
        // For example, standard "CBA", student "BA" and a mark of 2 give 2 × 2 / 3 × 100 = 133.33,
        // truncated to 133, so the score is 1.33.
        case 2: {
            // Proportional credit, computed in single precision as stored, truncated to two
            // decimals and capped at the full mark.
            if (wrong > 0 || right == 0) {
                GetScore = 0;
                break;
            }
            float v = float(right) * SubjectScore;
            v = v / float(k);
            v = v * 100.0f;
            float g = float(Int(v)) / 100.0f;
            GetScore = g > SubjectScore ? SubjectScore : g;
            break;
        }
        // For example, with 4 letters in the standard, 2 right and none wrong earns half the mark,
        // while 1 right earns 0.
        case 3:
            // Half the mark for an incomplete answer that has at least half the letters.
            if (double(k) / 2.0 > double(right))
                GetScore = 0;
            else if (wrong > 0)
                GetScore = 0;
            else if (right < k)
                GetScore = SubjectScore / 2.0f;
            else
                GetScore = SubjectScore;
            break;
        // This compares the raw texts rather than the masks.
        default:
            // Rule 1, and any value papers are not meant to carry: all or nothing.
            GetScore = StudentsAnswer == StandardAnswer ? SubjectScore : 0.0f;
            break;
        }
        return true;
    } catch (const RunError&) {
        return false;
    }
}

// Bits 14 down to 0 map to letters 'O' down to 'A', highest first: a mask of 5 gives "CA". Zero or
// a negative mask gives an empty string.
QString ChoiceFillPing::deCompose(int16_t intAnswer)
{
    QString letters;
    if (intAnswer <= 0)
        return letters;
    for (int j = 14; j >= 0; --j)
        if (intAnswer & (1 << j))
            letters += QChar(65 + j);
    return letters;
}

// deCompose never repeats a letter, so each letter is counted once.
int16_t ChoiceFillPing::GetRightNum(const QString& StandardAnswer, const QString& PaperAnswer)
{
    int16_t n = 0;
    for (QChar c : PaperAnswer)
        if (StandardAnswer.contains(c))
            ++n;
    return n;
}

int16_t ChoiceFillPing::GetWrongNum(const QString& StandardAnswer, const QString& PaperAnswer)
{
    int16_t n = 0;
    for (QChar c : PaperAnswer)
        if (!StandardAnswer.contains(c))
            ++n;
    return n;
}

bool ChoiceFillPing::FillPING1(QString& StandardAnswer, QString& StudentsAnswer,
                               const QString& C_IsSubjective, float SubjectScore, float& GetScore,
                               bool& FlagSubHavWrong)
{
    try {
        // An empty answer scores 0 and counts as wrong.
        if (TrimBlanks(StudentsAnswer).isEmpty()) {
            GetScore = 0;
            FlagSubHavWrong = true;
            return true;
        }
        // An exact match before normalization earns the full mark without reading the flags.
        if (StudentsAnswer == StandardAnswer) {
            GetScore = SubjectScore;
            FlagSubHavWrong = false;
            return true;
        }
        // Both strings are passed by reference, so the caller also sees the normalized texts.
        MakeStandardAnswer(StandardAnswer, StudentsAnswer);

        int total = 0;
        for (QChar c : C_IsSubjective)
            if (c == u'F' || c == u'T')
                ++total;
        // Only the T and F letters count as blanks; the '|' separators are skipped.
        if (total == 0)
            throw RunError(err::DivisionByZero); // no blank to grade: the caller keeps its score

        int right = 0;
        bool someWrong = false;
        int16_t k = 0;
        for (QChar c : C_IsSubjective) {
            if (c != u'F' && c != u'T')
                continue;
            ++k;
            if (c == u'T')
                continue; // subjective blanks count toward the mark but are graded by hand
            // Blank k of each answer is compared; the piece before the first '#' of the standard
            // is never compared.
            if (MatchAlternative(GetString(StandardAnswer, k), GetString(StudentsAnswer, k)))
                ++right;
            else
                someWrong = true;
        }
        // Whole-number division gives a double; the score is then held in single precision.
        GetScore = float(double(right) / double(total) * double(SubjectScore));
        FlagSubHavWrong = someWrong;
        return true;
    } catch (const RunError&) {
        return false;
    }
}

bool ChoiceFillPing::TranFill2To3(const QString& StandardAnswer2, QString& C_IsSubjective)
{
    QString text = StandardAnswer2;
    text.replace(QStringLiteral("\\@"), QStringLiteral("＠"));
    const QString upper = text.toUpper();
    QString rule = upper.startsWith(kSubjectiveBlank) ? QStringLiteral("T") : QStringLiteral("F");
    for (qsizetype i = text.indexOf(u'@'); i >= 0; i = text.indexOf(u'@', i + 1))
        rule += upper.mid(i + 1).startsWith(kSubjectiveBlank) ? QStringLiteral("|T")
                                                              : QStringLiteral("|F");
    C_IsSubjective = rule;
    return true;
}

void ChoiceFillPing::MakeStandardAnswer(QString& strStandardAnswer, QString& strStuAnswer)
{
    // Escaped separators become full-width characters so they no longer split anything.
    for (QString* s : {&strStandardAnswer, &strStuAnswer}) {
        // Escaped characters become full-width forms, so that '@' and '#' no longer split the
        // text.
        s->replace(QStringLiteral("\\@"), QStringLiteral("＠"));
        s->replace(QStringLiteral("\\#"), QStringLiteral("＃"));
        s->replace(QStringLiteral("\\\\"), QStringLiteral("＼"));
        // The full-width space becomes an ASCII one, so removeBlanks also removes it.
        s->replace(QStringLiteral("　"), QStringLiteral(" "));
    }
    // Any of these markers typed by the student is removed.
    for (const char* marker : {"[YN]", "[NN]", "[NY]", "[YY]"})
        strStuAnswer = ReplaceStr(strStuAnswer, QString::fromLatin1(marker), QString(), 1);

    // The marker's first letter Y keeps letter case, and its second letter Y removes spaces.
    // Without a marker, the text is upper-cased and all spaces are removed.
    const QString marker = strStandardAnswer.left(4).toUpper();
    if (marker == u"[YN]") {
        strStandardAnswer = strStandardAnswer.mid(4);
    } else if (marker == u"[NY]") {
        strStandardAnswer = removeBlanks(strStandardAnswer.toUpper()).mid(4);
        strStuAnswer = removeBlanks(strStuAnswer.toUpper());
    } else if (marker == u"[YY]") {
        strStandardAnswer = removeBlanks(strStandardAnswer).mid(4);
        strStuAnswer = removeBlanks(strStuAnswer);
    } else if (marker == u"[NN]") {
        strStandardAnswer = strStandardAnswer.toUpper().mid(4);
        strStuAnswer = strStuAnswer.toUpper();
    } else {
        strStandardAnswer = removeBlanks(strStandardAnswer.toUpper());
        strStuAnswer = removeBlanks(strStuAnswer.toUpper());
    }
}

// Without an '@', the whole answer serves for every blank. Positions past the last blank wrap
// around: with 3 blanks, position 4 gives blank 1.
QString ChoiceFillPing::GetString(const QString& Answer, int16_t PosNum)
{
    if (!Answer.contains(u'@'))
        return Answer;
    const QStringList blanks = Answer.split(u'@');
    if (PosNum < 1)
        return QString();
    return blanks.at((PosNum - 1) % blanks.size());
}

QString ChoiceFillPing::ReplaceStr(const QString& pStrTotalStr, const QString& pStrFindStr,
                                   const QString& pStrReplStr, int32_t pIntType)
{
    return ReplaceText(pStrTotalStr, pStrFindStr, pStrReplStr, int(pIntType));
}

bool ChoiceFillPing::MatchAlternative(const QString& alternatives, const QString& answer)
{
    // An empty student blank never matches, even when an empty alternative exists.
    if (answer.isEmpty())
        return false;
    for (const QString& alternative : SplitText(alternatives, QStringLiteral("#")).mid(1))
        if (alternative == answer)
            return true;
    return false;
}

} // namespace nv
