// The .xlsx reader: a zip package of XML parts, read through libzip and QXmlStreamReader.
#include "tableformats.h"

#include <QDir>
#include <QHash>
#include <QMap>
#include <QXmlStreamReader>
#include <memory>
#include <zip.h>

namespace tav {

namespace {

// No part of a class list comes near this; a larger part is a damaged or hostile package.
constexpr zip_uint64_t PartLimit = 256 * 1024 * 1024;

// Any fault in the package structure or its XML is reported as Damaged with the detail given.
[[noreturn]] void Damaged(const QString &detail)
{
    throw TableError(TableError::Kind::Damaged, detail);
}

struct ZipCloser
{
    // The archive is read-only, so it is closed without writing anything back.
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

class Package
{
public:
    // The bytes are kept in m_bytes because the buffer source reads straight from that memory, and
    // the 0 tells libzip not to free it.
    explicit Package(const QByteArray &bytes) : m_bytes(bytes)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *source =
            zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
        if (!source)
            Damaged(QString::fromUtf8(zip_error_strerror(&error)));
        // Once the open succeeds the archive owns the source; the source is freed here only when
        // the open fails.
        zip_t *zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!zip) {
            zip_source_free(source);
            const QString message = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            Damaged(message);
        }
        zip_error_fini(&error);
        m_zip.reset(zip);
    }

    bool has(const QString &name) const
    {
        // With flags 0 the name must match the stored path, folders included.
        return zip_name_locate(m_zip.get(), name.toUtf8().constData(), 0) >= 0;
    }

    QByteArray read(const QString &name) const
    {
        const QByteArray utf8 = name.toUtf8();
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The part must exist, be unencrypted and declare a size within PartLimit before any
        // memory is allocated for it. An encrypted member makes the whole file Protected, with the
        // part name as the detail.
        if (zip_stat(m_zip.get(), utf8.constData(), 0, &stat) != 0)
            Damaged(QStringLiteral("missing part ") + name);
        if (stat.encryption_method != ZIP_EM_NONE)
            throw TableError(TableError::Kind::Protected, name);
        if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > PartLimit)
            Damaged(QStringLiteral("part too large ") + name);
        zip_file_t *file = zip_fopen(m_zip.get(), utf8.constData(), 0);
        if (!file)
            Damaged(QString::fromUtf8(zip_strerror(m_zip.get())));
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        // A short read counts as damage, so a returned part always has its full declared size.
        if (got < 0 || zip_uint64_t(got) != stat.size)
            Damaged(QStringLiteral("cannot read ") + name);
        return data;
    }

private:
    QByteArray m_bytes; // the source reads from it for as long as the archive lives
    ZipPtr m_zip;
};

// The relationship targets of a part (the package itself for an empty name) by id: type and
// the target resolved against the folder of the part.
QHash<QString, QPair<QString, QString>> Relationships(const Package &package, const QString &part)
{
    // For "xl/workbook.xml" the folder is "xl/" and the relationships part is
    // "xl/_rels/workbook.xml.rels". For the empty name the slash index is -1, so the folder is
    // empty and the part is "_rels/.rels".
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    const QString folder = part.left(slash + 1);
    const QString relsName =
        folder + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
    QHash<QString, QPair<QString, QString>> result;
    if (!package.has(relsName))
        return result;
    QXmlStreamReader xml(package.read(relsName));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const auto attributes = xml.attributes();
        // External targets point outside the package and are not parts to read.
        if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        // A target starting with '/' is taken from the package root; any other target is relative
        // to the part's folder, and cleanPath folds "../". From "xl/", "worksheets/sheet1.xml"
        // becomes "xl/worksheets/sheet1.xml".
        const QString target = attributes.value(QLatin1String("Target")).toString();
        result.insert(attributes.value(QLatin1String("Id")).toString(),
                      {attributes.value(QLatin1String("Type")).toString(),
                       QDir::cleanPath(target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                                           : folder + target)});
    }
    return result;
}

// The text of a string item: its runs, without the phonetic guides some files carry.
QString ReadStringItem(QXmlStreamReader &xml)
{
    QString text;
    // The name of the enclosing element (si or is) is copied to a QString because the view
    // returned by name() does not stay valid after readNext.
    const QStringView end = xml.name();
    const QString endName = end.toString();
    // Counts open rPh elements, so t elements nested inside a phonetic guide are skipped.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == endName)
                break;
        }
    }
    return text;
}

QStringList SharedStrings(const Package &package, const QString &part)
{
    QStringList strings;
    // A workbook with no shared string part gives an empty list; any cell of type "s" then fails
    // in CellText as a bad index.
    if (part.isEmpty() || !package.has(part))
        return strings;
    QXmlStreamReader xml(package.read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        // A string's position in the list is the index that "s" cells give. Empty items are
        // appended too, so the indexes stay aligned.
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(ReadStringItem(xml));
    }
    if (xml.hasError())
        Damaged(xml.errorString());
    return strings;
}

// "BC12" -> column 54 (0-based), row 11; false when the reference is not one.
bool ParseReference(QStringView ref, int *column, int *row)
{
    // Letters count in base 26 with A as 1: "AA" gives 27 and column 26. Each loop stops as soon
    // as it passes the format's limits of 16384 columns and 1048576 rows, so the sums cannot
    // overflow.
    int c = 0, r = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > 16384)
            return false;
    }
    // A reference needs at least one letter followed by at least one digit: "12" and "AB" both
    // fail.
    if (i == 0 || i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit())
            return false;
        r = r * 10 + ref[i].digitValue();
        if (r > 1048576)
            return false;
    }
    *column = c - 1;
    *row = r - 1;
    // Row 0, as in "A0", is refused; the outputs are already written, but the only caller throws
    // on false.
    return r > 0;
}

QString CellText(const QString &type, const QString &value, const QStringList &shared)
{
    // The value of an "s" cell is an index into the shared strings.
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 0 || index >= shared.size())
            Damaged(QStringLiteral("bad shared string ") + value);
        return shared.at(index);
    }
    // A missing type means a number; "3.0" becomes "3", and text that does not parse as a number
    // is kept as it is.
    if (type.isEmpty() || type == QLatin1String("n")) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? NumberText(number) : value;
    }
    if (type == QLatin1String("b"))
        return value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return value; // "str" (a formula's text), "e" (an error), "d" (a date as text)
}

QList<QStringList> ReadSheet(const QByteArray &data, const QStringList &shared)
{
    // Rows are collected in a map keyed by row index because a sheet may skip rows; they are laid
    // out in order once the whole part has been read.
    QMap<int, QStringList> byRow;
    QXmlStreamReader xml(data);
    int nextRow = 0;
    int currentRow = -1;
    int nextColumn = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // The r attribute counts from 1. A row without a usable r attribute follows the
            // previous row, and the first one takes row 0.
            currentRow = ok && r > 0 && r <= 1048576 ? r - 1 : nextRow;
            nextRow = currentRow + 1;
            nextColumn = 0;
        } else if (xml.name() == QLatin1String("c")) {
            const auto attributes = xml.attributes();
            const QString type = attributes.value(QLatin1String("t")).toString();
            // A cell without a reference takes the column after the previous cell, and row 0 when
            // no row element came before it.
            int column = nextColumn, row = currentRow < 0 ? 0 : currentRow;
            const QStringView ref = attributes.value(QLatin1String("r"));
            if (!ref.isEmpty() && !ParseReference(ref, &column, &row))
                Damaged(QStringLiteral("bad cell reference ") + ref.toString());
            nextColumn = column + 1;
            QString value;
            bool inlineText = false;
            // Reads up to the end of this c element: v holds the stored value and is holds an
            // inline string, while other children such as a formula are passed over.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement()) {
                    if (xml.name() == QLatin1String("v")) {
                        value = xml.readElementText();
                    } else if (xml.name() == QLatin1String("is")) {
                        value = ReadStringItem(xml);
                        inlineText = true;
                    }
                } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                    break;
                }
            }
            // Cells with no value, such as those carrying only a style, are skipped so they do not
            // widen their row.
            if (value.isEmpty())
                continue;
            // Inline text is used as it stands; only stored values go through CellText.
            const QString text = inlineText ? value : CellText(type, value, shared);
            if (text.isEmpty())
                continue;
            // A later cell with the same reference overwrites the earlier one.
            QStringList &cells = byRow[row];
            if (cells.size() <= column)
                cells.resize(column + 1);
            cells[column] = text;
        }
    }
    if (xml.hasError())
        Damaged(xml.errorString());
    QList<QStringList> rows;
    if (!byRow.isEmpty()) {
        // Row indexes missing from the map stay empty lists, so positions hold: cells in rows 0
        // and 2 give three rows with an empty middle one.
        rows.resize(byRow.lastKey() + 1);
        for (auto it = byRow.cbegin(); it != byRow.cend(); ++it)
            rows[it.key()] = it.value();
    }
    TrimTrailingEmpty(rows);
    return rows;
}

} // namespace

QList<TableSheet> ReadXlsx(const QByteArray &bytes)
{
    const Package package(bytes);
    // Used when the package's root relationships name no officeDocument part.
    QString workbook = QStringLiteral("xl/workbook.xml");
    for (const auto &[type, target] : Relationships(package, QString())) {
        if (type.endsWith(QLatin1String("/officeDocument")))
            workbook = target;
    }
    if (!package.has(workbook))
        Damaged(QStringLiteral("no workbook"));
    const auto parts = Relationships(package, workbook);
    QString sharedPart;
    for (const auto &[type, target] : parts) {
        if (type.endsWith(QLatin1String("/sharedStrings")))
            sharedPart = target;
    }
    const QStringList shared = SharedStrings(package, sharedPart);

    QList<TableSheet> sheets;
    QXmlStreamReader xml(package.read(workbook));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        const auto attributes = xml.attributes();
        // A missing state attribute means visible; any other state, such as hidden, skips the
        // sheet.
        if (!attributes.value(QLatin1String("state")).isEmpty() &&
            attributes.value(QLatin1String("state")) != QLatin1String("visible"))
            continue;
        QString id;
        // The relationship id is matched on its local name, so its namespace prefix does not
        // matter.
        for (const QXmlStreamAttribute &attribute : attributes) {
            if (attribute.name() == QLatin1String("id"))
                id = attribute.value().toString();
        }
        // An id with no relationship gives an empty pair, which fails the worksheet test below, so
        // that sheet is skipped.
        const auto part = parts.value(id);
        if (!part.first.endsWith(QLatin1String("/worksheet")) || !package.has(part.second))
            continue; // chart sheets and the like hold no cells
        TableSheet sheet;
        sheet.name = attributes.value(QLatin1String("name")).toString();
        sheet.rows = ReadSheet(package.read(part.second), shared);
        sheets.append(sheet);
    }
    // An XML error in the workbook part ends the loop early, and it is reported here instead of
    // returning only the sheets read so far.
    if (xml.hasError())
        Damaged(xml.errorString());
    return sheets;
}

} // namespace tav
