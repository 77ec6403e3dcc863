#include "tablefile.h"

#include "tableformats.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>

namespace tav {

int TableSheet::columnCount() const
{
    qsizetype count = 0;
    for (const QStringList &row : rows)
        count = std::max(count, row.size());
    return int(count);
}

QString NumberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString DecodeTableText(const QByteArray &bytes)
{
    if (std::optional<QStringConverter::Encoding> marked =
            QStringConverter::encodingForData(bytes)) {
        QStringDecoder decode(*marked);
        return decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb18030("GB18030");
    return gb18030(bytes);
}

namespace {

// The separator of the first lines: a tab, a comma or a semicolon, whichever comes most often
// outside quotes; a tab wins a tie, as spreadsheets copy with tabs.
QChar GuessSeparator(const QString &text)
{
    int tabs = 0, commas = 0, semicolons = 0, lines = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size() && lines < 20; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\t'))
            ++tabs;
        else if (c == QLatin1Char(','))
            ++commas;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char('\n'))
            ++lines;
    }
    if (tabs >= commas && tabs >= semicolons && tabs > 0)
        return QLatin1Char('\t');
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

void TrimRow(QStringList &row)
{
    while (!row.isEmpty() && row.constLast().trimmed().isEmpty())
        row.removeLast();
}

} // namespace

void TrimTrailingEmpty(QList<QStringList> &rows)
{
    for (QStringList &row : rows)
        TrimRow(row);
    while (!rows.isEmpty() && rows.constLast().isEmpty())
        rows.removeLast();
}

namespace {

// Rows of cells; with quotes, a cell that starts with a quote runs to its closing quote, line
// breaks and separators included. False when a quoted cell never closes.
bool ParseRows(const QString &text, QChar separator, bool quotes, TableSheet &sheet)
{
    QStringList row;
    QString cell;
    bool quoted = false;
    bool rowStarted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (quotes && c == QLatin1Char('"') && cell.isEmpty()) {
            quoted = true;
            rowStarted = true;
        } else if (c == separator) {
            row.append(cell);
            cell.clear();
            rowStarted = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            row.append(cell);
            cell.clear();
            sheet.rows.append(row);
            row.clear();
            rowStarted = false;
        } else {
            cell += c;
            rowStarted = true;
        }
    }
    if (rowStarted || !cell.isEmpty()) {
        row.append(cell);
        sheet.rows.append(row);
    }
    return !quoted;
}

} // namespace

TableSheet ParseTableText(const QString &text)
{
    const QChar separator = GuessSeparator(text);
    TableSheet sheet;
    // A quote that opens a cell and never closes belongs to the text itself: the text is read
    // again with quotes as plain characters.
    if (!ParseRows(text, separator, true, sheet)) {
        sheet.rows.clear();
        ParseRows(text, separator, false, sheet);
    }
    TrimTrailingEmpty(sheet.rows);
    return sheet;
}

QList<TableSheet> ReadTableFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TableError(TableError::Kind::Unreadable, file.errorString());
    // Class lists are small; anything this large is not one.
    constexpr qint64 Limit = 64 * 1024 * 1024;
    if (file.size() > Limit)
        throw TableError(TableError::Kind::Damaged, QStringLiteral("file too large"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TableError(TableError::Kind::Unreadable, file.errorString());

    QList<TableSheet> sheets;
    if (bytes.startsWith("PK\x03\x04")) {
        sheets = ReadXlsx(bytes);
    } else if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        // An encrypted .xlsx is a compound file holding the package under this stream name.
        if (bytes.contains(
                QByteArray::fromRawData("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32)))
            throw TableError(TableError::Kind::Protected, QStringLiteral("encrypted package"));
        sheets = ReadXls(path);
    } else {
        if (bytes.contains('\0') && !QStringConverter::encodingForData(bytes))
            throw TableError(TableError::Kind::Damaged, QStringLiteral("binary content"));
        const QString text = DecodeTableText(bytes);
        // Web pages and XML spreadsheets saved under a table's name are not text tables.
        if (text.trimmed().startsWith(QLatin1Char('<')))
            throw TableError(TableError::Kind::Damaged, QStringLiteral("markup"));
        TableSheet sheet = ParseTableText(text);
        sheet.name = QFileInfo(path).completeBaseName();
        sheets.append(sheet);
    }
    sheets.removeIf([](const TableSheet &s) { return s.rows.isEmpty(); });
    if (sheets.isEmpty())
        throw TableError(TableError::Kind::Empty, QStringLiteral("no cells"));
    return sheets;
}

} // namespace tav
