#pragma once

#include <QColor>

namespace tav {

// Colours are stored as platform colour values: 0x00BBGGRR.
inline QColor WinColor(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline quint32 ColorToWin(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

} // namespace tav
