/*
 * A dialog listing each student of a class with the comment's status, its length, the classmate
 * with the most similar comment and the share they have in common. The list is built from a
 * ClassOverview that is recomputed whenever a setting changes. Selecting a row shows the student's
 * comment beside that classmate's, with shared passages highlighted. Enter, a double-click or the
 * go-to button hands the student to the goToStudent callback, and the dialog closes when the
 * callback accepts. Each row's number item carries its overview row index, so sorting never breaks
 * the link between table rows and overview data.
 */
#include "classoverviewdialog.h"

#include <QBrush>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>

namespace tav {

namespace {

// Kept on the number column's item; Qt::UserRole already holds SortItem's sort key, so the
// overview row index needs a role of its own.
const int kRowRole = Qt::UserRole + 1;
// Whole-row background for a comment too close to a classmate's; the shared-passage highlight and
// the text colour for unwritten, earlier-like or off-target values follow.
const QColor kSimilarBack(255, 224, 204);
const QColor kSharedBack(255, 236, 140);
const QColor kOffTarget(190, 40, 30);

// Numbers sort as numbers, whatever the text shows.
class SortItem : public QTableWidgetItem
{
public:
    // The key decides the order, not the text; a blank share cell sorts by its key of -1, below
    // every percentage.
    SortItem(const QString &text, double key) : QTableWidgetItem(text)
    {
        setData(Qt::UserRole, key);
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        // Both items must carry a key; a plain item compared here reads as 0.
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

QTextEdit *MakeViewer(const QString &name)
{
    auto *viewer = new QTextEdit;
    viewer->setObjectName(name);
    viewer->setReadOnly(true);
    // Plain text only, so the highlight from ShowMarked is the only formatting shown.
    viewer->setAcceptRichText(false);
    return viewer;
}

QSpinBox *MakeSpin(const QString &name, int low, int high, const QString &special)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(low, high);
    // At the minimum, 0 here, the special text is shown instead of the number.
    if (!special.isEmpty())
        spin->setSpecialValueText(special);
    return spin;
}

// Each passage is a (start, length) pair of character positions in text; (3, 5) highlights
// characters 3 to 7.
void ShowMarked(QTextEdit *viewer, const QString &text, const QList<QPair<int, int>> &passages)
{
    viewer->setPlainText(text);
    QTextCharFormat marked;
    marked.setBackground(kSharedBack);
    QTextCursor cursor(viewer->document());
    for (const auto &[start, length] : passages) {
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(marked);
    }
    // Returns the cursor to the start so each newly shown comment opens scrolled to the top.
    viewer->moveCursor(QTextCursor::Start);
}

} // namespace

TClassOverviewDialog::TClassOverviewDialog(QList<TStudentComment> students, const QString &teacher,
                                           const QString &classLabel, GoToStudent goToStudent,
                                           QWidget *parent, TEarlierComments earlier)
    : QDialog(parent), m_students(std::move(students)), m_earlier(std::move(earlier)),
      m_teacher(teacher), m_goToStudent(std::move(goToStudent)),
      m_settings(TOverviewSettings::Load())
{
    setObjectName(QStringLiteral("TClassOverviewDialog"));
    setWindowTitle(QStringLiteral("班级概览 - ") + classLabel);
    resize(900, 640);

    lvOverview = new QTableWidget(0, ColumnCount);
    lvOverview->setObjectName(QStringLiteral("lvOverview"));
    lvOverview->setHorizontalHeaderLabels(
        {QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("状态"),
         QStringLiteral("字数"), QStringLiteral("最相似的评语"), QStringLiteral("相同(%)")});
    lvOverview->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvOverview->setSelectionMode(QAbstractItemView::SingleSelection);
    lvOverview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvOverview->verticalHeader()->hide();
    // Rows as high as a line of text needs, so a class of forty fits on a laptop's screen.
    lvOverview->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed height of one text line plus 6 pixels of padding.
    lvOverview->verticalHeader()->setDefaultSectionSize(lvOverview->fontMetrics().height() + 6);
    lvOverview->setWordWrap(false);
    lvOverview->horizontalHeader()->setStretchLastSection(true);
    // The class's own order first; a click on a header sorts by that column, a second one
    // turns the order round. The indicator's room is kept from the start (no section shows
    // it yet), so the first sort does not widen the headers.
    lvOverview->horizontalHeader()->setSectionsClickable(true);
    lvOverview->horizontalHeader()->setSortIndicatorShown(true);
    lvOverview->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(lvOverview->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A first click on a column sorts it ascending, a second descending, a third ascending
        // again; a click on another column always starts ascending.
        m_sortOrder = (column == m_sortColumn && m_sortOrder == Qt::AscendingOrder)
                          ? Qt::DescendingOrder
                          : Qt::AscendingOrder;
        m_sortColumn = column;
        lvOverview->horizontalHeader()->setSortIndicator(column, m_sortOrder);
        // Sorting moves items between rows; the overview index kept on each number item keeps the
        // link.
        lvOverview->sortItems(column, m_sortOrder);
    });

    lblSummary = new QLabel;
    lblSummary->setObjectName(QStringLiteral("lblSummary"));

    // The threshold is a percentage from 1 to 100; lengths run from 0 (no limit) to 5000
    // characters.
    seThreshold = MakeSpin(QStringLiteral("seThreshold"), 1, 100, {});
    seThreshold->setSuffix(QStringLiteral(" %"));
    seLengthMin = MakeSpin(QStringLiteral("seLengthMin"), 0, 5000, QStringLiteral("不限"));
    seLengthMax = MakeSpin(QStringLiteral("seLengthMax"), 0, 5000, QStringLiteral("不限"));
    // Set before the valueChanged connections below, so loading them neither saves the settings
    // nor rebuilds the table.
    seThreshold->setValue(m_settings.SimilarityPercent);
    seLengthMin->setValue(m_settings.LengthMin);
    seLengthMax->setValue(m_settings.LengthMax);
    auto *thresholdLabel = new QLabel(QStringLiteral("相似标准(&T)："));
    thresholdLabel->setBuddy(seThreshold);
    auto *targetLabel = new QLabel(QStringLiteral("目标字数(&L)："));
    // The shortcut leads to the lower bound.
    targetLabel->setBuddy(seLengthMin);
    auto *settingsRow = new QHBoxLayout;
    settingsRow->addWidget(thresholdLabel);
    settingsRow->addWidget(seThreshold);
    settingsRow->addSpacing(24);
    settingsRow->addWidget(targetLabel);
    settingsRow->addWidget(seLengthMin);
    settingsRow->addWidget(new QLabel(QStringLiteral("至")));
    settingsRow->addWidget(seLengthMax);
    settingsRow->addStretch();

    lblCompareLeft = new QLabel;
    lblCompareLeft->setObjectName(QStringLiteral("lblCompareLeft"));
    lblCompareRight = new QLabel;
    lblCompareRight->setObjectName(QStringLiteral("lblCompareRight"));
    RTFCompareLeft = MakeViewer(QStringLiteral("RTFCompareLeft"));
    RTFCompareRight = MakeViewer(QStringLiteral("RTFCompareRight"));
    auto *compare = new QWidget;
    auto *compareGrid = new QGridLayout(compare);
    compareGrid->setContentsMargins(0, 0, 0, 0);
    compareGrid->addWidget(lblCompareLeft, 0, 0);
    compareGrid->addWidget(lblCompareRight, 0, 1);
    compareGrid->addWidget(RTFCompareLeft, 1, 0);
    compareGrid->addWidget(RTFCompareRight, 1, 1);

    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->addWidget(lvOverview);
    m_splitter->addWidget(compare);
    // The table takes spare height; the comparison keeps its size, and neither pane can be
    // collapsed away.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setChildrenCollapsible(false);

    btnGoTo = new QPushButton(QStringLiteral("转到该学生(&G)"));
    btnGoTo->setObjectName(QStringLiteral("btnGoTo"));
    btnClose = new QPushButton(QStringLiteral("关闭(&X)"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Enter belongs to the list (go to the student), never to a default button.
    for (QPushButton *button : {btnGoTo, btnClose}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblSummary, 1);
    buttons->addWidget(btnGoTo);
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(settingsRow);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(buttons);

    // Each selection change refreshes the side-by-side comparison.
    connect(lvOverview, &QTableWidget::itemSelectionChanged, this,
            &TClassOverviewDialog::ShowComparison);
    // A double-click or Enter on a row goes to the student; nothing else reads those.
    connect(lvOverview, &QTableWidget::doubleClicked, this, &TClassOverviewDialog::GoToCurrent);
    lvOverview->installEventFilter(this);
    connect(btnGoTo, &QPushButton::clicked, this, &TClassOverviewDialog::GoToCurrent);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    for (QSpinBox *spin : {seThreshold, seLengthMin, seLengthMax})
        connect(spin, &QSpinBox::valueChanged, this, &TClassOverviewDialog::SettingsChanged);

    // Rebuild must fill the table first, because FitColumns measures its contents and FitToScreen
    // counts its rows. Selecting row 0 then shows the first comparison through
    // itemSelectionChanged.
    Rebuild();
    FitColumns();
    FitToScreen();
    if (lvOverview->rowCount() > 0)
        lvOverview->selectRow(0);
    lvOverview->setFocus();
}

void TClassOverviewDialog::FitColumns()
{
    // Sized to contents first, then switched to interactive, so the teacher can drag columns from
    // a fitted start.
    lvOverview->resizeColumnsToContents();
    // The status may grow to the longest word it can take.
    const QFontMetrics metrics = lvOverview->fontMetrics();
    // The longest status text plus 16 pixels, so no later status is cut off.
    const int status = metrics.horizontalAdvance(QStringLiteral("与以前的评语相同")) + 16;
    lvOverview->setColumnWidth(ColStatus, qMax(lvOverview->columnWidth(ColStatus), status));
    lvOverview->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The spare width goes to the names of the closest comments, not to the percentages.
    lvOverview->horizontalHeader()->setStretchLastSection(false);
    lvOverview->horizontalHeader()->setSectionResizeMode(ColClosest, QHeaderView::Stretch);
}

void TClassOverviewDialog::FitToScreen()
{
    // Tall enough for every row where the screen allows, with the comparison below at a
    // height that shows a comment of a few lines.
    const int compareHeight = RTFCompareLeft->fontMetrics().lineSpacing() * 7 + 40;
    RTFCompareLeft->setMinimumHeight(compareHeight / 2);
    RTFCompareRight->setMinimumHeight(compareHeight / 2);
    const int rowHeight = lvOverview->verticalHeader()->defaultSectionSize();
    // Room for at least ten rows; 40 rows of 24 pixels need 960 plus the header.
    const int tableHeight = lvOverview->horizontalHeader()->sizeHint().height() +
                            rowHeight * qMax(10, lvOverview->rowCount()) + 4;
    const int chrome = 140; // settings row, buttons, margins and the window's frame
    int height = tableHeight + compareHeight + chrome;
    if (const QScreen *screen = this->screen())
        height = qMin(height, screen->availableGeometry().height() - 40);
    resize(900, qMax(480, height));
    // The table pane gets what the comparison and chrome leave, never less than 120 pixels.
    m_splitter->setSizes({qMax(120, height - chrome - compareHeight), compareHeight});
}

TClassOverviewDialog::~TClassOverviewDialog() = default;

void TClassOverviewDialog::Rebuild()
{
    // Replaces the whole overview; the threshold goes in as a fraction, so 60 % becomes 0.6.
    m_overview = std::make_unique<ClassOverview>(m_students, m_teacher,
                                                 m_settings.SimilarityPercent / 100.0, m_earlier);
    FillTable();
    lblSummary->setText(m_overview->Summary());
}

void TClassOverviewDialog::FillTable()
{
    // Taken before the rows are replaced, then selected again by overview index once the rows are
    // filled and sorted.
    const int selected = OverviewRow(lvOverview->currentRow());
    // No selection signals while rows are replaced, so ShowComparison never runs on a half-filled
    // table; callers refresh the comparison themselves.
    const QSignalBlocker quiet(lvOverview);
    const auto &rows = m_overview->Rows();
    lvOverview->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ClassOverview::Row &row = rows.at(r);
        // The number item carries both the sort key and the overview row index.
        auto *number = new SortItem(QString::number(row.StudentId), row.StudentId);
        number->setData(kRowRole, r);
        auto *name = new QTableWidgetItem(row.Name);
        // The first matching case wins: unwritten, then the same as an earlier comment, then like
        // an earlier one, otherwise written.
        auto *status = new QTableWidgetItem(!row.Written ? QStringLiteral("未写")
                                            : row.SameAsEarlier ? QStringLiteral("与以前的评语相同")
                                            : row.LikeEarlier ? QStringLiteral("与以前的评语相似")
                                                              : QStringLiteral("已写"));
        if (!row.Written || row.LikeEarlier)
            status->setForeground(kOffTarget);
        auto *length = new SortItem(QString::number(row.Length), row.Length);
        // Only written comments are checked against the target length.
        if (row.Written && m_settings.OutsideTarget(row.Length)) {
            length->setForeground(kOffTarget);
            length->setToolTip(QStringLiteral("不在目标字数之内"));
        }
        // A negative Closest means no closest comment; its cells stay blank, and the share sorts
        // as -1.
        const bool hasClosest = row.Closest >= 0;
        auto *closest = new QTableWidgetItem(hasClosest ? rows.at(row.Closest).Name : QString());
        // For example, a share of 0.436 shows as 44.
        const int percent = int(std::lround(row.Share * 100));
        auto *share = new SortItem(hasClosest ? QString::number(percent) : QString(),
                                   hasClosest ? row.Share : -1);
        QTableWidgetItem *items[] = {number, name, status, length, closest, share};
        for (int c = 0; c < ColumnCount; ++c) {
            if (row.Similar) {
                items[c]->setBackground(kSimilarBack);
                items[c]->setToolTip(
                    QStringLiteral("与%1的评语相似").arg(rows.at(row.Closest).Name));
            }
            if (c == ColNumber || c == ColLength || c == ColShare)
                items[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Set after the similarity tooltip, so on the status cell this tooltip replaces it.
            if (c == ColStatus && row.LikeEarlier) {
                items[c]->setToolTip(
                    QStringLiteral("与该生以前学期的评语相同 %1%，请确认不是去年的评语")
                        .arg(std::lround(row.EarlierShare * 100)));
            }
            lvOverview->setItem(r, c, items[c]);
        }
    }
    // Rows are filled in overview order; the teacher's last sort is applied again afterwards.
    if (m_sortColumn >= 0)
        lvOverview->sortItems(m_sortColumn, m_sortOrder);
    for (int t = 0; t < lvOverview->rowCount(); ++t) {
        if (OverviewRow(t) == selected) {
            lvOverview->selectRow(t);
            break;
        }
    }
}

int TClassOverviewDialog::OverviewRow(int tableRow) const
{
    // -1 when the row holds no item, as for currentRow() of -1 when nothing is current.
    const QTableWidgetItem *item = lvOverview->item(tableRow, ColNumber);
    return item ? item->data(kRowRole).toInt() : -1;
}

void TClassOverviewDialog::ShowComparison()
{
    const int row = OverviewRow(lvOverview->currentRow());
    // With no row selected, both viewers and both labels are emptied.
    if (row < 0) {
        RTFCompareLeft->clear();
        RTFCompareRight->clear();
        lblCompareLeft->clear();
        lblCompareRight->clear();
        return;
    }
    const ClassOverview::Row &mine = m_overview->Rows().at(row);
    const int other = mine.Closest;
    lblCompareLeft->setText(mine.Name + (mine.Written ? QString() : QStringLiteral("（未写）")));
    // The left side highlights the passages this comment shares with its closest classmate, or
    // nothing when there is none.
    ShowMarked(RTFCompareLeft, m_overview->Student(row).Text,
               other >= 0 ? m_overview->SharedPassages(row, other) : QList<QPair<int, int>>{});
    if (other < 0) {
        lblCompareRight->setText(QStringLiteral("没有相似的评语"));
        RTFCompareRight->clear();
        return;
    }
    lblCompareRight->setText(QStringLiteral("%1（相同 %2%）")
                                 .arg(m_overview->Rows().at(other).Name)
                                 .arg(std::lround(mine.Share * 100)));
    // The arguments run in the order opposite to the left view's call, for the classmate's text.
    ShowMarked(RTFCompareRight, m_overview->Student(other).Text,
               m_overview->SharedPassages(other, row));
}

void TClassOverviewDialog::SettingsChanged()
{
    // All three values are read together, so a change in one box saves the others as they stand.
    m_settings.SimilarityPercent = seThreshold->value();
    m_settings.LengthMin = seLengthMin->value();
    m_settings.LengthMax = seLengthMax->value();
    m_settings.Save();
    Rebuild();
    // Needed because FillTable refills the table with signals blocked, so no selection change
    // reaches ShowComparison.
    ShowComparison();
}

bool TClassOverviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvOverview && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only Return and Enter are taken here; every other key goes on to the table.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GoToCurrent();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TClassOverviewDialog::GoToCurrent()
{
    const int row = OverviewRow(lvOverview->currentRow());
    if (row < 0)
        return;
    const ClassOverview::Row &student = m_overview->Rows().at(row);
    // The dialog closes only when the callback exists and returns true; otherwise it stays open.
    if (m_goToStudent && m_goToStudent(student.StudentId, student.Name))
        accept();
}

} // namespace tav
