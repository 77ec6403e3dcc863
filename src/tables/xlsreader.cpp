// The older Excel format, read through FreeXL.
#include "tableformats.h"

#include <QFile>
#include <freexl.h>

namespace tav {

namespace {

// Owns the FreeXL handle, so the workbook is closed on every exit from ReadXls, each throw
// included.
struct Workbook
{
    const void *handle = nullptr;
    ~Workbook()
    {
        if (handle)
            freexl_close(handle);
    }
};

// Only FREEXL_FILE_NOT_FOUND counts as Unreadable; every other code is reported as Damaged, with
// the number in the detail.
[[noreturn]] void Fail(int code)
{
    if (code == FREEXL_FILE_NOT_FOUND)
        throw TableError(TableError::Kind::Unreadable, QStringLiteral("cannot open the file"));
    throw TableError(TableError::Kind::Damaged, QStringLiteral("FreeXL error %1").arg(code));
}

// Numbers get the text a person would type: a double of 3.0 becomes "3" through NumberText. Date
// and time cells keep the library's text, and any other type, such as an empty cell, gives empty
// text.
QString CellText(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return NumberText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
    default:
        return QString();
    }
}

} // namespace

QList<TableSheet> ReadXls(const QString &path)
{
    Workbook book;
    if (const int rc = freexl_open(QFile::encodeName(path).constData(), &book.handle);
        rc != FREEXL_OK)
        Fail(rc);
    // The library declines a workbook encrypted with a password without saying so.
    if (!book.handle)
        throw TableError(TableError::Kind::Protected, QStringLiteral("encrypted workbook"));
    unsigned int info = 0;
    if (freexl_get_info(book.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        throw TableError(TableError::Kind::Protected, QStringLiteral("obfuscated workbook"));
    unsigned int sheetCount = 0;
    if (const int rc = freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount);
        rc != FREEXL_OK)
        Fail(rc);

    QList<TableSheet> sheets;
    // Sheet indexes go to the library as unsigned short, so the loop stays below 0xFFFF.
    for (unsigned int index = 0; index < sheetCount && index < 0xFFFF; ++index) {
        if (const int rc = freexl_select_active_worksheet(book.handle, (unsigned short)index);
            rc != FREEXL_OK)
            Fail(rc);
        TableSheet sheet;
        const char *name = nullptr;
        if (freexl_get_worksheet_name(book.handle, (unsigned short)index, &name) == FREEXL_OK &&
            name)
            sheet.name = QString::fromUtf8(name);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (const int rc = freexl_worksheet_dimensions(book.handle, &rows, &columns);
            rc != FREEXL_OK)
            Fail(rc);
        // Each row gets exactly columns cells, empty ones included; TrimTrailingEmpty then drops
        // the blank ones at the ends.
        sheet.rows.reserve(rows);
        for (unsigned int r = 0; r < rows; ++r) {
            QStringList cells;
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (const int rc = freexl_get_cell_value(book.handle, r, c, &value);
                    rc != FREEXL_OK)
                    Fail(rc);
                cells.append(CellText(value));
            }
            sheet.rows.append(cells);
        }
        TrimTrailingEmpty(sheet.rows);
        // A sheet left with no rows is still appended here; ReadTableFile drops sheets without
        // rows.
        sheets.append(sheet);
    }
    return sheets;
}

} // namespace tav
