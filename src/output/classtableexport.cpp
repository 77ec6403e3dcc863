/*
 * Turns a class's stored student comments into a four-column table and writes it as CSV or XLSX,
 * chosen by the target path's suffix. Columns gives the headers with their widths and two flags,
 * Rows builds one row of strings per student in the same column order, and Write hands both to the
 * chosen table writer.
 */
#include "classtableexport.h"

#include "commentexport.h"
#include "filenames.h"
#include "stringhelpers.h"

#include <QFileInfo>

namespace tav::ClassTableExport {

QString ProposedFileName(const QString &dir, const QString &className)
{
    // The class name is made file-name safe and passed to FitFileName with no separator and the
    // fixed ending, so a class "一班" ends up as dir plus a name ending in " 全班评语.xlsx".
    return IncludeTrailingSeparator(dir) + FitFileName({CommentExport::FileNamePart(className)},
                                                       QString(), QStringLiteral(" 全班评语.xlsx"));
}

QList<TableColumn> Columns()
{
    return {{QStringLiteral("学号"), 8, true, false},
            {QStringLiteral("姓名"), 12, false, false},
            {QStringLiteral("评语"), 80, false, true},
            {QStringLiteral("字数"), 8, true, false}};
}

QList<QStringList> Rows(const QList<TStudentComment> &students)
{
    QList<QStringList> rows;
    rows.reserve(students.size());
    for (const TStudentComment &student : students) {
        // Line ends of the stored text stay as line breaks inside the cell; the ones after the
        // last line would only make the row taller.
        QString text = student.Text;
        // Chops one character at a time, so mixed endings go too: "a\r\n\r\n" becomes "a", while
        // the line breaks inside the text stay.
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        // A comment of blank space only counts as unwritten, so its 评语 and 字数 cells stay empty
        // instead of showing a count.
        const bool written = !text.trimmed().isEmpty();
        // Cells follow the order of Columns; the count is taken from the text after the trailing
        // line ends were chopped.
        rows.append({QString::number(student.StudentId), student.Name, written ? text : QString(),
                     written ? QString::number(CommentLength(text)) : QString()});
    }
    return rows;
}

void Write(const QString &path, const QString &className, const QList<TStudentComment> &students)
{
    // The suffix is compared case-insensitively, so "x.CSV" also gives CSV; any other suffix, or
    // none, gives XLSX, which also receives the class name.
    if (QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0)
        WriteCsvTable(path, Columns(), Rows(students));
    else
        WriteXlsxTable(path, className, Columns(), Rows(students));
}

} // namespace tav::ClassTableExport
