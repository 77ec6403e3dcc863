// Tables read from spreadsheet files, text files and the clipboard, and written back.
#include "safefile.h"
#include "tablefile.h"
#include "tablewriter.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <xlsxwriter.h>

using namespace tav;

namespace {

QString Fixture(const char *name)
{
    // TABLE_FIXTURES is a string literal joined at compile time with the slash; the name is taken
    // as Latin-1.
    return QStringLiteral(TABLE_FIXTURES "/") + QString::fromLatin1(name);
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    // WriteOnly truncates, so an existing file's bytes are replaced entirely.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The kind of error reading the file gives; -1 when it reads.
int ErrorKind(const QString &path)
{
    // Only TableError is caught; any other exception leaves the test. The kind comes back as an
    // int to compare with the int data columns.
    try {
        ReadTableFile(path);
    } catch (const TableError &e) {
        return int(e.kind());
    }
    return -1;
}

} // namespace

class TestTables : public QObject
{
    Q_OBJECT

private:
    // One temporary folder for the whole test object, shared by every slot and data row, so names
    // like list.csv are overwritten row after row; tests that check a folder's listing make their
    // own.
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }

private slots:
    // Both formats of the list made by a spreadsheet program read as the same cells.
    void spreadsheetFixtures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("xlsx") << Fixture("classlist.xlsx");
        QTest::newRow("xls") << Fixture("classlist.xls");
    }
    void spreadsheetFixtures()
    {
        QFETCH(QString, path);
        const QList<TableSheet> sheets = ReadTableFile(path);
        QCOMPARE(sheets.size(), 1);
        const TableSheet &sheet = sheets.first();
        QCOMPARE(sheet.name, QStringLiteral("学生名单"));
        QCOMPARE(sheet.rows.size(), 50);
        // The merged title keeps its text in the first cell only.
        QCOMPARE(sheet.rows.at(0), QStringList{QStringLiteral("三年级（2）班 学生名单")});
        QCOMPARE(sheet.rows.at(2), (QStringList{QStringLiteral("序号"), QStringLiteral("学号"),
                                                QStringLiteral("姓名"), QStringLiteral("性别"),
                                                QStringLiteral("家长电话")}));
        // A number cell reads as its digits, text keeps its leading zero.
        QCOMPARE(sheet.rows.at(3).mid(0, 3), (QStringList{"1", "1", QStringLiteral("赵子涵")}));
        QCOMPARE(sheet.rows.at(4).mid(0, 3), (QStringList{"2", "02", QStringLiteral("钱思远")}));
        // Row 23 has no name, and the name in row 48 keeps its ideographic space and trailing
        // space: cells are not trimmed.
        QCOMPARE(sheet.cell(23, 2), QString());
        QCOMPARE(sheet.cell(48, 2), QStringLiteral("\u3000欧阳娜娜 "));
        QCOMPARE(sheet.cell(48, 4), QStringLiteral("13900000046"));
    }

    // Shared strings, inline strings (the writer's low-memory mode), several sheets, numbers
    // with fractions and large whole numbers.
    void xlsxStringsAndSheets_data()
    {
        QTest::addColumn<bool>("inlineStrings");
        QTest::newRow("shared strings") << false;
        QTest::newRow("inline strings") << true;
    }
    void xlsxStringsAndSheets()
    {
        QFETCH(bool, inlineStrings);
        // libxlsxwriter takes a char path, so the name goes through the local 8-bit file encoding
        // here and back for the read.
        const QByteArray path = QFile::encodeName(file(QStringLiteral("made.xlsx")));
        lxw_workbook_options options = {};
        options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
        lxw_workbook *book = workbook_new_opt(path.constData(), &options);
        lxw_worksheet *first = workbook_add_worksheet(book, "一班");
        // Cells go in increasing row order, which the library's constant-memory mode needs, since
        // it writes out each row once a later one begins.
        worksheet_write_string(first, 0, 0, "学号", nullptr);
        worksheet_write_string(first, 0, 1, "姓名", nullptr);
        worksheet_write_number(first, 1, 0, 20240301, nullptr);
        worksheet_write_string(first, 1, 1, "张三", nullptr);
        worksheet_write_number(first, 2, 0, 2.5, nullptr);
        // Column 3 with column 2 left empty: the read fills the gap with empty strings, giving
        // four cells in that row.
        worksheet_write_string(first, 2, 3, "多行\n文字", nullptr);
        lxw_worksheet *hidden = workbook_add_worksheet(book, "隐藏");
        worksheet_write_string(hidden, 0, 0, "x", nullptr);
        worksheet_hide(hidden);
        workbook_add_worksheet(book, "空表");
        lxw_worksheet *third = workbook_add_worksheet(book, "二班");
        worksheet_write_string(third, 4, 2, "李四", nullptr);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);

        const QList<TableSheet> sheets = ReadTableFile(QFile::decodeName(path));
        QCOMPARE(sheets.size(), 2); // the hidden and the empty sheet are left out
        QCOMPARE(sheets.at(0).name, QStringLiteral("一班"));
        QCOMPARE(sheets.at(0).rows,
                 (QList<QStringList>{{QStringLiteral("学号"), QStringLiteral("姓名")},
                                     {"20240301", QStringLiteral("张三")},
                                     {"2.5", "", "", QStringLiteral("多行\n文字")}}));
        QCOMPARE(sheets.at(1).name, QStringLiteral("二班"));
        // Only cell (4, 2) is written, yet the sheet reads as five rows: the empty rows above it
        // are kept, so row numbers match the sheet's.
        QCOMPARE(sheets.at(1).rows.size(), 5);
        QCOMPARE(sheets.at(1).cell(4, 2), QStringLiteral("李四"));
    }

    // Text files: the encodings teachers' files come in, quoting, and separators.
    void textFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // One quoted cell with doubled quotes, a full-width comma and a line break, a short second
        // row, and a blank last line that the read must drop.
        const QString text = QStringLiteral("学号,姓名,备注\r\n1,张三,\"说\"\"好\"\"，\n再见\"\r\n"
                                            "2,李四\r\n\r\n");
        QStringEncoder gb18030("GB18030");
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QTest::newRow("UTF-8") << text.toUtf8();
        QTest::newRow("GB18030") << QByteArray(gb18030(text));
        QTest::newRow("UTF-16 with mark") << QByteArray(utf16(text));
        // Only the ASCII commas change; the full-width comma inside the quotes stays, so the
        // expected cells are the same for every row.
        QTest::newRow("semicolons")
            << QString(text).replace(QLatin1Char(','), QLatin1Char(';')).toUtf8();
        QTest::newRow("tabs, LF only") << QString(text)
                                              .replace(QLatin1Char(','), QLatin1Char('\t'))
                                              .replace("\r\n", "\n")
                                              .toUtf8();
    }
    void textFiles()
    {
        QFETCH(QByteArray, bytes);
        WriteBytes(file(QStringLiteral("list.csv")), bytes);
        const QList<TableSheet> sheets = ReadTableFile(file(QStringLiteral("list.csv")));
        QCOMPARE(sheets.size(), 1);
        // A text file has no sheet names, so the sheet takes the file name without its suffix.
        QCOMPARE(sheets.first().name, QStringLiteral("list"));
        // The second row stays at two cells; it is not padded to the header's three.
        QCOMPARE(sheets.first().rows,
                 (QList<QStringList>{
                     {QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("备注")},
                     {"1", QStringLiteral("张三"), QStringLiteral("说\"好\"，\n再见")},
                     {"2", QStringLiteral("李四")}}));
    }

    // What a spreadsheet puts on the clipboard: tabs, CR LF, a cell with a line break quoted;
    // a single column of names is one cell per line.
    void clipboardText()
    {
        const TableSheet copied = ParseTableText(
            QStringLiteral("1\t张三\t男\r\n2\t\"李\n四\"\t\r\n\t\t\r\n3\t王五, 小\t女\r\n"));
        QCOMPARE(copied.rows,
                 (QList<QStringList>{{"1", QStringLiteral("张三"), QStringLiteral("男")},
                                     {"2", QStringLiteral("李\n四")},
                                     {},
                                     {"3", QStringLiteral("王五, 小"), QStringLiteral("女")}}));
        QCOMPARE(ParseTableText(QStringLiteral("张三\n李四\n")).rows,
                 (QList<QStringList>{{QStringLiteral("张三")}, {QStringLiteral("李四")}}));
        // Text of blanks only gives no rows at all, unlike a blank row between filled ones.
        QVERIFY(ParseTableText(QStringLiteral(" \r\n\t\r\n")).rows.isEmpty());
        // A quote that opens a cell but never closes is a character of the name.
        QCOMPARE(
            ParseTableText(QStringLiteral("1\t\"小明\r\n2\t李四\r\n")).rows,
            (QList<QStringList>{{"1", QStringLiteral("\"小明")}, {"2", QStringLiteral("李四")}}));
    }

    // Files that cannot be a class list give a reason the window can name.
    void unreadableFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        const int damaged = int(TableError::Kind::Damaged);
        // Every row writes to bad.xlsx, so the kind must follow from the bytes and not the suffix:
        // the blanks-only text gives Empty like the empty file, not Damaged.
        QTest::newRow("empty file") << QByteArray() << int(TableError::Kind::Empty);
        QTest::newRow("blanks only") << QByteArray(" , \r\n,,\r\n") << int(TableError::Kind::Empty);
        QTest::newRow("zip cut short") << QByteArray("PK\x03\x04\x14\0\0\0garbage", 15) << damaged;
        QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        QTest::newRow("compound file of garbage") << compound + QByteArray(600, '\x07') << damaged;
        QTest::newRow("encrypted package")
            << compound + QByteArray(600, '\0') +
                   QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32)
            << int(TableError::Kind::Protected);
        QTest::newRow("binary") << QByteArray("\x01\x02\0\x03\xff\xfe\0\0abc", 11) << damaged;
    }
    void unreadableFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        WriteBytes(file(QStringLiteral("bad.xlsx")), bytes);
        QCOMPARE(ErrorKind(file(QStringLiteral("bad.xlsx"))), kind);
    }

    void unreadableFixturesAndPaths()
    {
        QCOMPARE(ErrorKind(Fixture("protected.xls")), int(TableError::Kind::Protected));
        // A path that does not exist gives Unreadable rather than Damaged.
        QCOMPARE(ErrorKind(file(QStringLiteral("missing.xls"))), int(TableError::Kind::Unreadable));
        // A package without a workbook, and one whose sheet is not XML.
        const QByteArray fixture = [] {
            QFile f(Fixture("classlist.xlsx"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!fixture.isEmpty());
        QByteArray broken = fixture;
        // Entry names in a zip package are stored uncompressed, so the raw replace reaches them;
        // the new name has the same length, so offsets stay valid and only the workbook part can
        // no longer be found.
        broken.replace("xl/workbook.xml", "xl/workbook.xmX");
        WriteBytes(file(QStringLiteral("noworkbook.xlsx")), broken);
        QCOMPARE(ErrorKind(file(QStringLiteral("noworkbook.xlsx"))),
                 int(TableError::Kind::Damaged));
        // Half the bytes, which cuts the package off before its end.
        WriteBytes(file(QStringLiteral("truncated.xlsx")), fixture.left(fixture.size() / 2));
        QCOMPARE(ErrorKind(file(QStringLiteral("truncated.xlsx"))), int(TableError::Kind::Damaged));
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0 << "12";
        // Ten digits stay digits with no exponent and whole values lose any fraction; only the
        // 1e20 row takes the exponent form.
        QTest::newRow("school number") << 2024030101.0 << "2024030101";
        QTest::newRow("fraction") << 12.5 << "12.5";
        QTest::newRow("negative") << -3.0 << "-3";
        QTest::newRow("huge") << 1e20 << "1e+20";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText(value), text);
    }

    // Written tables read back cell for cell; the CSV is UTF-8 with a mark and CR LF rows.
    void writtenTablesReadBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "class.xlsx";
        QTest::newRow("csv") << "class.csv";
    }
    void writtenTablesReadBack()
    {
        QFETCH(QString, name);
        const QList<TableColumn> columns = {{QStringLiteral("学号"), 8, true},
                                            {QStringLiteral("姓名"), 12},
                                            {QStringLiteral("评语"), 60, false, true}};
        // Row 0's comment has quotes, a full-width comma, leading spaces and line breaks; row 1's
        // empty comment reads back as a row of two cells; row 2's formula-like text must come back
        // as text, not its result.
        const QList<QStringList> rows = {
            {"1", QStringLiteral("张三"), QStringLiteral("张三：\n  你说\"好\"，很好。\n第二段")},
            {"2", QStringLiteral("李四"), QString()},
            {"007", QStringLiteral("王五"), QStringLiteral("=1+1")}};
        QTemporaryDir own;
        const QString path = own.filePath(name);
        // A file already at the path checks that the writer replaces it rather than failing or
        // appending.
        WriteBytes(path, "old content");
        if (name.endsWith(QLatin1String(".csv")))
            WriteCsvTable(path, columns, rows);
        else
            WriteXlsxTable(path, QStringLiteral("三/四班[1]"), columns, rows);
        const QList<TableSheet> sheets = ReadTableFile(path);
        QCOMPARE(sheets.size(), 1);
        // The number column holds numbers: 007 comes back as 7 from the spreadsheet.
        const QString third = name.endsWith(QLatin1String(".csv")) ? "007" : "7";
        QCOMPARE(sheets.first().rows,
                 (QList<QStringList>{
                     {QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("评语")},
                     rows.at(0),
                     {"2", QStringLiteral("李四")},
                     {third, QStringLiteral("王五"), QStringLiteral("=1+1")}}));
        if (name.endsWith(QLatin1String(".xlsx"))) {
            // The slash and brackets, which sheet names may not hold, become underscores.
            QCOMPARE(sheets.first().name, QStringLiteral("三_四班_1_"));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // The start is compared byte for byte, so the mark itself is checked rather than
            // skipped as a decoder would.
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF\xE5\xAD\xA6"));
            // Four rows, each ending in CR LF: the line breaks inside row 0's comment must stay
            // bare LF, or the count would be six.
            QCOMPARE(bytes.count("\r\n"), 4);
        }
        // Only the table is left in the folder: no temporary file stays behind.
        QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // A full disk or a failing sync while a table is written: the earlier table stays as it
    // was, nothing else is left in the folder, and the message gives the system's reason.
    void fullDiskKeepsTheEarlierTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::addColumn<qint64>("room");
        for (const char *name : {"class.xlsx", "class.csv"}) {
            // The row names tie room to the fault: 0 fails at once, 20 fails midway, and the sync
            // row uses -1 with EIO.
            QTest::addRow("%s, disk full at once", name) << name << ENOSPC << qint64(0);
            QTest::addRow("%s, disk full midway", name) << name << ENOSPC << qint64(20);
            QTest::addRow("%s, the sync fails", name) << name << EIO << qint64(-1);
        }
    }
    void fullDiskKeepsTheEarlierTable()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        QFETCH(qint64, room);
        QTemporaryDir own;
        const QString path = own.filePath(name);
        WriteBytes(path, "an earlier good table");
        const QList<TableColumn> columns = {{QStringLiteral("姓名"), 12},
                                            {QStringLiteral("评语"), 60, false, true}};
        const QList<QStringList> rows = {{QStringLiteral("张三"), QStringLiteral("很好。")}};
        SafeFile::setFault(SafeFile::Fault{error, room});
        // The guard clears the fault even when a check below returns early, so later tests write
        // without it.
        const auto clear = qScopeGuard([] { SafeFile::setFault(std::nullopt); });
        QString message;
        try {
            if (name.endsWith(QLatin1String(".csv")))
                WriteCsvTable(path, columns, rows);
            else
                WriteXlsxTable(path, QStringLiteral("一班"), columns, rows);
        } catch (const TableWriteError &e) {
            message = QString::fromStdString(e.what());
        }
        // A write that does not throw leaves message empty and fails here; the expected text
        // carries the system's wording for the error number.
        QCOMPARE(message, FileNotWrittenText(path, qt_error_string(error)));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("an earlier good table"));
        QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void writeFailureLeavesNothing()
    {
        // The folder does not exist, so the write cannot start; both writers must throw
        // TableWriteError.
        const QString path = file(QStringLiteral("no/such/folder/class.xlsx"));
        QVERIFY_THROWS_EXCEPTION(TableWriteError,
                                 WriteXlsxTable(path, QStringLiteral("x"), {{"a"}}, {{"1"}}));
        QVERIFY_THROWS_EXCEPTION(TableWriteError, WriteCsvTable(path, {{"a"}}, {{"1"}}));
    }
};

// The tables need no windows, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
