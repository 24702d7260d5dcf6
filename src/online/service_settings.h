// What the score service reads from nvscore.ini: whether the report shows "上传成绩", the
// time-outs of its SOAP calls and the two-letter constant of the run-time scrambling key.
#pragma once
#include "online/soap_client.h"
#include <QDateTime>
#include <QString>

namespace nv {

struct ServiceSettings {
    bool showUpload = false;  // Service/ShowUpload
    SoapTimeouts timeouts;    // Service/ConnectTimeoutMs, Service/TransferTimeoutMs
    QString scrambleConstant; // Service/ScrambleKey
};

ServiceSettings ReadServiceSettings();

// The upload's time stamp: year, month, day, hour, minute and second in plain decimal without
// leading zeros, one after the other (2009-03-07 08:05:00 gives "200937850").
QString UploadTimeStamp(const QDateTime& when);

} // namespace nv
