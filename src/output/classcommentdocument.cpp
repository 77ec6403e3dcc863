/*
 * Turns a class's stored comments into one QTextDocument for printing or a PDF, and keeps the
 * print choices and the school name in the per-user store. LoadStudents reads the students with
 * their comments; Build writes one part per student (optional title, heading, comment or ruled
 * blank lines, optional signature) and marks each part's first block as Heading and each divider
 * block as Separator. KeepStudentsTogether then lays a clone out on a page of the printer's size
 * and uses those marks to move split parts to the next page, so it runs on a document Build has
 * filled, before painting.
 */
#include "classcommentdocument.h"

#include "commentexport.h"
#include "connection.h"
#include "pagelayout.h"
#include "rtfreader.h"
#include "userstore.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace tav {

namespace {

// Value names under the layout's key; write stores each one as the integer 0 or 1.
const QString kOnePerPage = QStringLiteral("OnePerPage");
const QString kKeepEmpty = QStringLiteral("KeepEmpty");
const QString kSignature = QStringLiteral("Signature");
const QString kTitle = QStringLiteral("Title");
// The school name has its own key, apart from the layout key passed to read and write.
const QString kSchoolKey = QStringLiteral("Software\\Tavorin\\School");
const QString kSchoolName = QStringLiteral("Name");

// Marks the blocks that bound a student's part, so the pages can be arranged around them.
constexpr int kPartProperty = QTextFormat::UserProperty + 1;
enum Part
{
    Heading = 1,
    Separator = 2
};

// The empty space of a student without a comment: lines of full-width spaces, underlined.
constexpr int kEmptyBoxLines = 6;
constexpr int kEmptyLineWidth = 30;

QTextCharFormat FontFormat(const QFont &font)
{
    QTextCharFormat format;
    format.setFont(font);
    return format;
}

} // namespace

ClassPrintLayout ClassPrintLayout::read(const QString &key)
{
    ClassPrintLayout layout;
    // When the key cannot be opened the struct's defaults are returned: one per page, everything
    // else off.
    UserStoreKey store(key, false);
    if (!store.isOpen())
        return layout;
    layout.onePerPage = ReadRegistryBool(store, kOnePerPage, layout.onePerPage, true);
    layout.keepEmpty = ReadRegistryBool(store, kKeepEmpty, layout.keepEmpty, true);
    layout.signature = ReadRegistryBool(store, kSignature, layout.signature, true);
    layout.title = ReadRegistryBool(store, kTitle, layout.title, true);
    return layout;
}

void ClassPrintLayout::write(const QString &key) const
{
    UserStoreKey store(key, true);
    if (!store.isOpen())
        return;
    store.writeInteger(kOnePerPage, onePerPage ? 1 : 0);
    store.writeInteger(kKeepEmpty, keepEmpty ? 1 : 0);
    store.writeInteger(kSignature, signature ? 1 : 0);
    store.writeInteger(kTitle, title ? 1 : 0);
}

bool ClassStudentComment::hasComment() const
{
    // An empty remark is no comment; otherwise the text is taken from the RTF, or from the
    // plain-text fallback, and a comment of only whitespace or blank paragraphs also counts as
    // none.
    if (remark.isEmpty())
        return false;
    QTextDocument doc;
    const QString text =
        ReadRtf(remark, &doc) ? doc.toPlainText() : CommentExport::PlainCommentText(remark);
    return !text.trimmed().isEmpty();
}

namespace ClassCommentDocument {

QList<ClassStudentComment> LoadStudents(Query &query, int classId, int sortMode)
{
    // The left join keeps students with no remark row; their remark comes back empty. sortMode 0
    // orders by name, any other value by number; equal names get no further ordering here.
    query.setSql(
        QStringLiteral("select s.id, s.name, r.remark from student s left join remark r "
                       "on r.classid=s.classid and r.id=s.id where s.classid=?") +
        (sortMode != 0 ? QStringLiteral(" order by s.id") : QStringLiteral(" order by s.name")));
    query.bind(classId);
    query.open();
    QList<ClassStudentComment> students;
    for (query.first(); !query.eof(); query.next()) {
        ClassStudentComment student;
        student.number = query.fieldByName(QStringLiteral("id")).asInteger();
        student.name = query.fieldByName(QStringLiteral("name")).asString();
        student.remark = query.fieldByName(QStringLiteral("remark")).asBytes();
        students.append(student);
    }
    query.close();
    return students;
}

QString DateText(const QDate &date)
{
    // Year, month and day are not zero-padded: month 3, day 7 prints as 3月7日.
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString TitleText(const QString &school, int year, int term)
{
    // Any term other than 2 prints 上; term 2 prints 下.
    const QString title = QStringLiteral("%1学年%2学期 期末评语")
                              .arg(year)
                              .arg(term == 2 ? QStringLiteral("下") : QStringLiteral("上"));
    const QString name = school.trimmed();
    // A school name that is blank after trimming leaves only the title; otherwise one space joins
    // them.
    return name.isEmpty() ? title : name + QLatin1Char(' ') + title;
}

QString SchoolName()
{
    UserStoreKey store(kSchoolKey, false);
    // A value stored with another type reads as no name.
    return store.isOpen() && store.valueType(kSchoolName) == UserStoreKey::Type::Text
               ? store.textValue(kSchoolName).trimmed()
               : QString();
}

void SetSchoolName(const QString &name)
{
    UserStoreKey store(kSchoolKey, true);
    store.writeText(kSchoolName, name.trimmed());
}

void InsertComment(QTextCursor &cursor, const QByteArray &remark, const QFont &commentFont)
{
    // A remark that cannot be inserted as RTF falls back to its plain text in commentFont.
    if (!InsertRtf(remark, cursor))
        cursor.insertText(CommentExport::PlainCommentText(remark), FontFormat(commentFont));
}

int Build(QTextDocument *document, const QList<ClassStudentComment> &students, const Header &header,
          const ClassPrintLayout &layout, const QFont &commentFont)
{
    // The document is rebuilt from scratch each call; count tracks written parts, which skips
    // commentless students unless keepEmpty is set.
    document->clear();
    document->setDefaultFont(commentFont);
    QTextCursor cursor(document);
    QFont headingFont = commentFont;
    headingFont.setBold(true);
    // The heading is bold and 2 points above the comment font, the title 4 above: a 10.5 pt
    // comment font gives 12.5 pt headings and a 14.5 pt title.
    headingFont.setPointSizeF(commentFont.pointSizeF() + 2);
    int count = 0;
    for (const ClassStudentComment &student : students) {
        const bool has = student.hasComment();
        if (!has && !layout.keepEmpty)
            continue;
        cursor.movePosition(QTextCursor::End);
        // Between parts: the flowing layout adds a grey rule block marked Separator, then a fresh
        // block for the next part; one per page adds only the fresh block, whose break comes from
        // first.
        if (count > 0) {
            if (!layout.onePerPage) {
                QTextBlockFormat rule;
                rule.setAlignment(Qt::AlignHCenter);
                rule.setTopMargin(6);
                rule.setBottomMargin(6);
                rule.setProperty(kPartProperty, int(Separator));
                QTextCharFormat grey = FontFormat(commentFont);
                grey.setForeground(Qt::gray);
                cursor.insertBlock(rule, grey);
                cursor.insertText(QString(30, QChar(0x2500)));
            }
            cursor.insertBlock();
        }
        // The part's first block starts the page and marks where the part begins.
        QTextBlockFormat first;
        first.setProperty(kPartProperty, int(Heading));
        // The first part gets no break, so the first page is not left blank.
        if (count > 0 && layout.onePerPage)
            first.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (!header.title.isEmpty()) {
            QTextBlockFormat title = first;
            title.setAlignment(Qt::AlignHCenter);
            title.setBottomMargin(10);
            QFont titleFont = headingFont;
            titleFont.setPointSizeF(commentFont.pointSizeF() + 4);
            cursor.setBlockFormat(title);
            cursor.insertText(header.title, FontFormat(titleFont));
            cursor.insertBlock(QTextBlockFormat(), FontFormat(headingFont));
            // The mark and page break belong to the title block alone; resetting first keeps the
            // heading block after it from carrying a second break and a second Heading mark.
            first = QTextBlockFormat();
        }
        QTextBlockFormat heading = first;
        heading.setBottomMargin(8);
        cursor.setBlockFormat(heading);
        cursor.insertText(QStringLiteral("班级：%1　　姓名：%2　　学号：%3")
                              .arg(header.className, student.name)
                              .arg(student.number),
                          FontFormat(headingFont));
        cursor.insertBlock(QTextBlockFormat(), FontFormat(commentFont));
        if (!has) {
            // Ruled lines to write on by hand: unlike a table they survive the RTF that the
            // print library reads.
            QTextCharFormat ruled = FontFormat(commentFont);
            ruled.setFontUnderline(true);
            for (int line = 0; line < kEmptyBoxLines; ++line) {
                // The first line goes into the block inserted after the heading; each further line
                // opens its own block, giving kEmptyBoxLines blocks in all.
                if (line > 0)
                    cursor.insertBlock();
                cursor.insertText(QString(kEmptyLineWidth, QChar(0x3000)), ruled);
            }
        } else {
            InsertComment(cursor, student.remark, commentFont);
        }
        if (layout.signature) {
            QTextBlockFormat sign;
            sign.setAlignment(Qt::AlignRight);
            sign.setTopMargin(12);
            // Moved to the end so the signature follows all the comment's blocks, whatever the
            // inserted RTF left the cursor at.
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock(sign, FontFormat(commentFont));
            cursor.insertText(
                QStringLiteral("班主任：%1　　%2").arg(header.teacher, DateText(header.date)));
        }
        ++count;
    }
    return count;
}

void KeepStudentsTogether(QTextDocument *document, const QPageLayout &pageLayout,
                          const PageOptions &options)
{
    // Laid out as PaintDocumentPages lays out its copy, on a PDF page of the same size and
    // resolution as the printer's; the breaks go into both.
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter device(&sink);
    device.setResolution(1200);
    device.setPageLayout(pageLayout);
    // Measured on a clone so the document's own layout is not tied to this writer; each break is
    // set on the clone too, so later parts are measured after earlier ones have moved.
    const std::unique_ptr<QTextDocument> doc(document->clone());
    doc->documentLayout()->setPaintDevice(&device);
    doc->setDocumentMargin(0);
    const QSizeF page = TextPageSize(*doc, device, options);
    doc->setPageSize(page);
    QAbstractTextDocumentLayout *layout = doc->documentLayout();

    const auto isPart = [](const QTextBlock &b) {
        return b.blockFormat().hasProperty(kPartProperty);
    };
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().intProperty(kPartProperty) != Heading)
            continue;
        // A part runs to the next marked block, a separator or the next heading; with none, to the
        // document's end.
        QTextBlock end = block.next();
        while (end.isValid() && !isPart(end))
            end = end.next();
        const qreal top = layout->blockBoundingRect(block).top();
        const qreal bottom =
            end.isValid() ? layout->blockBoundingRect(end).top() : layout->documentSize().height();
        // With a page height of 1000, top 1800 and bottom 2300 give pages 1 and 2, so the part is
        // split and moves. The 0.5 keeps a part ending exactly on a page edge, bottom 2000, on
        // page 1.
        const int firstPage = int(top / page.height());
        const int lastPage = int((bottom - 0.5) / page.height());
        // Left alone: parts on one page, parts taller than a page, which would split anyway, and
        // parts already starting at a page's top.
        if (firstPage == lastPage || bottom - top > page.height() ||
            top - firstPage * page.height() < 0.5)
            continue;
        QTextBlockFormat moved = block.blockFormat();
        moved.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(moved);
        // The clone has the same blocks, so the block number finds the matching block in the real
        // document.
        QTextCursor(document->findBlockByNumber(block.blockNumber())).setBlockFormat(moved);
    }
}

} // namespace ClassCommentDocument

} // namespace tav
