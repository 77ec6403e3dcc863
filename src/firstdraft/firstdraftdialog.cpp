/*
 * Builds the draft dialog: one row of tone radio buttons per composer category, a read-only
 * preview, a note line, and the buttons for another draft, insert and cancel. Every tone click and
 * every press for another draft runs Recompose. Recompose asks CommentComposer for a draft from
 * the current choices, the classmates' sentence usage, the present comment and the sentences
 * already offered. ComposeMemory is shared by reference with the caller: the choices are written
 * back on each click. Its Offered counts are reset when the student key changes, and they grow by
 * one per sentence whenever a draft is passed over or inserted. The caller reads FirstDraftText
 * after accept.
 */
#include "firstdraftdialog.h"

#include "schema.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tav {

namespace {

// The id of the fourth button in each row. Choices maps it, and "no button checked", to the
// composer's kLeaveOut.
constexpr int kLeaveOutId = 3;

} // namespace

TFirstDraftDialog::TFirstDraftDialog(const TFirstDraftRequest &request, ComposeMemory &memory,
                                     QWidget *parent)
    : QDialog(parent), m_memory(memory), m_composer(request.Library, request.Seed),
      m_usage(request.ClassComments), m_studentName(request.StudentName),
      m_studentKey(request.StudentKey), m_present(request.Present)
{
    setObjectName(QStringLiteral("TFirstDraftDialog"));
    setWindowTitle(QStringLiteral("起草评语 - %1").arg(m_studentName));
    // For example, a first line of "  name同学：" still counts once trimmed, and then only the
    // paragraph is inserted.
    m_nameLinePresent = m_present.section(QLatin1Char('\n'), 0, 0).trimmed() ==
                        m_studentName + QStringLiteral("同学：");
    // A new student drops the Offered counts. The same student keeps them, so opening the dialog
    // again avoids repeating the drafts already offered.
    if (m_memory.StudentKey != m_studentKey) {
        m_memory.StudentKey = m_studentKey;
        m_memory.Offered.clear();
    }

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    const QStringList toneNames = {QStringLiteral("表扬"), QStringLiteral("一般"),
                                   QStringLiteral("批评"), QStringLiteral("不写")};
    for (int category = 0; category < kComposerCategories; ++category) {
        auto *label = new QLabel(CategoryNames[category], this);
        label->setObjectName(QStringLiteral("ToneLabel%1").arg(category));
        grid->addWidget(label, category, 0);
        auto *group = new QButtonGroup(this);
        group->setObjectName(QStringLiteral("ToneGroup%1").arg(category));
        for (int id = 0; id < toneNames.size(); ++id) {
            auto *button = new QRadioButton(toneNames.at(id), this);
            button->setObjectName(QStringLiteral("Tone%1_%2").arg(category).arg(id));
            // The group, not the shared parent, makes the four of a row exclusive.
            button->setAutoExclusive(false);
            // The leave-out button is always enabled, so the fallback in SetChoices always finds
            // an enabled button.
            button->setEnabled(id == kLeaveOutId || m_composer.HasSentences(category, id));
            group->addButton(button, id);
            grid->addWidget(button, category, id + 1);
        }
        ToneGroups[category] = group;
        // m_filling keeps the programmatic checks in SetChoices from recomposing once per row;
        // SetChoices recomposes once at its end.
        connect(group, &QButtonGroup::idClicked, this, [this] {
            if (m_filling)
                return;
            // Written to the memory at once, so a choice survives even when the dialog is
            // cancelled.
            m_memory.Choices = Choices();
            Recompose();
        });
    }
    // Column 0 holds the labels and columns 1 to 4 the buttons; stretching column 5 keeps the
    // buttons at their natural width.
    grid->setColumnStretch(5, 1);
    layout->addLayout(grid);

    FirstDraftPreview = new QTextEdit(this);
    FirstDraftPreview->setObjectName(QStringLiteral("FirstDraftPreview"));
    FirstDraftPreview->setReadOnly(true);
    FirstDraftPreview->setAcceptRichText(false);
    FirstDraftPreview->setMinimumSize(420, 150);
    layout->addWidget(FirstDraftPreview, 1);
    FirstDraftNote = new QLabel(this);
    FirstDraftNote->setObjectName(QStringLiteral("FirstDraftNote"));
    FirstDraftNote->setWordWrap(true);
    layout->addWidget(FirstDraftNote);

    auto *buttons = new QHBoxLayout;
    btnAnother = new QPushButton(QStringLiteral("换一份(&N)"), this);
    btnAnother->setObjectName(QStringLiteral("btnAnother"));
    btnInsert = new QPushButton(QStringLiteral("插入评语(&I)"), this);
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    btnInsert->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnAnother);
    buttons->addStretch(1);
    buttons->addWidget(btnInsert);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnAnother, &QPushButton::clicked, this, &TFirstDraftDialog::btnAnotherClick);
    connect(btnInsert, &QPushButton::clicked, this, &TFirstDraftDialog::btnInsertClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Restores the remembered choices; this also produces the first draft.
    SetChoices(m_memory.Choices);
}

ToneChoices TFirstDraftDialog::Choices() const
{
    ToneChoices tones;
    for (int category = 0; category < kComposerCategories; ++category) {
        // checkedId gives -1 when a row has nothing checked.
        const int id = ToneGroups[category]->checkedId();
        tones[category] = (id < 0 || id == kLeaveOutId) ? kLeaveOut : id;
    }
    return tones;
}

void TFirstDraftDialog::SetChoices(const ToneChoices &tones)
{
    m_filling = true;
    for (int category = 0; category < kComposerCategories; ++category) {
        // A tone the active library has no sentence for falls back to leaving the row out.
        QAbstractButton *button = ToneGroups[category]->button(tones[category]);
        // A stored tone with no button in the row, or whose button is disabled, falls back to
        // leave-out.
        if (!button || !button->isEnabled())
            button = ToneGroups[category]->button(kLeaveOutId);
        button->setChecked(true);
    }
    m_filling = false;
    Recompose();
}

void TFirstDraftDialog::Recompose()
{
    // Offered grows between presses, so the same choices can yield a different draft.
    m_draft = m_composer.Compose(m_studentName, Choices(), m_usage, m_present, m_memory.Offered);
    FirstDraftPreview->setPlainText(FirstDraftText());
    QStringList unfilled;
    for (int category : std::as_const(m_draft.Unfilled))
        unfilled.append(CategoryNames[category]);
    // The empty-draft message takes precedence over the list of unfilled categories.
    if (m_draft.isEmpty())
        FirstDraftNote->setText(QStringLiteral("请至少为一个类别选择语气。"));
    else if (!unfilled.isEmpty())
        FirstDraftNote->setText(
            QStringLiteral("以下类别没有合适的句子：%1").arg(unfilled.join(QStringLiteral("、"))));
    else
        FirstDraftNote->clear();
    // With nothing to insert, both Insert and Another are disabled.
    btnInsert->setEnabled(!m_draft.isEmpty());
    btnAnother->setEnabled(!m_draft.isEmpty());
}

QString TFirstDraftDialog::FirstDraftText() const
{
    if (m_draft.isEmpty())
        return {};
    // Text() is used when the comment lacks the name line; Paragraph is used when the line is
    // already there.
    return m_nameLinePresent ? m_draft.Paragraph : m_draft.Text();
}

void TFirstDraftDialog::RememberOffered()
{
    // Counts are kept per sentence text, so a sentence offered in two drafts reaches 2.
    for (const QString &sentence : std::as_const(m_draft.Sentences))
        ++m_memory.Offered[sentence];
}

void TFirstDraftDialog::btnAnotherClick()
{
    // The draft being passed over is counted before the next draft is composed.
    RememberOffered();
    Recompose();
}

void TFirstDraftDialog::btnInsertClick()
{
    if (m_draft.isEmpty())
        return;
    // An inserted draft is counted too, so asking again for the same student moves away from it.
    RememberOffered();
    accept();
}

} // namespace tav
