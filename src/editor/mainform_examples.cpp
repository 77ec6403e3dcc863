// The example viewers: the three levels of example comments from the active library.
#include "datamodule.h"
#include "exampleloader.h"
#include "mainform.h"
#include "richtexthelpers.h"
#include "settings.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTextEdit>

namespace tav {

namespace {

// Blocks copying out of the example viewers: a key press that is Control itself, or that comes
// with Control held, is eaten and the clipboard emptied, so Ctrl+C and similar leave nothing to
// paste.
class CopyBlocker : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only what reaches the viewer as a key is swallowed: the window's own shortcuts (Ctrl+F,
    // Ctrl+H) are taken before that and keep working here.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Control || (key->modifiers() & Qt::ControlModifier)) {
                // The clipboard is cleared as soon as Control goes down, before any second key
                // arrives.
                QApplication::clipboard()->clear();
                return true;
            }
        }
        // All other events take the default route unchanged.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void InstallCopyBlocker(QWidget *viewer)
{
    // The filter is parented to the viewer, so it is destroyed along with it.
    viewer->installEventFilter(new CopyBlocker(viewer));
}

// Each row gives a number line such as "1、   " followed by its text. Two rows "a" and "b" give "1、
// \na\n2、   \nb".
QString ReadExampleText(Query &query, quint8 level)
{
    query.setSql(QStringLiteral("select * from remark_example where lx=?"));
    query.bind(int(level));
    query.open();
    QStringList lines;
    int number = 0;
    for (query.first(); !query.eof(); query.next()) {
        lines.append(QString::number(++number) + QStringLiteral("、   "));
        try {
            QString text = query.fieldByName(QStringLiteral("remark")).asString();
            // "\r\n" is replaced before a lone '\r'; the other order would turn each "\r\n" into
            // two line breaks.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            lines.append(text);
        } catch (const std::exception &) {
            // Only the number line for a text that cannot be read.
        }
    }
    query.close();
    return lines.join(QLatin1Char('\n'));
}

void Tmainform::LoadExamplePanels()
{
    // One query object serves all three levels; ReadExampleText re-sets and closes it each time.
    Query query(&dm().ADOConn);
    QStringList examples;
    for (quint8 level = 0; level < 3; ++level)
        examples << ReadExampleText(query, level);
    FillExamplePanels(examples);
}

void Tmainform::FillExamplePanels(const QStringList &examples)
{
    TRichEdit *const viewers[] = {RTF0, RTF1, RTF2};
    const int progress[] = {80, 86, 95};
    for (int level = 0; level < 3; ++level) {
        viewers[level]->setPlainText(examples.value(level));
        // The progress bar advances to a fixed point after each level is filled.
        ProgressBar->setValue(progress[level]);
    }
    // Lets the progress bar and the filled viewers paint before the slower formatting below.
    QCoreApplication::processEvents();

    const QFont font = UserOptions.examplefont.toQFont();
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(UserOptions.examplefont.qcolor());
    // The old comment viewer RTFOldPY takes the example font too, but keeps its blank lines.
    for (TRichEdit *viewer : {RTFOldPY, RTF0, RTF1, RTF2}) {
        viewer->setFont(font);
        viewer->setCurrentCharFormat(format);
    }
    for (TRichEdit *viewer : {RTF0, RTF1, RTF2})
        RemoveBlankLines(viewer);
    for (TRichEdit *viewer : {RTFOldPY, RTF0, RTF1, RTF2}) {
        // Puts the caret at the start of every viewer.
        int line = 1;
        int column = 1;
        SetCaretLineColumn(viewer, line, column);
    }
}

} // namespace tav
