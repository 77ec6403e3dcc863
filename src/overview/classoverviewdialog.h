#pragma once

#include "classoverview.h"
#include "overviewsettings.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTableWidget;
class QTextEdit;

namespace tav {

// The class at a glance: who still needs a comment, how long each is, and which comments read
// like copies of each other. Selecting a student shows the comment beside the one most like
// it, with what they share marked; Enter or a double-click goes to the student.
class TClassOverviewDialog : public QDialog
{
    Q_OBJECT
public:
    // goToStudent makes a student current in the main window; false when the teacher stayed
    // (cancelled the save prompt), and the overview stays open then.
    using GoToStudent = std::function<bool(qint32 studentId, const QString &name)>;

    // earlier: the students' comments of earlier terms, to mark a comment carried over.
    TClassOverviewDialog(QList<TStudentComment> students, const QString &teacher,
                         const QString &classLabel, GoToStudent goToStudent,
                         QWidget *parent = nullptr, TEarlierComments earlier = {});
    ~TClassOverviewDialog() override;

    enum Column
    {
        ColNumber,
        ColName,
        ColStatus,
        ColLength,
        ColClosest,
        ColShare,
        ColumnCount
    };

    QTableWidget *lvOverview = nullptr;
    QLabel *lblSummary = nullptr;
    QSpinBox *seThreshold = nullptr;
    QSpinBox *seLengthMin = nullptr;
    QSpinBox *seLengthMax = nullptr;
    QLabel *lblCompareLeft = nullptr;
    QLabel *lblCompareRight = nullptr;
    QTextEdit *RTFCompareLeft = nullptr;
    QTextEdit *RTFCompareRight = nullptr;
    QPushButton *btnGoTo = nullptr;
    QPushButton *btnClose = nullptr;

    const ClassOverview &Overview() const { return *m_overview; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Rebuild();
    void FillTable();
    void ShowComparison();
    void SettingsChanged();
    void GoToCurrent();
    // The row of the overview behind a table row, whatever the sort.
    int OverviewRow(int tableRow) const;

    // Widths fitted once, to the header and the whole class: sorting never moves them.
    void FitColumns();
    void FitToScreen();

    QList<TStudentComment> m_students;
    TEarlierComments m_earlier;
    QString m_teacher;
    GoToStudent m_goToStudent;
    TOverviewSettings m_settings;
    std::unique_ptr<ClassOverview> m_overview;
    QSplitter *m_splitter = nullptr;
    int m_sortColumn = -1; // -1: the class's own order
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace tav
