// Turns an exam tree kept as text into a working exam system root: every file is copied, and every
// "<name>.sql" becomes the database "<name>.mdb" (the tables of the known databases from the
// built-in schema, then the script's statements). A grading database whose tbl_encrypt lists
// "s_score" or "m_answer" gets those fields enciphered, as the exam system stores them.
#pragma once
#include "platform/database.h"
#include <QString>
#include <functional>

namespace nv {

// Builds destRoot from sampleRoot; say() receives one line per file made. Throws RunError naming
// the file and what is wrong.
void buildSample(const QString& sampleRoot, const QString& destRoot,
                 const std::function<void(const QString&)>& say);

struct EncipheredCounts {
    int scores = 0;
    int answers = 0;
};

// Enciphers the plain scores (mode 1) and answer texts (mode 0) of a grading database as its
// tbl_encrypt asks. Null and empty values stay as they are.
EncipheredCounts encipherPaper(Database& analysis);

} // namespace nv
