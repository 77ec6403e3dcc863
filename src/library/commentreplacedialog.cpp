/*
 * Finds text in the stored comments of the current class or of all classes, and replaces it in the
 * hits the user keeps checked; it keeps one level of undo. CommentHitModel holds the hits, a check
 * flag per row (new rows start checked) and a running count of checked rows. HitTextDelegate
 * paints each hit's context with the match marked. The search walks the class list in timed steps,
 * each rescheduled on a zero timer and tagged with a run number, so that ForgetHits, triggered by
 * any change to the find text, width option or scope, abandons it. Replace and undo go through the
 * request's Store, call AfterChange, and then run the search again with a summary in front of the
 * status.
 */
#include "commentreplacedialog.h"

#include "connection.h"
#include "messagebox.h"
#include "messagetexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace tav {

namespace {

// How long one step of the search may hold the window before it paints and takes input.
constexpr int kStepMilliseconds = 30;

// A DbError contributes its own message; any other exception contributes what() decoded from the
// local 8-bit encoding.
QString ErrorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->message();
    return QString::fromLocal8Bit(e.what());
}

// Counts distinct (class, student) pairs. For example, three hits in one comment and one hit in
// another give 2.
int CommentCount(const QList<TCommentHit> &hits)
{
    QSet<QPair<qint32, qint32>> comments;
    for (const TCommentHit &hit : hits)
        comments.insert({hit.ClassId, hit.StudentId});
    return int(comments.size());
}

// The text around a hit, the hit itself in bold on a marker colour.
class HitTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The style draws background, selection and focus from a copy with the text blanked; the
        // text itself is drawn below in three runs.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        // Start and length index into the Context text. With "abcdef", start 2 and length 2, the
        // runs are "ab", "cd" in bold, and "ef".
        const int start = index.data(CommentHitModel::kHitStartRole).toInt();
        const int length = index.data(CommentHitModel::kHitLengthRole).toInt();
        // The text rectangle is inset 3 pixels on each side.
        const QRect area =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(3, 0, -3, 0);
        const bool selected = opt.state & QStyle::State_Selected;
        const QColor pen = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);

        painter->save();
        painter->setClipRect(area);
        QFont bold = opt.font;
        bold.setBold(true);
        const QString parts[3] = {text.left(start), text.mid(start, length),
                                  text.mid(start + length)};
        int x = area.left();
        // Drawing stops once x reaches the right edge; the clip rectangle trims a run that
        // overflows.
        for (int i = 0; i < 3 && x < area.right(); ++i) {
            const QFont &font = i == 1 ? bold : opt.font;
            const QFontMetrics metrics(font);
            const int width = metrics.horizontalAdvance(parts[i]);
            const QRect box(x, area.top(), width, area.height());
            if (i == 1) {
                // The marker extends one pixel past the hit on each side and sits 2 pixels in from
                // top and bottom. The hit text is black on it, whether or not the row is selected.
                painter->fillRect(box.adjusted(-1, 2, 1, -2), QColor(0xff, 0xe0, 0x66));
                painter->setPen(Qt::black);
            } else {
                painter->setPen(pen);
            }
            painter->setFont(font);
            painter->drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, parts[i]);
            x += width;
        }
        painter->restore();
    }
};

} // namespace

int CommentHitModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_hits.size());
}

int CommentHitModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CommentHitModel::data(const QModelIndex &index, int role) const
{
    // Rows past the hit list return an empty value.
    if (!index.isValid() || index.row() >= m_hits.size())
        return {};
    const TCommentHit &hit = m_hits.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == StudentColumn)
            return hit.StudentName;
        if (index.column() == TextColumn)
            return hit.Context;
        // Any column other than student or text shows the class name.
        return hit.ClassName;
    case Qt::CheckStateRole:
        // Only the student column carries a check box.
        if (index.column() == StudentColumn)
            return m_checked.at(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case kHitStartRole:
        return hit.ContextStart;
    case kHitLengthRole:
        return hit.ContextLength;
    default:
        return {};
    }
}

bool CommentHitModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != StudentColumn)
        return false;
    // Only Qt::Checked counts as checked; a partial state counts as unchecked.
    const bool checked = value.toInt() == Qt::Checked;
    // An unchanged state returns true with no signal and no change to the count.
    if (m_checked.at(index.row()) == checked)
        return true;
    m_checked[index.row()] = checked;
    // Keeps m_checkedCount equal to the number of true flags in m_checked.
    m_checkedCount += checked ? 1 : -1;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // The dialog listens to checksChanged to enable or disable Replace.
    emit checksChanged();
    return true;
}

Qt::ItemFlags CommentHitModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == StudentColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant CommentHitModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case StudentColumn:
        return QStringLiteral("学生");
    case TextColumn:
        return QStringLiteral("评语中");
    case ClassColumn:
        return QStringLiteral("班级");
    default:
        return {};
    }
}

void CommentHitModel::Append(const QList<TCommentHit> &hits)
{
    if (hits.isEmpty())
        return;
    // Appends at the end; with 5 rows and 3 new hits, rows 5 to 7 are inserted.
    beginInsertRows({}, int(m_hits.size()), int(m_hits.size() + hits.size() - 1));
    m_hits.append(hits);
    // m_checked grows in step with m_hits, with every new row checked, so row i of each belongs to
    // the same hit.
    m_checked.insert(m_checked.size(), hits.size(), true);
    m_checkedCount += int(hits.size());
    endInsertRows();
    emit checksChanged();
}

void CommentHitModel::Clear()
{
    beginResetModel();
    m_hits.clear();
    m_checked.clear();
    m_checkedCount = 0;
    endResetModel();
    emit checksChanged();
}

QList<TCommentHit> CommentHitModel::CheckedHits() const
{
    QList<TCommentHit> checked;
    // m_hits and m_checked share their indices, so a flag selects the hit at the same row.
    for (qsizetype i = 0; i < m_hits.size(); ++i) {
        if (m_checked.at(i))
            checked.append(m_hits.at(i));
    }
    return checked;
}

TCommentReplaceDialog::TCommentReplaceDialog(TReplaceRequest request, QWidget *parent)
    : QDialog(parent), m_request(std::move(request))
{
    setObjectName(QStringLiteral("frmCommentReplace"));
    setWindowTitle(QStringLiteral("在全班评语中查找替换"));

    auto *findLabel = new QLabel(QStringLiteral("查找(&F)："), this);
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    findLabel->setBuddy(edFind);
    auto *replaceLabel = new QLabel(QStringLiteral("替换为(&P)："), this);
    edReplace = new QLineEdit(this);
    edReplace->setObjectName(QStringLiteral("edReplace"));
    replaceLabel->setBuddy(edReplace);

    auto *scope = new QGroupBox(QStringLiteral("范围"), this);
    rbCurrentClass = new QRadioButton(QStringLiteral("当前班级"), scope);
    rbCurrentClass->setObjectName(QStringLiteral("rbCurrentClass"));
    // A search covers the current class unless All classes is chosen.
    rbCurrentClass->setChecked(true);
    rbAllClasses = new QRadioButton(QStringLiteral("所有班级"), scope);
    rbAllClasses->setObjectName(QStringLiteral("rbAllClasses"));
    auto *scopeLayout = new QHBoxLayout(scope);
    scopeLayout->addWidget(rbCurrentClass);
    scopeLayout->addWidget(rbAllClasses);
    scopeLayout->addStretch(1);
    cbWidthSensitive = new QCheckBox(QStringLiteral("区分全角半角"), this);
    cbWidthSensitive->setObjectName(QStringLiteral("cbWidthSensitive"));

    btnFindAll = new QPushButton(QStringLiteral("查找全部(&A)"), this);
    btnFindAll->setObjectName(QStringLiteral("btnFindAll"));
    btnFindAll->setDefault(true);
    btnReplace = new QPushButton(QStringLiteral("替换选中(&R)"), this);
    btnReplace->setObjectName(QStringLiteral("btnReplace"));
    btnUndo = new QPushButton(QStringLiteral("撤消上次替换(&U)"), this);
    btnUndo->setObjectName(QStringLiteral("btnUndo"));
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    m_model = new CommentHitModel(this);
    lvHits = new QTreeView(this);
    lvHits->setObjectName(QStringLiteral("lvHits"));
    lvHits->setRootIsDecorated(false);
    lvHits->setUniformRowHeights(true);
    lvHits->setAllColumnsShowFocus(true);
    lvHits->setModel(m_model);
    // Only the text column uses the delegate that marks the hit.
    lvHits->setItemDelegateForColumn(CommentHitModel::TextColumn, new HitTextDelegate(lvHits));
    lvHits->header()->setStretchLastSection(false);
    // The text column takes the spare width; the other two keep fixed widths.
    lvHits->header()->setSectionResizeMode(CommentHitModel::TextColumn, QHeaderView::Stretch);
    lvHits->setColumnWidth(CommentHitModel::StudentColumn, 110);
    lvHits->setColumnWidth(CommentHitModel::ClassColumn, 170);
    // The class column stays hidden until a search over all classes shows it.
    lvHits->setColumnHidden(CommentHitModel::ClassColumn, true);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);

    auto *fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(edFind, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(edReplace, 1, 1);
    auto *options = new QHBoxLayout;
    options->addWidget(scope);
    options->addWidget(cbWidthSensitive);
    options->addStretch(1);
    fields->addLayout(options, 2, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {btnFindAll, btnReplace, btnUndo, btnClose})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lvHits, 1);
    layout->addWidget(lblStatus);
    resize(680, 480);

    connect(btnFindAll, &QPushButton::clicked, this, &TCommentReplaceDialog::btnFindAllClick);
    connect(btnReplace, &QPushButton::clicked, this, &TCommentReplaceDialog::btnReplaceClick);
    connect(btnUndo, &QPushButton::clicked, this, &TCommentReplaceDialog::btnUndoClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The list holds what the fields asked for; asking something else empties it.
    connect(edFind, &QLineEdit::textChanged, this, &TCommentReplaceDialog::ForgetHits);
    connect(cbWidthSensitive, &QCheckBox::toggled, this, &TCommentReplaceDialog::ForgetHits);
    // The two scope buttons are exclusive, so watching one of them catches every scope change.
    connect(rbAllClasses, &QRadioButton::toggled, this, &TCommentReplaceDialog::ForgetHits);
    // Checking or unchecking rows enables or disables Replace.
    connect(m_model, &CommentHitModel::checksChanged, this, &TCommentReplaceDialog::UpdateButtons);
    UpdateButtons();
}

TCommentReplaceDialog::~TCommentReplaceDialog() = default;

void TCommentReplaceDialog::ForgetHits()
{
    ++m_run; // a search under way stops at its next step
    // Clearing the flag also re-enables Replace logic, since UpdateButtons checks it.
    m_searching = false;
    m_model->Clear();
    m_listedFind.clear();
    m_note.clear();
    lblStatus->clear();
    UpdateButtons();
}

void TCommentReplaceDialog::UpdateButtons()
{
    btnFindAll->setEnabled(!edFind->text().isEmpty());
    btnReplace->setEnabled(!m_searching && m_model->CheckedCount() > 0);
    // Undo stays enabled while the shared undo record holds comments, even across a new search.
    btnUndo->setEnabled(m_request.Undo && !m_request.Undo->Comments.isEmpty());
}

void TCommentReplaceDialog::btnFindAllClick()
{
    StartFind({});
}

// The find text is read before ForgetHits, and the note is set after it, because ForgetHits clears
// m_note.
void TCommentReplaceDialog::StartFind(const QString &note)
{
    const QString find = edFind->text();
    ForgetHits();
    m_note = note;
    // With an empty find field, the list stays empty and the status shows the note alone.
    if (find.isEmpty()) {
        lblStatus->setText(note);
        return;
    }
    // The find text and options are kept with the list. Any change to those fields clears the
    // list, so Replace always uses what the list was found with. The replacement text, by
    // contrast, is read when Replace is pressed.
    m_listedFind = find;
    m_listedOptions.WidthSensitive = cbWidthSensitive->isChecked();
    const bool all = rbAllClasses->isChecked();
    lvHits->setColumnHidden(CommentHitModel::ClassColumn, !all);
    try {
        if (all) {
            Query query(m_request.Store);
            // The class list is loaded once, up front; an error here stops before any searching
            // starts.
            m_classes = SearchClasses(query, m_request.ClassId);
        } else {
            m_classes = {TSearchClass{m_request.ClassId, QString()}};
        }
    } catch (const std::exception &e) {
        MessageBox::error(MessageTexts::SearchFailed + ErrorText(e));
        return;
    }
    m_nextClass = 0;
    m_searching = true;
    lblStatus->setText(m_note + QStringLiteral("正在查找……"));
    UpdateButtons();
    // The first step runs at once, under the current run number.
    FindStep(m_run);
}

void TCommentReplaceDialog::FindStep(quint64 run)
{
    // A step from an earlier run, or one arriving after the search was stopped, does nothing.
    if (run != m_run || !m_searching)
        return;
    QElapsedTimer clock;
    clock.start();
    try {
        Query query(m_request.Store);
        // Each step takes whole classes until 30 ms have passed. A class is never split across
        // steps, so one large class can hold the window longer.
        while (m_nextClass < m_classes.size() && clock.elapsed() < kStepMilliseconds) {
            m_model->Append(FindInClass(query, m_classes.at(m_nextClass), m_request.SortMode,
                                        m_listedFind, m_listedOptions));
            ++m_nextClass;
        }
    } catch (const std::exception &e) {
        m_searching = false;
        UpdateButtons();
        lblStatus->clear();
        MessageBox::error(MessageTexts::SearchFailed + ErrorText(e));
        return;
    }
    if (m_nextClass < m_classes.size()) {
        lblStatus->setText(m_note +
                           QStringLiteral("正在查找……已找到 %1 处").arg(m_model->rowCount()));
        // The zero timer lets painting and input run between steps. The captured run number drops
        // the step if the fields changed in the meantime.
        QTimer::singleShot(0, this, [this, run] { FindStep(run); });
        return;
    }
    m_searching = false;
    UpdateButtons();
    SayFound();
}

void TCommentReplaceDialog::SayFound()
{
    const int hits = m_model->rowCount();
    if (hits == 0) {
        lblStatus->setText(m_note + QStringLiteral("没有找到“%1”。").arg(m_listedFind));
        return;
    }
    QList<TCommentHit> all;
    all.reserve(hits);
    // All hits are gathered so that distinct comments can be counted for the summary.
    for (int row = 0; row < hits; ++row)
        all.append(m_model->Hit(row));
    lblStatus->setText(
        m_note + QStringLiteral("找到 %1 处，在 %2 份评语中。").arg(hits).arg(CommentCount(all)));
    // The first row becomes current only when no row is current yet.
    if (!lvHits->currentIndex().isValid())
        lvHits->setCurrentIndex(m_model->index(0, CommentHitModel::StudentColumn));
}

void TCommentReplaceDialog::btnReplaceClick()
{
    // Nothing can be replaced while the search is still filling the list, or when no list was
    // found.
    if (m_searching || m_listedFind.isEmpty())
        return;
    const QList<TCommentHit> checked = m_model->CheckedHits();
    if (checked.isEmpty())
        return;
    const QString replacement = edReplace->text();
    const QString question = QStringLiteral("将在 %1 份评语中把 %2 处“%3”替换为“%4”。是否继续？")
                                 .arg(CommentCount(checked))
                                 .arg(checked.size())
                                 .arg(m_listedFind, replacement);
    if (MessageBox::show(question, QStringLiteral("确认"), MessageBox::Icon::Question,
                         MessageBox::Buttons::YesNo,
                         MessageBox::Result::Yes) != MessageBox::Result::Yes)
        return;
    // BeforeChange can veto the change, for instance to save first; a false result aborts
    // silently.
    if (m_request.BeforeChange && !m_request.BeforeChange())
        return;

    TReplaceOutcome outcome;
    try {
        // Replacing uses the listed find text and options, which equal the fields, since any field
        // edit cleared the list.
        outcome =
            ReplaceHits(*m_request.Store, checked, m_listedFind, replacement, m_listedOptions);
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("替换失败！\n\r错误信息：\n\r") + ErrorText(e));
        return;
    }
    // The undo record is overwritten only when something changed, so a replace that touches
    // nothing keeps the previous undo.
    if (m_request.Undo && !outcome.Changed.isEmpty())
        m_request.Undo->Comments = outcome.Changed;
    if (m_request.AfterChange)
        m_request.AfterChange();

    QString said = QStringLiteral("已在 %1 份评语中替换 %2 处。")
                       .arg(outcome.Changed.size())
                       .arg(outcome.Replaced);
    // Skipped counts comments that changed after the search; those comments are left as they are.
    if (outcome.Skipped > 0)
        said += QStringLiteral("%1 份评语在查找后有改动，未替换。").arg(outcome.Skipped);
    // The list now shows what is left of the find text.
    StartFind(said);
}

void TCommentReplaceDialog::btnUndoClick()
{
    if (!m_request.Undo || m_request.Undo->Comments.isEmpty())
        return;
    const QString question = QStringLiteral("确实要撤消上次替换吗？%1 份评语将恢复为替换前的内容。")
                                 .arg(m_request.Undo->Comments.size());
    if (MessageBox::show(question, QStringLiteral("确认"), MessageBox::Icon::Question,
                         MessageBox::Buttons::YesNo,
                         MessageBox::Result::No) != MessageBox::Result::Yes)
        return;
    int kept = 0;
    try {
        kept = RestoreComments(*m_request.Store, m_request.Undo->Comments);
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("撤消替换失败！\n\r错误信息：\n\r") + ErrorText(e));
        return;
    }
    // Comments edited since the replace are kept; for example, 5 recorded comments with 2 kept
    // gives 3 restored.
    const int restored = int(m_request.Undo->Comments.size()) - kept;
    // Emptied after a successful restore, so only one level of undo exists.
    m_request.Undo->Comments.clear();
    if (m_request.AfterChange)
        m_request.AfterChange();
    QString said = QStringLiteral("已撤消上次替换，%1 份评语已恢复。").arg(restored);
    if (kept > 0)
        said += QStringLiteral("%1 份评语在替换后又有改动，保持现状。").arg(kept);
    // The search runs again, so the list reflects the restored texts.
    StartFind(said);
}

} // namespace tav
