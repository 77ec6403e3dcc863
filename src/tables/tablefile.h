#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tav {

// One sheet of a spreadsheet or text table as text cells: numbers are written as a person would
// type them ("12", not "12.0"), trailing empty cells and rows are dropped.
struct TableSheet
{
    QString name;
    QList<QStringList> rows;

    QString cell(int row, int column) const { return rows.value(row).value(column); }
    int columnCount() const;
};

// Why a table could not be read. The window that asked turns the kind into its message.
class TableError : public std::runtime_error
{
public:
    enum class Kind
    {
        Unreadable, // the file cannot be opened or read at all
        Damaged,    // not a table this program reads, or broken inside
        Protected,  // a password keeps the content
        Empty       // readable, but holds no cell with text
    };
    TableError(Kind kind, const QString &detail)
        : std::runtime_error(detail.toStdString()), m_kind(kind), m_detail(detail)
    {
    }
    Kind kind() const { return m_kind; }
    QString detail() const { return m_detail; }

private:
    Kind m_kind;
    QString m_detail;
};

// Reads every visible sheet that holds text. The format is taken from the content, not the
// name: .xlsx, .xls, or text (CSV or tab-separated; UTF-8, UTF-16 or GB18030).
QList<TableSheet> ReadTableFile(const QString &path);

// Text as a spreadsheet puts it on the clipboard (tab-separated) or as a CSV file holds it.
TableSheet ParseTableText(const QString &text);

// Text file bytes: a byte-order mark wins, then UTF-8 when the bytes are valid UTF-8, else
// GB18030.
QString DecodeTableText(const QByteArray &bytes);

// Whole numbers as digits, others with up to 15 significant digits.
QString NumberText(double value);

} // namespace tav
