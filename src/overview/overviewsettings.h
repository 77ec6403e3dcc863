#pragma once

namespace tav {

// The overview's settings in config.dat, section [Overview]: from which share two comments
// count as similar, and the length a teacher aims at (0 for no bound).
struct TOverviewSettings
{
    int SimilarityPercent = 50;
    int LengthMin = 0;
    int LengthMax = 0;

    static TOverviewSettings Load();
    void Save() const;

    bool HasTarget() const { return LengthMin > 0 || LengthMax > 0; }
    bool OutsideTarget(int length) const
    {
        return (LengthMin > 0 && length < LengthMin) || (LengthMax > 0 && length > LengthMax);
    }
};

} // namespace tav
