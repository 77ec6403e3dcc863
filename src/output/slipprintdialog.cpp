/*
 * A dialog that lays out class comments either as slips filling A4 pages or onto pre-printed
 * booklet pages, driven by named templates. It keeps the list of templates and the index of the
 * one shown; the controls mirror that template, and takeControls writes them back before any
 * switch, save, print or close. Edits start a 200 ms single-shot timer whose refreshPreview
 * renders the first page of a SlipSheet built from the shown template, the minimum font size and
 * the chosen students. Printing, preview and PDF export each build a full sheet through
 * prepareSheet and paint it on the shared program printer, whose page setup PrinterPage swaps in
 * and restores.
 */
#include "slipprintdialog.h"

#include "commentexport.h"
#include "dialogservice.h"
#include "formfont.h"
#include "messagebox.h"
#include "messagetexts.h"
#include "opener.h"
#include "outputfolder.h"
#include "printerplatform.h"
#include "stringhelpers.h"
#include "writtenfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace tav {

namespace {

// Fixed size of the preview label in pixels; refreshPreview scales the paper to fit inside it.
constexpr int kPreviewWidth = 340;
constexpr int kPreviewHeight = 480;
// Text of the paper list's last entry, which carries no item data; updateEnabled recognizes it by
// that missing data.
const QString kCustomPaper = QStringLiteral("自定义");

// A millimetre box with one decimal and 0.5 steps from 0 to maximum; callers raise the minimum
// where a size must not be zero.
QDoubleSpinBox *MmBox(QWidget *parent, const QString &name, qreal maximum)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setRange(0, maximum);
    box->setSuffix(QStringLiteral(" mm"));
    box->setAccelerated(true);
    return box;
}

// Object-name parts of the field check boxes and spin boxes, in the order of SlipTemplate's
// fields.
const char *const kFieldNames[SlipTemplate::FieldCount] = {"Name", "Number", "Class", "Teacher",
                                                           "Date"};
// Order of each rectangle's four boxes, which RectOf and ShowRect both follow.
const char *const kBoxParts[4] = {"X", "Y", "Width", "Height"};

// Reads a rectangle back in x, y, width, height order, passing each value through RoundToTenth.
QRectF RectOf(const std::array<QDoubleSpinBox *, 4> &boxes)
{
    return QRectF(RoundToTenth(boxes[0]->value()), RoundToTenth(boxes[1]->value()),
                  RoundToTenth(boxes[2]->value()), RoundToTenth(boxes[3]->value()));
}

// QDoubleSpinBox clamps values outside its range, so a box can show less than the template holds.
void ShowRect(const std::array<QDoubleSpinBox *, 4> &boxes, const QRectF &rect)
{
    boxes[0]->setValue(rect.x());
    boxes[1]->setValue(rect.y());
    boxes[2]->setValue(rect.width());
    boxes[3]->setValue(rect.height());
}

} // namespace

QString TSlipPrintDialog::ProposedFileName(const QString &dir, const QString &className,
                                           SlipTemplate::Kind kind)
{
    // Slips get the slip ending; every other kind gets the booklet ending.
    return IncludeTrailingSeparator(dir) + CommentExport::FileNamePart(className) +
           (kind == SlipTemplate::Kind::Slips ? QStringLiteral(" 评语条.pdf")
                                              : QStringLiteral(" 报告册.pdf"));
}

TSlipPrintDialog::TSlipPrintDialog(const QList<ClassStudentComment> &students, const SlipJob &job,
                                   const QString &outputDir, QWidget *parent)
    : QDialog(parent), m_students(students), m_job(job), m_outputDir(outputDir)
{
    setObjectName(QStringLiteral("SlipPrintDialog"));
    setWindowTitle(QStringLiteral("评语条与报告册打印"));
    ApplyDefaultFormFont(this);
    // A single-shot timer that gathers a burst of control changes into one preview redraw; each
    // start in scheduleRefresh pushes the redraw back to 200 ms after the latest change.
    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(200);
    connect(m_refresh, &QTimer::timeout, this, &TSlipPrintDialog::refreshPreview);

    // The controls are built first, because showTemplate and refreshPreview below read and write
    // them.
    buildControls();
    m_templates = SlipTemplates::load();
    const QString last = SlipTemplates::lastUsed();
    // The last-used template is found by name; if none matches, the first is shown, and with
    // duplicate names the later one wins.
    int current = 0;
    for (int i = 0; i < m_templates.size(); ++i) {
        if (m_templates.at(i).name == last)
            current = i;
    }
    // The minimum font size is kept apart from the templates, so it is loaded here on its own and
    // saved again in done.
    sbMinimumSize->setValue(SlipTemplates::minimumPointSize());
    fillTemplateBox(current);
    showTemplate(current);
    // Called directly, because the value changes made by showTemplate are muted by m_showing and
    // schedule no refresh.
    refreshPreview();
}

TSlipPrintDialog::~TSlipPrintDialog() = default;

// Creates every control and wires it up: spin boxes, check boxes, radio buttons and the student
// list all go through scheduleRefresh, while a template or paper choice takes effect at once.
void TSlipPrintDialog::buildControls()
{
    // Templates.
    auto *templateLabel = new QLabel(QStringLiteral("模板(&M)："), this);
    cbTemplate = new QComboBox(this);
    cbTemplate->setObjectName(QStringLiteral("cbTemplate"));
    cbTemplate->setMinimumContentsLength(12);
    templateLabel->setBuddy(cbTemplate);
    btnSaveAs = new QPushButton(QStringLiteral("另存为模板(&S)..."), this);
    btnSaveAs->setObjectName(QStringLiteral("btnSaveAs"));
    btnRename = new QPushButton(QStringLiteral("重命名(&R)..."), this);
    btnRename->setObjectName(QStringLiteral("btnRename"));
    btnDelete = new QPushButton(QStringLiteral("删除(&E)"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    auto *templateRow = new QHBoxLayout;
    templateRow->addWidget(templateLabel);
    templateRow->addWidget(cbTemplate, 1);
    templateRow->addWidget(btnSaveAs);
    templateRow->addWidget(btnRename);
    templateRow->addWidget(btnDelete);

    // Slips.
    gbSlips = new QGroupBox(QStringLiteral("评语条（A4 纸，每页排满）"), this);
    gbSlips->setObjectName(QStringLiteral("gbSlips"));
    sbSlipWidth = MmBox(gbSlips, QStringLiteral("sbSlipWidth"), 190);
    sbSlipHeight = MmBox(gbSlips, QStringLiteral("sbSlipHeight"), 277);
    sbSlipWidth->setMinimum(20);
    sbSlipHeight->setMinimum(15);
    sbGap = MmBox(gbSlips, QStringLiteral("sbGap"), 50);
    cbCutLines = new QCheckBox(QStringLiteral("印出裁剪虚线(&C)"), gbSlips);
    cbCutLines->setObjectName(QStringLiteral("cbCutLines"));
    cbNameInCorner = new QCheckBox(QStringLiteral("角上印姓名和学号(&N)"), gbSlips);
    cbNameInCorner->setObjectName(QStringLiteral("cbNameInCorner"));
    auto *slipGrid = new QGridLayout(gbSlips);
    // Each label takes its buddy's parent, so the labels of group-box controls live in that group
    // box; the ampersand in the text gives the buddy its shortcut key.
    const auto labelled = [](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, buddy->parentWidget());
        label->setBuddy(buddy);
        return label;
    };
    slipGrid->addWidget(labelled(QStringLiteral("宽(&W)："), sbSlipWidth), 0, 0);
    slipGrid->addWidget(sbSlipWidth, 0, 1);
    slipGrid->addWidget(labelled(QStringLiteral("高(&H)："), sbSlipHeight), 0, 2);
    slipGrid->addWidget(sbSlipHeight, 0, 3);
    slipGrid->addWidget(labelled(QStringLiteral("间距(&G)："), sbGap), 1, 0);
    slipGrid->addWidget(sbGap, 1, 1);
    slipGrid->addWidget(cbCutLines, 2, 0, 1, 2);
    slipGrid->addWidget(cbNameInCorner, 2, 2, 1, 2);

    // Booklet pages.
    gbBooklet = new QGroupBox(QStringLiteral("报告册套打（从纸张左上角量起）"), this);
    gbBooklet->setObjectName(QStringLiteral("gbBooklet"));
    cbPaper = new QComboBox(gbBooklet);
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    // Each preset keeps its size as item data, and the entry reads as name plus width×height, e.g.
    // a 210×297 paper shows "(210×297)" after its name.
    for (const NamedPaper &paper : BookletPapers()) {
        cbPaper->addItem(QStringLiteral("%1 (%2×%3)")
                             .arg(paper.name)
                             .arg(paper.size.width())
                             .arg(paper.size.height()),
                         paper.size);
    }
    // The custom entry is always last and has no data; showTemplate and updateEnabled both depend
    // on that.
    cbPaper->addItem(kCustomPaper);
    sbPaperWidth = MmBox(gbBooklet, QStringLiteral("sbPaperWidth"), 1000);
    sbPaperHeight = MmBox(gbBooklet, QStringLiteral("sbPaperHeight"), 1000);
    sbPaperWidth->setMinimum(50);
    sbPaperHeight->setMinimum(50);
    auto *bookletGrid = new QGridLayout(gbBooklet);
    bookletGrid->setHorizontalSpacing(4);
    bookletGrid->addWidget(labelled(QStringLiteral("纸张(&A)："), cbPaper), 0, 0);
    bookletGrid->addWidget(cbPaper, 0, 1, 1, 2);
    bookletGrid->addWidget(sbPaperWidth, 0, 3);
    bookletGrid->addWidget(sbPaperHeight, 0, 4);
    const QStringList heads = {QStringLiteral("左边 x"), QStringLiteral("上边 y"),
                               QStringLiteral("宽"), QStringLiteral("高")};
    // Row 1 holds the heads over the four box columns 1 to 4; column 0 carries the labels and the
    // field check boxes.
    for (int c = 0; c < 4; ++c)
        bookletGrid->addWidget(new QLabel(heads.at(c), gbBooklet), 1, c + 1, Qt::AlignCenter);
    for (int c = 0; c < 4; ++c) {
        // Object names join the parts, e.g. sbCommentX, and for the fields sbFieldNameWidth.
        sbCommentBox[c] =
            MmBox(gbBooklet, QStringLiteral("sbComment") + QLatin1String(kBoxParts[c]), 1000);
        bookletGrid->addWidget(sbCommentBox[c], 2, c + 1);
    }
    bookletGrid->addWidget(labelled(QStringLiteral("评语框(&B)："), sbCommentBox[0]), 2, 0);
    const QStringList fieldCaptions = {QStringLiteral("姓名(&1)"), QStringLiteral("学号(&2)"),
                                       QStringLiteral("班级(&3)"), QStringLiteral("班主任(&4)"),
                                       QStringLiteral("日期(&5)")};
    for (int f = 0; f < SlipTemplate::FieldCount; ++f) {
        cbField[f] = new QCheckBox(fieldCaptions.at(f), gbBooklet);
        cbField[f]->setObjectName(QStringLiteral("cbField") + QLatin1String(kFieldNames[f]));
        // Field rows start at row 3, so the test-page button goes in the row right after the last
        // field.
        bookletGrid->addWidget(cbField[f], 3 + f, 0);
        for (int c = 0; c < 4; ++c) {
            sbFieldBox[f][c] = MmBox(gbBooklet,
                                     QStringLiteral("sbField") + QLatin1String(kFieldNames[f]) +
                                         QLatin1String(kBoxParts[c]),
                                     1000);
            bookletGrid->addWidget(sbFieldBox[f][c], 3 + f, c + 1);
        }
    }
    btnTestPage = new QPushButton(QStringLiteral("测试页(&T)..."), gbBooklet);
    btnTestPage->setObjectName(QStringLiteral("btnTestPage"));
    btnTestPage->setToolTip(QStringLiteral("在白纸上印出各个方框，与报告册叠在一起对光检查"));
    bookletGrid->addWidget(btnTestPage, 3 + SlipTemplate::FieldCount, 3, 1, 2);

    // Fitting.
    sbMinimumSize = new QSpinBox(this);
    sbMinimumSize->setObjectName(QStringLiteral("sbMinimumSize"));
    sbMinimumSize->setRange(5, 20);
    sbMinimumSize->setSuffix(QStringLiteral(" 磅"));
    auto *fitRow = new QHBoxLayout;
    fitRow->addWidget(labelled(QStringLiteral("放不下时缩小字号，最小到(&Z)："), sbMinimumSize));
    fitRow->addWidget(sbMinimumSize);
    fitRow->addStretch();

    // Which students.
    auto *who = new QGroupBox(QStringLiteral("打印哪些学生"), this);
    rbAll = new QRadioButton(QStringLiteral("全部学生(&L)"), who);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbWithComments = new QRadioButton(QStringLiteral("有评语的学生(&O)"), who);
    rbWithComments->setObjectName(QStringLiteral("rbWithComments"));
    rbChosen = new QRadioButton(QStringLiteral("下面勾选的学生(&K)"), who);
    rbChosen->setObjectName(QStringLiteral("rbChosen"));
    // Students with comments is the default choice; the list is enabled only for the third choice,
    // in updateEnabled.
    rbWithComments->setChecked(true);
    lwStudents = new QListWidget(who);
    lwStudents->setObjectName(QStringLiteral("lwStudents"));
    // List rows follow m_students one to one; chosenStudents depends on that when it reads item i
    // for student i.
    for (const ClassStudentComment &student : m_students) {
        auto *item = new QListWidgetItem(
            QStringLiteral("%1  %2%3")
                .arg(student.number, 3)
                .arg(student.name, student.hasComment() ? QString() : QStringLiteral("（无评语）")),
            lwStudents);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    auto *whoRow = new QHBoxLayout;
    whoRow->addWidget(rbAll);
    whoRow->addWidget(rbWithComments);
    whoRow->addWidget(rbChosen);
    auto *whoColumn = new QVBoxLayout(who);
    whoColumn->addLayout(whoRow);
    whoColumn->addWidget(lwStudents);

    // The first page.
    lbPreview = new QLabel(this);
    lbPreview->setObjectName(QStringLiteral("lbPreview"));
    lbPreview->setFixedSize(kPreviewWidth, kPreviewHeight);
    lbPreview->setAlignment(Qt::AlignCenter);
    lbPreview->setStyleSheet(QStringLiteral("QLabel { background: #8a8a8a; }"));
    lbSummary = new QLabel(this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    lbSummary->setWordWrap(true);
    auto *previewColumn = new QVBoxLayout;
    previewColumn->addWidget(new QLabel(QStringLiteral("第一页预览："), this));
    previewColumn->addWidget(lbPreview);
    previewColumn->addWidget(lbSummary);
    previewColumn->addStretch();

    btnPreview = new QPushButton(QStringLiteral("预览(&V)..."), this);
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    btnPrint = new QPushButton(QStringLiteral("打印(&P)..."), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPdf = new QPushButton(QStringLiteral("导出为PDF(&D)..."), this);
    btnPdf->setObjectName(QStringLiteral("btnPdf"));
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b :
         {btnSaveAs, btnRename, btnDelete, btnTestPage, btnPreview, btnPrint, btnPdf, btnClose})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnPdf);
    buttons->addWidget(btnClose);

    auto *settings = new QVBoxLayout;
    settings->addLayout(templateRow);
    settings->addWidget(gbSlips);
    settings->addWidget(gbBooklet);
    settings->addLayout(fitRow);
    settings->addWidget(who, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(settings, 1);
    columns->addLayout(previewColumn);
    auto *all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addLayout(buttons);

    // Before switching, the shown values are written back into the template being left, so edits
    // survive switching within the dialog.
    connect(cbTemplate, &QComboBox::activated, this, [this](int index) {
        takeControls();
        showTemplate(index);
        refreshPreview();
    });
    connect(btnSaveAs, &QPushButton::clicked, this, &TSlipPrintDialog::saveAsTemplate);
    connect(btnRename, &QPushButton::clicked, this, &TSlipPrintDialog::renameTemplate);
    connect(btnDelete, &QPushButton::clicked, this, &TSlipPrintDialog::deleteTemplate);
    connect(btnTestPage, &QPushButton::clicked, this, &TSlipPrintDialog::printTestPage);
    connect(btnPreview, &QPushButton::clicked, this, &TSlipPrintDialog::preview);
    connect(btnPrint, &QPushButton::clicked, this, &TSlipPrintDialog::print);
    connect(btnPdf, &QPushButton::clicked, this, &TSlipPrintDialog::exportPdf);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // A preset copies its size into the width and height boxes; the custom entry has no valid
    // data, so the boxes keep their values and only become editable.
    connect(cbPaper, &QComboBox::activated, this, [this](int index) {
        const QVariant size = cbPaper->itemData(index);
        if (size.isValid()) {
            sbPaperWidth->setValue(size.toSizeF().width());
            sbPaperHeight->setValue(size.toSizeF().height());
        }
        updateEnabled();
    });
    const auto changed = [this] { scheduleRefresh(); };
    // findChildren reaches every spin box and check box built above, including all the field rows.
    for (QDoubleSpinBox *box : findChildren<QDoubleSpinBox *>())
        connect(box, &QDoubleSpinBox::valueChanged, this, changed);
    for (QCheckBox *box : findChildren<QCheckBox *>())
        connect(box, &QCheckBox::toggled, this, changed);
    connect(sbMinimumSize, &QSpinBox::valueChanged, this, changed);
    for (QRadioButton *button : {rbAll, rbWithComments, rbChosen})
        connect(button, &QRadioButton::toggled, this, changed);
    // Ticking a student changes the item and so refreshes the preview.
    connect(lwStudents, &QListWidget::itemChanged, this, changed);
}

void TSlipPrintDialog::fillTemplateBox(int current)
{
    // Signals are blocked while the list is rebuilt and its index set; the controls themselves are
    // filled by showTemplate.
    const QSignalBlocker block(cbTemplate);
    cbTemplate->clear();
    for (const SlipTemplate &t : m_templates)
        cbTemplate->addItem(t.name);
    cbTemplate->setCurrentIndex(current);
}

void TSlipPrintDialog::showTemplate(int index)
{
    // The index is clamped to the list, so -1 shows the first template and a past-the-end index
    // shows the last; the list must not be empty.
    m_current = qBound(0, index, int(m_templates.size()) - 1);
    const SlipTemplate &t = m_templates.at(m_current);
    {
        // While m_showing is set, scheduleRefresh ignores every change signal from the setters
        // below, so showing a template causes no redraw per control; the guard clears it on every
        // way out.
        m_showing = true;
        const auto done = qScopeGuard([this] { m_showing = false; });
        cbTemplate->setCurrentIndex(m_current);
        sbSlipWidth->setValue(t.slip.width());
        sbSlipHeight->setValue(t.slip.height());
        sbGap->setValue(t.gap);
        cbCutLines->setChecked(t.cutLines);
        cbNameInCorner->setChecked(t.nameInCorner);
        sbPaperWidth->setValue(t.paper.width());
        sbPaperHeight->setValue(t.paper.height());
        // The chosen entry is a preset whose stored size equals the template's paper exactly, else
        // the custom entry at the end: 210.5×297 matches no 210×297 preset and falls to custom.
        int paper = cbPaper->count() - 1;
        for (int i = 0; i < cbPaper->count() - 1; ++i) {
            if (cbPaper->itemData(i).toSizeF() == t.paper)
                paper = i;
        }
        cbPaper->setCurrentIndex(paper);
        ShowRect(sbCommentBox, t.commentBox);
        for (int f = 0; f < SlipTemplate::FieldCount; ++f) {
            cbField[f]->setChecked(t.fields[f].shown);
            ShowRect(sbFieldBox[f], t.fields[f].box);
        }
    }
    // Only the group box of the template's kind is shown; the hidden one keeps older values, which
    // currentTemplate does not read for that kind.
    gbSlips->setVisible(t.kind == SlipTemplate::Kind::Slips);
    gbBooklet->setVisible(t.kind == SlipTemplate::Kind::Booklet);
    // Called here because the m_showing guard stopped scheduleRefresh from updating the enabled
    // states.
    updateEnabled();
}

SlipTemplate TSlipPrintDialog::currentTemplate() const
{
    // Starts from the stored template, so name, kind and the other kind's settings stay as stored;
    // only the visible kind's controls are read.
    SlipTemplate t = m_templates.at(m_current);
    if (t.kind == SlipTemplate::Kind::Slips) {
        t.slip = QSizeF(RoundToTenth(sbSlipWidth->value()), RoundToTenth(sbSlipHeight->value()));
        t.gap = RoundToTenth(sbGap->value());
        t.cutLines = cbCutLines->isChecked();
        t.nameInCorner = cbNameInCorner->isChecked();
    } else {
        t.paper = QSizeF(RoundToTenth(sbPaperWidth->value()), RoundToTenth(sbPaperHeight->value()));
        t.commentBox = RectOf(sbCommentBox);
        for (int f = 0; f < SlipTemplate::FieldCount; ++f)
            t.fields[f] = {cbField[f]->isChecked(), RectOf(sbFieldBox[f])};
    }
    return t;
}

void TSlipPrintDialog::takeControls()
{
    // Negative while the template list is being rebuilt, when there is no entry to write into.
    if (m_current >= 0)
        m_templates[m_current] = currentTemplate();
}

void TSlipPrintDialog::updateEnabled()
{
    // Controls set while the dialog is built, before any template is shown, change nothing.
    if (m_current < 0)
        return;
    const bool builtIn = IsBuiltInTemplate(m_templates.at(m_current).name);
    btnRename->setEnabled(!builtIn);
    btnDelete->setEnabled(!builtIn);
    // Only the custom paper entry has null data, so a preset paper locks the size boxes.
    const bool custom = cbPaper->currentData().isNull();
    sbPaperWidth->setEnabled(custom);
    sbPaperHeight->setEnabled(custom);
    // Each field's four boxes follow that field's check box.
    for (int f = 0; f < SlipTemplate::FieldCount; ++f) {
        for (QDoubleSpinBox *box : sbFieldBox[f])
            box->setEnabled(cbField[f]->isChecked());
    }
    lwStudents->setEnabled(rbChosen->isChecked());
}

void TSlipPrintDialog::scheduleRefresh()
{
    // Skips changes caused by showTemplate itself and those made while no template is current.
    if (m_showing || m_current < 0)
        return;
    updateEnabled();
    m_refresh->start();
}

QList<ClassStudentComment> TSlipPrintDialog::chosenStudents() const
{
    QList<ClassStudentComment> chosen;
    for (int i = 0; i < m_students.size(); ++i) {
        const ClassStudentComment &student = m_students.at(i);
        // All takes every student, With comments those whose hasComment is true, otherwise the
        // ticked list rows matched to m_students by index.
        const bool take = rbAll->isChecked() ? true
                          : rbWithComments->isChecked()
                              ? student.hasComment()
                              : lwStudents->item(i)->checkState() == Qt::Checked;
        if (take)
            chosen.append(student);
    }
    return chosen;
}

SlipJob TSlipPrintDialog::job() const
{
    SlipJob job = m_job;
    // Only the minimum size comes from the dialog; the rest of the job stays as it was passed in.
    job.minimumPointSize = sbMinimumSize->value();
    return job;
}

void TSlipPrintDialog::refreshPreview()
{
    // Stops a pending timer, so a direct call is not followed by a second redraw of the same
    // state.
    m_refresh->stop();
    const SlipTemplate t = currentTemplate();
    SlipSheet sheet(t, job());
    const QList<ClassStudentComment> chosen = chosenStudents();
    // Only the first page is shown: only its students are fitted.
    sheet.setStudents(chosen.mid(0, sheet.slipsPerPage()));
    const int perPage = sheet.slipsPerPage();
    // Rounded-up division: 25 students at 12 per page give (25 + 11) / 12 = 3 pages, and no
    // students give 0.
    const int pages = (int(chosen.size()) + perPage - 1) / perPage;
    // The sheet holds only the first page's students, so it is told the page count of the whole
    // job separately.
    sheet.setPageCountShown(pages);
    const QSizeF paper = sheet.pageLayout().fullRect(QPageLayout::Millimeter).size();
    // Pixels per millimetre that fit the whole paper into the label: for 210×297 mm, min(340/210,
    // 480/297) = min(1.619, 1.616) = 1.616.
    const qreal scale = qMin(kPreviewWidth / paper.width(), kPreviewHeight / paper.height());
    // Drawn at twice the size and scaled down, so the small text stays readable in shape.
    const QImage page = sheet.pageImage(0, scale * 2 * 25.4, true);
    lbPreview->setPixmap(QPixmap::fromImage(
        page.scaled(page.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    QString summary = t.kind == SlipTemplate::Kind::Slips
                          ? QStringLiteral("每页 %1 条，%2 名学生，共 %3 页。")
                                .arg(perPage)
                                .arg(chosen.size())
                                .arg(pages)
                          : QStringLiteral("每名学生一页，共 %1 页。").arg(pages);
    // Students of the first page whose comments the sheet reports as not fitting; they are listed
    // under the summary.
    const QStringList over = sheet.overflowing();
    if (!over.isEmpty())
        summary += QStringLiteral("\n本页放不下：") + over.join(QStringLiteral("、"));
    lbSummary->setText(summary);
    // With nobody chosen the output buttons are disabled; prepareSheet still checks, because the
    // buttons only follow after the timer has fired.
    const bool any = !chosen.isEmpty();
    btnPreview->setEnabled(any);
    btnPrint->setEnabled(any);
    btnPdf->setEnabled(any);
}

std::unique_ptr<SlipSheet> TSlipPrintDialog::prepareSheet(const QString &caption)
{
    // Writes the shown values back first, so the sheet uses what is on screen and not what the
    // template held when it was picked.
    takeControls();
    const QList<ClassStudentComment> chosen = chosenStudents();
    if (chosen.isEmpty()) {
        MessageBox::show(QStringLiteral("没有选中要打印的学生。"), caption,
                         MessageBox::Icon::Information);
        return nullptr;
    }
    auto sheet = std::make_unique<SlipSheet>(m_templates.at(m_current), job());
    sheet->setStudents(chosen);
    const QStringList over = sheet->overflowing();
    // Overflow is checked over all chosen students here, not only the first page; No is the
    // default answer.
    if (!over.isEmpty()) {
        const QString text = QStringLiteral("以下学生的评语放不下：") +
                             over.join(QStringLiteral("、")) +
                             QStringLiteral("\n\n缩到最小字号仍放不下，放不下的部分不会印出。"
                                            "是否仍然继续？");
        if (MessageBox::show(text, caption, MessageBox::Icon::Warning, MessageBox::Buttons::YesNo,
                             MessageBox::Result::No) != MessageBox::Result::Yes)
            return nullptr;
    }
    return sheet;
}

QPointF TSlipPrintDialog::originOn(QPrinter &printer, const SlipSheet &sheet) const
{
    Q_UNUSED(sheet);
    // In full-page mode positions start at the paper's corner; otherwise at the top-left of the
    // printable area, in millimetres.
    return printer.fullPage() ? QPointF(0, 0)
                              : printer.pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
}

namespace {

// The shared printer set up for the sheet's page while it lives, as it was again afterwards:
// booklet pages are measured from the paper's corner, so they use the whole sheet.
class PrinterPage
{
public:
    PrinterPage(QPrinter &printer, const QPageLayout &page, bool fullPage)
        : m_printer(printer), m_saved(printer.pageLayout()), m_fullPage(printer.fullPage())
    {
        printer.setFullPage(fullPage);
        // When the printer refuses the whole layout, its page size and orientation are still
        // applied on their own.
        if (!printer.setPageLayout(page)) {
            printer.setPageSize(page.pageSize());
            printer.setPageOrientation(page.orientation());
        }
    }
    // Runs on every return of the function holding it, also after a cancelled dialog, putting back
    // the mode and layout saved on construction.
    ~PrinterPage()
    {
        m_printer.setFullPage(m_fullPage);
        m_printer.setPageLayout(m_saved);
    }
    PrinterPage(const PrinterPage &) = delete;
    PrinterPage &operator=(const PrinterPage &) = delete;

private:
    QPrinter &m_printer;
    QPageLayout m_saved;
    bool m_fullPage;
};

} // namespace

void TSlipPrintDialog::exportPdf()
{
    const QString caption = QStringLiteral("导出为PDF");
    const std::unique_ptr<SlipSheet> sheet = prepareSheet(caption);
    if (!sheet)
        return;
    const SlipTemplate &t = m_templates.at(m_current);
    // The proposed file goes into the output folder, with a name ending that depends on the
    // template's kind.
    const QString path = DialogService::getSaveFileName(
        this, caption, ProposedFileName(m_outputDir, m_job.className, t.kind),
        QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;

    // A busy indicator with no cancel button: the range 0 to 0 shows activity until the callback
    // sets a maximum.
    QProgressDialog progress(QStringLiteral("正在生成PDF文件……"), QString(), 0, 0, this);
    progress.setWindowTitle(caption);
    progress.setWindowModality(Qt::WindowModal);
    // The progress dialog appears only when writing takes longer than 250 ms.
    progress.setMinimumDuration(250);
    try {
        // Besides the path, the file's base name is passed, e.g. "一班 评语条" for a path ending in "一班
        // 评语条.pdf".
        sheet->writePdf(path, QFileInfo(path).completeBaseName(), [&progress](int done, int count) {
            progress.setMaximum(count);
            progress.setValue(done);
        });
        // Closed before anything else, so it does not stay over the file being opened or over an
        // error message.
        progress.reset();
        // Only a file that was written is remembered as the output folder and opened; an exception
        // skips both.
        OutputFolder::Remember(path);
        WrittenFile::Open(caption, path);
    } catch (const std::exception &e) {
        progress.reset();
        MessageBox::show(QStringLiteral("导出为PDF失败\n") + QString::fromUtf8(e.what()),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
    }
}

void TSlipPrintDialog::print()
{
    const QString caption = QStringLiteral("打印");
    const std::unique_ptr<SlipSheet> sheet = prepareSheet(caption);
    if (!sheet)
        return;
    QPrinter &printer = ProgramPrinters().printer();
    // Booklet pages use full-page mode, since their boxes are measured from the paper's corner;
    // slips use the printable area.
    const bool booklet = m_templates.at(m_current).kind == SlipTemplate::Kind::Booklet;
    // The print dialog sees the sheet's page setup; leaving print() by any path restores the
    // printer's earlier setup.
    const PrinterPage page(printer, sheet->pageLayout(), booklet);
    if (!DialogService::print(&printer, this))
        return;
    QProgressDialog progress(QStringLiteral("正在打印……"), QString(), 0, 0, this);
    progress.setWindowTitle(caption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(250);
    const int pages =
        sheet->paint(printer, originOn(printer, *sheet), [&progress](int done, int count) {
            progress.setMaximum(count);
            progress.setValue(done);
        });
    progress.reset();
    // A negative page count means the sheet could not paint on the printer.
    if (pages < 0)
        MessageBox::show(MessageTexts::PrinterUnavailable, caption, MessageBox::Icon::Error);
}

void TSlipPrintDialog::preview()
{
    const std::unique_ptr<SlipSheet> sheet = prepareSheet(QStringLiteral("预览"));
    if (!sheet)
        return;
    QPrinter &printer = ProgramPrinters().printer();
    const bool booklet = m_templates.at(m_current).kind == SlipTemplate::Kind::Booklet;
    const PrinterPage page(printer, sheet->pageLayout(), booklet);
    // The preview uses the shared program printer, so PrinterPage's setup holds for as long as the
    // dialog is open.
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("预览"));
    // sheet is captured by reference, which holds because exec returns before this function ends;
    // every repaint draws the whole sheet again, with the origin taken from the target printer.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this, &sheet](QPrinter *target) { sheet->paint(*target, originOn(*target, *sheet)); });
    DialogService::exec(&dialog);
}

void TSlipPrintDialog::printTestPage()
{
    // Takes the shown values, so the test page prints the boxes as they are on screen; no students
    // are needed for it.
    takeControls();
    SlipSheet sheet(m_templates.at(m_current), job());
    QPrinter &printer = ProgramPrinters().printer();
    // Always full page with origin 0,0, because the booklet boxes are measured from the paper's
    // corner.
    const PrinterPage page(printer, sheet.pageLayout(), true);
    if (!DialogService::print(&printer, this))
        return;
    if (!sheet.paintTestPage(printer, QPointF(0, 0)))
        MessageBox::show(MessageTexts::PrinterUnavailable, QStringLiteral("测试页"),
                         MessageBox::Icon::Error);
}

namespace {

// Asks for a template's name; empty when the teacher cancels.
QString AskName(QWidget *parent, const QString &caption, const QString &initial)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TemplateNameDialog"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(QStringLiteral("模板名称："));
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (DialogService::exec(&dialog) != QDialog::Accepted)
        return QString();
    // Trimmed, so a name of spaces only counts the same as cancelling.
    return dialog.textValue().trimmed();
}

} // namespace

void TSlipPrintDialog::saveAsTemplate()
{
    // The copy gets the shown values of the current template, unsaved edits included.
    takeControls();
    const QString caption = QStringLiteral("另存为模板");
    const QString name = AskName(this, caption, QString());
    if (name.isEmpty())
        return;
    // Built-in names are refused before the duplicate check, so a built-in template is never
    // overwritten.
    if (IsBuiltInTemplate(name)) {
        MessageBox::show(QStringLiteral("“%1”是内置模板的名称，请换一个名称。").arg(name), caption,
                         MessageBox::Icon::Information);
        return;
    }
    SlipTemplate copy = m_templates.at(m_current);
    copy.name = name;
    int index = -1;
    // With duplicate names, the last entry of that name is the one replaced.
    for (int i = 0; i < m_templates.size(); ++i) {
        if (m_templates.at(i).name == name)
            index = i;
    }
    if (index >= 0) {
        if (MessageBox::show(QStringLiteral("模板“%1”已经存在，是否替换？").arg(name), caption,
                             MessageBox::Icon::Question, MessageBox::Buttons::YesNo,
                             MessageBox::Result::No) != MessageBox::Result::Yes)
            return;
        m_templates[index] = copy;
    } else {
        m_templates.append(copy);
        index = int(m_templates.size()) - 1;
    }
    // Stored at once, not only when the dialog closes.
    SlipTemplates::save(m_templates);
    fillTemplateBox(index);
    showTemplate(index);
}

void TSlipPrintDialog::renameTemplate()
{
    // The renamed template keeps its shown values, unsaved edits included.
    takeControls();
    const QString caption = QStringLiteral("重命名模板");
    const QString old = m_templates.at(m_current).name;
    if (IsBuiltInTemplate(old))
        return;
    const QString name = AskName(this, caption, old);
    if (name.isEmpty() || name == old)
        return;
    // The new name must differ from the built-in names and from every existing template's name,
    // compared exactly.
    const bool taken = IsBuiltInTemplate(name) ||
                       std::any_of(m_templates.cbegin(), m_templates.cend(),
                                   [&name](const SlipTemplate &t) { return t.name == name; });
    if (taken) {
        MessageBox::show(QStringLiteral("已有名为“%1”的模板，请换一个名称。").arg(name), caption,
                         MessageBox::Icon::Information);
        return;
    }
    m_templates[m_current].name = name;
    SlipTemplates::save(m_templates);
    // Only the combo box texts change; the controls still show the same template.
    fillTemplateBox(m_current);
}

void TSlipPrintDialog::deleteTemplate()
{
    // takeControls is not called, so unsaved edits of the deleted template are dropped with it.
    const QString name = m_templates.at(m_current).name;
    if (IsBuiltInTemplate(name))
        return;
    if (MessageBox::show(QStringLiteral("是否删除模板“%1”？").arg(name), QStringLiteral("删除模板"),
                         MessageBox::Icon::Question, MessageBox::Buttons::YesNo,
                         MessageBox::Result::No) != MessageBox::Result::Yes)
        return;
    m_templates.removeAt(m_current);
    SlipTemplates::save(m_templates);
    // Shows the template that moved into the deleted one's place, or the new last one when the
    // last was deleted.
    const int next = qMin(m_current, int(m_templates.size()) - 1);
    // m_current may point past the shortened list until showTemplate sets it; -1 makes
    // takeControls, updateEnabled and scheduleRefresh do nothing in between.
    m_current = -1;
    fillTemplateBox(next);
    showTemplate(next);
    // Called directly, because showTemplate mutes the change signals that would otherwise schedule
    // it.
    refreshPreview();
}

void TSlipPrintDialog::done(int result)
{
    // The measures a teacher took stay with the template, also for the built-in ones.
    takeControls();
    // Runs on every way out, accept or reject, the close button included, so all templates and the
    // choice are stored each time.
    SlipTemplates::save(m_templates);
    SlipTemplates::setLastUsed(m_templates.at(m_current).name);
    SlipTemplates::setMinimumPointSize(sbMinimumSize->value());
    QDialog::done(result);
}

} // namespace tav
