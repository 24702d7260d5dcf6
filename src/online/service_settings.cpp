/*
 * Reads the score service's settings and forms the upload time stamp.
 */
#include "online/service_settings.h"

#include "platform/number_setting.h"

namespace nv {

ServiceSettings ReadServiceSettings()
{
    ServiceSettings s;
    const QString show = programSetting(QString::fromLatin1(setting::ShowUpload)).trimmed();
    // Only "true" in any case or "1", after trimming, turns the upload on; anything else, an empty
    // value included, leaves it off.
    s.showUpload =
        show.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || show == QLatin1String("1");
    // The SoapTimeouts defaults are passed as fallbacks for absent settings.
    s.timeouts.connectMs = intSetting(setting::ServiceConnectMs, s.timeouts.connectMs);
    s.timeouts.transferMs = intSetting(setting::ServiceTransferMs, s.timeouts.transferMs);
    s.scrambleConstant = programSetting(QString::fromLatin1(setting::ServiceKey));
    return s;
}

QString UploadTimeStamp(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    QString out;
    // Each part is written without padding, so 2010-12-31 23:59:59 gives "20101231235959".
    for (int part : {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()})
        out += QString::number(part);
    return out;
}

} // namespace nv
