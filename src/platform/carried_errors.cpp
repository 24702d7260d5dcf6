/*
 * Records errors the run goes past under the category nvscore.carried: placeOf shortens a source
 * place to text, the noteCarriedOn overloads reduce RunError and std::exception to text, and
 * carryOn wraps a step so that such an error becomes a trace and a false result.
 */
#include "platform/carried_errors.h"
#include "platform/run_error.h"
#include "platform/settings.h"

namespace nv {

// QtWarningMsg as the default level keeps debug messages off until a filter rule enables them.
Q_LOGGING_CATEGORY(lcCarried, "nvscore.carried", QtWarningMsg)

namespace {

// The source file from the project's own folders on ("src/run/attempt.cpp"), not the build's
// absolute path.
QString placeOf(const SourcePlace& where)
{
    QString file = QString::fromUtf8(where.file_name());
    // Roots are tried in this order and the first one found wins, at its last occurrence:
    // "/home/u/nv/src/run/attempt.cpp" becomes "src/run/attempt.cpp"; a path containing none of
    // them stays whole.
    for (const char* root : {"/src/", "/app/", "/tools/", "/tests/"}) {
        const qsizetype at = file.lastIndexOf(QLatin1String(root));
        if (at >= 0) {
            file = file.mid(at + 1);
            break;
        }
    }
    return QStringLiteral("%1:%2 (%3)")
        .arg(file)
        .arg(where.line())
        .arg(QString::fromUtf8(where.function_name()));
}

} // namespace

void noteCarriedOn(const SourcePlace& where, const QString& what)
{
    qCDebug(lcCarried).noquote() << placeOf(where) << "carried on past:" << what;
}

void noteCarriedOn(const SourcePlace& where, const RunError& error)
{
    noteCarriedOn(
        where,
        QStringLiteral("run-time error %1: %2").arg(error.number()).arg(error.description()));
}

void noteCarriedOn(const SourcePlace& where, const std::exception& error)
{
    noteCarriedOn(where, QString::fromLocal8Bit(error.what()));
}

bool carryOn(const std::function<void()>& step, SourcePlace where)
{
    try {
        step();
        return true;
    } catch (const RunError& e) {
        noteCarriedOn(where, e);
    } catch (const std::exception& e) {
        noteCarriedOn(where, e);
    }
    return false;
}

void applyCarriedErrorSetting()
{
    const QString value = programSetting(QStringLiteral("Debug/CarriedErrors"));
    if (value.trimmed().compare(u"true", Qt::CaseInsensitive) != 0)
        return;
    QLoggingCategory::setFilterRules(QStringLiteral("nvscore.carried.debug=true"));
}

} // namespace nv
