// The campaign check behind the report's "上传成绩": asks the campaign service (WSDL at
// "ws/LoadTime" of config.xml) whether the campaign of field 12 is open, offers Retry and Cancel
// while it cannot be reached, and lets a total of at least 60 go on to the upload window. Every
// step is written to sReturn.Log (kinds 3, 2, 8 and 1).
#pragma once
#include "online/service_run.h"
#include "online/service_settings.h"

namespace nv {

class ServiceDialogs;

enum class CampaignOutcome {
    Stopped,   // no campaign, not reachable, or the service said no (its box shown)
    NotPassed, // "Checked" but the total is below 60 (box shown)
    Open       // "Checked" and at least 60: the upload window follows
};

CampaignOutcome CheckCampaign(const ServiceRun& run, const ServiceSettings& settings,
                              ServiceDialogs& dialogs, const ConfigReader& config);

} // namespace nv
