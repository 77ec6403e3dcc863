#pragma once

#include <QDateTime>
#include <functional>

namespace tav {

// "Now" for the date phrase, backup names and example timestamps; tests fix it.
class Clock
{
public:
    static QDateTime now();
    static void setNow(std::function<QDateTime()> source);
    static void reset();
};

} // namespace tav
