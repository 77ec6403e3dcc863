/*
 * Reads and writes the three overview settings in the [Overview] section of the config file; Load
 * repairs values out of range instead of failing, and Save writes nothing when the file cannot be
 * written.
 */
#include "overviewsettings.h"

#include "profilefile.h"
#include "settings.h"

#include <algorithm>

namespace tav {

namespace {
const QString kSection = QStringLiteral("Overview");
}

TOverviewSettings TOverviewSettings::Load()
{
    const ProfileFile file(ConfigFilePath());
    TOverviewSettings s;
    const qint64 percent = file.readInteger(kSection, QStringLiteral("SimilarityPercent"), 50);
    // A stored percent outside 1 to 100, such as 0 or 150, falls back to 50.
    s.SimilarityPercent = (percent >= 1 && percent <= 100) ? int(percent) : 50;
    auto length = [&file](const QString &key) {
        // A negative length reads as 0 (no bound), one above 100000 as 100000.
        return int(std::clamp<qint64>(file.readInteger(kSection, key, 0), 0, 100000));
    };
    s.LengthMin = length(QStringLiteral("LengthMin"));
    s.LengthMax = length(QStringLiteral("LengthMax"));
    return s;
}

void TOverviewSettings::Save() const
{
    ProfileFile file(ConfigFilePath());
    if (!ConfigFileWritable(file))
        return;
    file.writeInteger(kSection, QStringLiteral("SimilarityPercent"), SimilarityPercent);
    file.writeInteger(kSection, QStringLiteral("LengthMin"), LengthMin);
    file.writeInteger(kSection, QStringLiteral("LengthMax"), LengthMax);
    file.save();
}

} // namespace tav
