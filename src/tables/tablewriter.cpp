/*
 * Writes columns and rows either as a CSV file or as an .xlsx workbook. CSV text is built in
 * memory by CsvBytes and handed to WriteFileSafely. The .xlsx is produced by libxlsxwriter in a
 * scratch file, read back member by member with libzip, and only then copied over the target with
 * CopyFileSafely. Both paths report any failure as a TableWriteError built by FileNotWrittenText,
 * and both turn line breaks inside cells into single LFs.
 */
#include "tablewriter.h"

#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <xlsxwriter.h>
#include <zip.h>

namespace tav {

namespace {

// A sheet name the format accepts: at most 31 characters, none of []:*?/\ .
QString SheetName(const QString &name)
{
    QString clean;
    // Each forbidden character becomes '_'; "7/2 Maths" gives "7_2 Maths". Trimming comes before
    // the cut to 31 characters, and an empty or all-blank name falls back to "Sheet1".
    for (QChar c : name)
        clean += QStringLiteral("[]:*?/\\").contains(c) ? QLatin1Char('_') : c;
    clean = clean.trimmed().left(31);
    return clean.isEmpty() ? QStringLiteral("Sheet1") : clean;
}

QString Quoted(const QString &cell)
{
    // Only a cell holding a comma, a quote or a line break is wrapped in quotes, with inner quotes
    // doubled: a"b becomes "a""b".
    if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')) &&
        !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')))
        return cell;
    QString quoted = cell;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Line breaks inside a cell are single LFs, as spreadsheet programs write them.
QString CellLines(const QString &text)
{
    QString t = text;
    // CR LF is replaced first, so that it becomes one LF rather than two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Every member of the package reads back whole with its checksum: a file cut short or damaged
// on the way to the disk does not.
bool IsWholeZip(const QString &path, QString *reason)
{
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the central directory with the local headers while
    // opening.
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CHECKCONS | ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t failure;
        zip_error_init_with_code(&failure, code);
        *reason = QString::fromLocal8Bit(zip_error_strerror(&failure));
        zip_error_fini(&failure);
        return false;
    }
    bool whole = true;
    const zip_int64_t members = zip_get_num_entries(archive, 0);
    // One buffer serves every member; the data read is thrown away, and only a read error counts.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (zip_int64_t i = 0; whole && i < members; ++i) {
        zip_file_t *member = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!member) {
            *reason = QString::fromLocal8Bit(zip_strerror(archive));
            whole = false;
            break;
        }
        zip_int64_t got = 0;
        // zip_fread returns 0 at the end of a member and a negative value on an error, so the loop
        // stops on either.
        do
            got = zip_fread(member, buffer.data(), zip_uint64_t(buffer.size()));
        while (got > 0);
        if (got < 0) {
            *reason = QString::fromLocal8Bit(zip_file_strerror(member));
            whole = false;
        }
        zip_fclose(member);
    }
    // The archive was opened read-only, so it is closed with zip_discard.
    zip_discard(archive);
    return whole;
}

} // namespace

QByteArray CsvBytes(const QList<TableColumn> &columns, const QList<QStringList> &rows)
{
    QString text;
    QStringList header;
    for (const TableColumn &column : columns)
        header.append(Quoted(column.title));
    // Rows end in CR LF while line breaks inside quoted cells stay single LFs.
    text += header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const QStringList &row : rows) {
        QStringList cells;
        for (const QString &cell : row)
            cells.append(Quoted(CellLines(cell)));
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // The UTF-8 byte-order mark goes in front of the whole text, once.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void WriteCsvTable(const QString &path, const QList<TableColumn> &columns,
                   const QList<QStringList> &rows)
{
    QString error;
    if (!WriteFileSafely(path, CsvBytes(columns, rows), &error))
        throw TableWriteError(FileNotWrittenText(path, error));
}

void WriteXlsxTable(const QString &path, const QString &sheetName,
                    const QList<TableColumn> &columns, const QList<QStringList> &rows)
{
    // The library writes the whole file when the workbook is closed and does not check that its
    // last buffers reached the disk. It writes a scratch file, which is checked as a whole
    // package and only then copied over the target through SafeFile.
    QTemporaryFile scratch(QDir(QDir::tempPath()).filePath(QStringLiteral("tavorin-XXXXXX.xlsx")));
    // The scratch file is opened only to reserve a unique name. It is then closed so the library
    // can open it by that name, and QTemporaryFile still removes it when scratch goes out of
    // scope.
    if (!scratch.open())
        throw TableWriteError(FileNotWrittenText(path, scratch.errorString()));
    scratch.close();
    const QByteArray scratchName = QFile::encodeName(scratch.fileName());

    lxw_workbook *workbook = workbook_new(scratchName.constData());
    if (!workbook)
        throw TableWriteError(
            FileNotWrittenText(path, QStringLiteral("cannot create the workbook")));
    const QByteArray sheetUtf8 = SheetName(sheetName).toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetUtf8.constData());
    lxw_format *headerFormat = workbook_add_format(workbook);
    format_set_bold(headerFormat);
    lxw_format *wrapFormat = workbook_add_format(workbook);
    format_set_text_wrap(wrapFormat);
    format_set_align(wrapFormat, LXW_ALIGN_VERTICAL_TOP);
    lxw_format *topFormat = workbook_add_format(workbook);
    format_set_align(topFormat, LXW_ALIGN_VERTICAL_TOP);

    lxw_error error = LXW_NO_ERROR;
    // Only the first error is kept, so the message names the call that failed first and not a
    // later one it set off.
    auto check = [&error](lxw_error result) {
        if (result != LXW_NO_ERROR && error == LXW_NO_ERROR)
            error = result;
    };
    for (int c = 0; c < columns.size(); ++c) {
        const TableColumn &column = columns.at(c);
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), column.width,
                                   column.wrap ? wrapFormat : topFormat));
        check(worksheet_write_string(sheet, 0, lxw_col_t(c), column.title.toUtf8().constData(),
                                     headerFormat));
    }
    // Freezes the header row so it stays in view while scrolling.
    worksheet_freeze_panes(sheet, 1, 0);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        // Cells past the last column are dropped; a short row leaves the remaining columns blank.
        for (int c = 0; c < row.size() && c < columns.size(); ++c) {
            const TableColumn &column = columns.at(c);
            const QString &cell = row.at(c);
            lxw_format *format = column.wrap ? wrapFormat : topFormat;
            if (cell.isEmpty())
                continue;
            bool whole = false;
            // A cell becomes a number only in a number column and only when all of its text parses
            // as a 64-bit integer: "12" goes in as 12, while "12.5" and "12a" stay text.
            const qint64 number = column.number ? cell.toLongLong(&whole) : 0;
            if (whole)
                check(worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), double(number),
                                             format));
            else
                check(worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                             CellLines(cell).toUtf8().constData(), format));
        }
    }
    // The library writes the file here; its error counts only when no earlier call failed.
    check(workbook_close(workbook));
    if (error != LXW_NO_ERROR)
        throw TableWriteError(FileNotWrittenText(path, QString::fromUtf8(lxw_strerror(error))));
    QString reason;
    // The copy runs only when every member reads back whole; reason is filled by whichever step
    // failed.
    if (!IsWholeZip(scratch.fileName(), &reason) ||
        !CopyFileSafely(scratch.fileName(), path, &reason))
        throw TableWriteError(FileNotWrittenText(path, reason));
}

} // namespace tav
