#pragma once

#include "slipsheet.h"
#include "sliptemplate.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace tav {

// Puts a class's comments on paper for the school's report booklet: slips to cut out, or each
// student's page of the booklet printed in place. Templates are kept by name; the first page
// shows as it will print.
class TSlipPrintDialog : public QDialog
{
    Q_OBJECT
public:
    // students: the whole class in the current order; job: the class, teacher, date and
    // comment font (its page layout and minimum size are filled here); outputDir: where the
    // PDF is proposed.
    TSlipPrintDialog(const QList<ClassStudentComment> &students, const SlipJob &job,
                     const QString &outputDir, QWidget *parent = nullptr);
    ~TSlipPrintDialog() override;

    // The file the PDF is proposed as: "<class> 评语条.pdf" or "<class> 报告册.pdf".
    static QString ProposedFileName(const QString &dir, const QString &className,
                                    SlipTemplate::Kind kind);

    // The template as the controls show it.
    SlipTemplate currentTemplate() const;
    // The students the choice of "which students" gives, in the class's order.
    QList<ClassStudentComment> chosenStudents() const;

    QComboBox *cbTemplate = nullptr;
    QPushButton *btnSaveAs = nullptr;
    QPushButton *btnRename = nullptr;
    QPushButton *btnDelete = nullptr;

    QGroupBox *gbSlips = nullptr;
    QDoubleSpinBox *sbSlipWidth = nullptr;
    QDoubleSpinBox *sbSlipHeight = nullptr;
    QDoubleSpinBox *sbGap = nullptr;
    QCheckBox *cbCutLines = nullptr;
    QCheckBox *cbNameInCorner = nullptr;

    QGroupBox *gbBooklet = nullptr;
    QComboBox *cbPaper = nullptr;
    QDoubleSpinBox *sbPaperWidth = nullptr;
    QDoubleSpinBox *sbPaperHeight = nullptr;
    // The comment's box and the fields' boxes: x, y, width, height.
    std::array<QDoubleSpinBox *, 4> sbCommentBox{};
    std::array<QCheckBox *, SlipTemplate::FieldCount> cbField{};
    std::array<std::array<QDoubleSpinBox *, 4>, SlipTemplate::FieldCount> sbFieldBox{};
    QPushButton *btnTestPage = nullptr;

    QSpinBox *sbMinimumSize = nullptr;

    QRadioButton *rbAll = nullptr;
    QRadioButton *rbWithComments = nullptr;
    QRadioButton *rbChosen = nullptr;
    QListWidget *lwStudents = nullptr;

    QLabel *lbPreview = nullptr;
    QLabel *lbSummary = nullptr;

    QPushButton *btnPreview = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnPdf = nullptr;
    QPushButton *btnClose = nullptr;

    // The commands behind the buttons; each reports to the teacher itself.
    void exportPdf();
    void print();
    void preview();
    void printTestPage();
    void saveAsTemplate();
    void renameTemplate();
    void deleteTemplate();

    // The preview is redrawn a moment after the last change; tests ask for it at once.
    void refreshPreview();

    void done(int result) override;

private:
    void buildControls();
    void showTemplate(int index);
    void takeControls();
    void fillTemplateBox(int current);
    void scheduleRefresh();
    void updateEnabled();
    SlipJob job() const;
    // The sheet of the chosen students, fitted; null when the teacher stops (nobody chosen,
    // a comment that does not fit and the teacher does not go on).
    std::unique_ptr<SlipSheet> prepareSheet(const QString &caption);
    QPointF originOn(QPrinter &printer, const SlipSheet &sheet) const;

    QList<ClassStudentComment> m_students;
    SlipJob m_job;
    QString m_outputDir;
    QList<SlipTemplate> m_templates;
    int m_current = -1;
    bool m_showing = false;
    QTimer *m_refresh = nullptr;
};

} // namespace tav
