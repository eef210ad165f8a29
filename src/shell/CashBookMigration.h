#pragma once
// One-time copy of the old cash book (InOutCash.db) into the cash-book program's own database
// (dbFundlog.db), run before the cash book is started.
#include <QString>

namespace pel {

inline const QString kNewFundlogFile = QStringLiteral("dbFundlog.db");
inline const QString kOldFundlogFile = QStringLiteral("OLDdbFundlog.db");
inline const QString kOldCashBookFile = QStringLiteral("InOutCash.db");
// Marker table in dbFundlog.db: written in the same transaction as the copied rows, so a run that
// stopped after the copy but before the rename never copies twice.
inline const QString kMigrationMarkTable = QStringLiteral("PelmoraCashBookImport");

// dataFolder: an empty folder becomes the default data folder (the caller sees it).
// Returns true when the cash book may be started.
bool ConvFundlog(QString& dataFolder, const QString& oldFileName);

}  // namespace pel
