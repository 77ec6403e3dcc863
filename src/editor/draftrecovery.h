#pragma once

#include "records.h"

#include <QObject>
#include <QPair>
#include <QSet>
#include <functional>

namespace tav {

class CommentPane;
class RecoveryWriter;
class Selection;
class Tdm;
struct TRecoveryCopy;

// Drafts of unsaved comments that an earlier run left behind (a crash, a power cut): offered
// once the window is up, the rest when the teacher reaches their students. Also what is said
// about the store at that moment.
class DraftRecovery : public QObject
{
    Q_OBJECT
public:
    // What the recovery asks of the rest of the window.
    struct Hooks
    {
        // Makes the student current with their stored comment; false when that failed.
        std::function<bool(const TStudentInfo &)> moveToStudent;
        std::function<void()> updateCommands;
        // A note in the status bar.
        std::function<void(const QString &)> note;
    };

    DraftRecovery(Tdm &data, CommentPane &pane, const Selection &selection, Hooks hooks,
                  QObject *parent);

    // A read-only store is reported, missing indexes made, leftovers of an interrupted class
    // upgrade removed; then the drafts of an earlier run are offered.
    void StoreChecksAfterStart();
    // The unsaved comment is given up: its draft goes too.
    void Drop();
    RecoveryWriter *Writer() const;

private:
    void OfferAfterStart();
    void ScheduleOffer();
    void OfferForCurrentStudent();
    void OpenStudent(const TRecoveryCopy &draft);
    void PutInEditor(const TRecoveryCopy &draft);

    Tdm &m_data;
    CommentPane &m_pane;
    const Selection &m_selection;
    const Hooks m_hooks;
    // Drafts of an earlier run, offered when the teacher reaches their students.
    QSet<QPair<qint32, qint32>> m_toOffer;
};

} // namespace tav
