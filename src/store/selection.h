#pragma once

#include "records.h"

#include <QObject>

namespace tav {

// The current class and student. The main window moves it; the dialogs that add, rename or
// remove what it points at set it; whatever shows the selection follows `changed`.
class Selection : public QObject
{
    Q_OBJECT
public:
    explicit Selection(QObject *parent = nullptr);

    const TStudentInfo &current() const { return m_current; }

    // Makes info current. `changed` follows every call, also for the same class and student:
    // what is stored about them (the comment, the class's name) may be what changed.
    void set(const TStudentInfo &info);

signals:
    void changed(const tav::TStudentInfo &previous);

private:
    TStudentInfo m_current;
};

} // namespace tav
