#pragma once

#include "records.h"

namespace tav {

class Query;
struct Tuseroptions;

// The class and student that were current when the program last closed, kept in the settings
// so that the next start can open them again.
class TLastSelection
{
public:
    // Kept for the next start; nothing current keeps nothing.
    static void Remember(const TStudentInfo &selection, Tuseroptions &options);
    // The remembered class with its student, as they are stored now. False when reopening is
    // off or the class is gone; a student who is gone leaves the student at none (-1).
    static bool Find(const Tuseroptions &options, Query &query, TStudentInfo &selection);
    // The same for any class and student: as they are stored now (after a restore, say).
    static bool Read(Query &query, qint32 classId, qint32 studentId, TStudentInfo &selection);
};

} // namespace tav
