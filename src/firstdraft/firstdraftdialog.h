#pragma once

#include "commentcomposer.h"

#include <QDialog>
#include <QHash>
#include <array>

class QButtonGroup;
class QLabel;
class QPushButton;
class QTextEdit;

namespace tav {

// What a draft for one student is made from.
struct TFirstDraftRequest
{
    QList<TLibrarySentence> Library;
    QList<TCommentText> ClassComments; // the other students' comments
    QString StudentName;
    QString StudentKey; // tells students apart across presses
    QString Present;    // the comment as it stands in the editor
    quint32 Seed = 0;
};

// Kept while the program runs, nowhere else: the last choices, and what the last student was
// already offered, so that asking again gives another draft.
struct ComposeMemory
{
    ToneChoices Choices = {0, 0, kLeaveOut, 0, kLeaveOut, kLeaveOut, kLeaveOut, kLeaveOut, 0};
    QString StudentKey;
    QHash<QString, int> Offered;
};

// "起草评语": the teacher sets one tone per category with one click each and sees the draft;
// "换一份" offers another for the same choices. The choices are offered again next time.
class TFirstDraftDialog : public QDialog
{
    Q_OBJECT
public:
    TFirstDraftDialog(const TFirstDraftRequest &request, ComposeMemory &memory,
                      QWidget *parent = nullptr);

    // What goes into the editor: the name line (unless the comment already starts with it)
    // and the paragraph.
    QString FirstDraftText() const;
    ToneChoices Choices() const;
    void SetChoices(const ToneChoices &tones);

    // Per category, the buttons 表扬, 一般, 批评 and 不写 (ids 0, 1, 2 and 3).
    std::array<QButtonGroup *, kComposerCategories> ToneGroups{};
    QTextEdit *FirstDraftPreview = nullptr;
    QLabel *FirstDraftNote = nullptr;
    QPushButton *btnAnother = nullptr;
    QPushButton *btnInsert = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnAnotherClick();
    void btnInsertClick();

private:
    ComposeMemory &m_memory;
    void Recompose();
    void RememberOffered();

    CommentComposer m_composer;
    SentenceUsage m_usage;
    QString m_studentName;
    QString m_studentKey;
    QString m_present;
    bool m_nameLinePresent = false;
    TFirstDraft m_draft;
    bool m_filling = false;
};

} // namespace tav
