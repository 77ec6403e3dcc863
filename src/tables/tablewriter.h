#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tav {

// A column of a table to write.
struct TableColumn
{
    QString title;
    double width = 10;   // in characters of the default font
    bool number = false; // cells that are whole numbers go in as numbers
    bool wrap = false;   // long text with line breaks, wrapped in the cell
};

// Writing a table failed; carries the teacher's message with the library's or the system's
// reason. The file written before, if any, is as it was.
class TableWriteError : public std::runtime_error
{
public:
    explicit TableWriteError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Header row, then one row per entry. The file is replaced only once the new one is whole.
void WriteXlsxTable(const QString &path, const QString &sheetName,
                    const QList<TableColumn> &columns, const QList<QStringList> &rows);
// UTF-8 with a byte-order mark and CR LF rows, so that spreadsheet programs read the Chinese.
void WriteCsvTable(const QString &path, const QList<TableColumn> &columns,
                   const QList<QStringList> &rows);
QByteArray CsvBytes(const QList<TableColumn> &columns, const QList<QStringList> &rows);

} // namespace tav
