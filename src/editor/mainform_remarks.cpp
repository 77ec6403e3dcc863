// The current student's comment: loading it into the editor, saving it, the save prompt, and
// the earlier comments of the same student in other classes.
#include "appcontext.h"
#include "conversion.h"
#include "datamodule.h"
#include "language.h"
#include "mainform.h"
#include "messagebox.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "settings.h"
#include "stringhelpers.h"
#include "transaction.h"

#include <QAction>
#include <QBuffer>
#include <QScrollBar>
#include <QTextCursor>
#include <stdexcept>

namespace tav {

namespace {

// Editor lines from CR LF text: a final line break adds no empty line.
QString EditorLines(const QString &text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    return lines;
}

QString ErrorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

Tmainform::TStudentView Tmainform::ReadStudentView(const TStudentInfo &selection)
{
    TStudentView view;
    QBuffer stored;
    stored.open(QIODevice::ReadWrite);
    Query query(&m_data.Conn);
    LoadRemark(query, stored, selection.StudentId, selection.ClassId);
    view.comment = stored.data();
    ReadEarlierComments(selection, &view);
    return view;
}

void Tmainform::ShowStudentView(const TStudentView &view)
{
    // Whatever was unsaved is given up now, and its draft with it.
    m_recovery->Drop();
    QString failure = view.conversionFailure;
    LoadCommentIntoEditor(view.comment, &failure);
    ShowEarlierComments(view.earlier);
    RTFPY->setModified(false);
    ShowSelectionCaption(CurrentSelection());
    if (RTFPY->plainTextMode())
        ShowHintInStatusBar(QStringLiteral(
            "纯文本评语不保存格式：粗体、斜体、下划线和颜色不可用，字体和字号用于整篇评语"));
    ReportConversionFailure(failure);
    ScheduleRecoveryOffer();
}

void Tmainform::ShowCurrentStudent()
{
    // The comment and every earlier one go through the conversion library.
    const ConversionLibraryHold hold;
    ShowStudentView(ReadStudentView(CurrentSelection()));
}

bool Tmainform::MoveToStudent(const TStudentInfo &next)
{
    const ConversionLibraryHold hold;
    TStudentView view;
    try {
        view = ReadStudentView(next);
    } catch (const std::exception &e) {
        // Nothing moved: the selection and the editor still belong together, so a save
        // still writes the text shown to the student it was read from.
        MessageBox::show(QStringLiteral("读取学生评语失败，仍停留在当前学生。\n\r错误信息：\n\r") +
                             ErrorText(e),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return false;
    }
    CommitSelection(next);
    ShowStudentView(view);
    return true;
}

void Tmainform::ReportConversionFailure(const QString &failure)
{
    if (failure.isEmpty())
        return;
    ShowHintInStatusBar(
        QStringLiteral("文本转换库不可用：评语由本程序自带的读取方法显示，内容完整，可照常保存。"));
    // Once a run: every comment after it is read the same way.
    if (m_conversionFailureShown)
        return;
    m_conversionFailureShown = true;
    MessageBox::show(failure + QStringLiteral("\n\n评语由本程序自带的读取方法显示，内容完整，"
                                              "可照常修改和保存。"),
                     ErrorCaption(), MessageBox::Icon::Error);
}

void Tmainform::LoadCommentIntoEditor(const QByteArray &bytes, QString *conversionFailure)
{
    m_shownRich = bytes.startsWith("{\\rtf");
    if (m_context.options.PureTextOnly) {
        RTFPY->setPlainTextMode(true);
        // The loaded text takes the caret's attributes; a plain comment has none of its own.
        RTFPY->setCurrentCharFormat(QTextCharFormat());
        // Never an empty editor for a comment that is there: what a save would write over.
        QString failure;
        const QByteArray text = ConvertRtfBytesToText(bytes, &failure);
        if (conversionFailure && !failure.isEmpty())
            *conversionFailure = failure;
        RTFPY->setPlainText(EditorLines(FromGbk(text)));
    } else {
        RTFPY->setPlainTextMode(false);
        if (bytes.isEmpty())
            RTFPY->clear();
        else if (!ReadRtf(bytes, RTFPY->document()))
            RTFPY->setPlainText(EditorLines(FromGbk(bytes))); // a comment saved as plain text
    }
    RTFPY->document()->clearUndoRedoStacks();
    RTFPY->setReadOnly(false);

    // The caret waits at the end, where the next sentence belongs; the view shows the start.
    QTextCursor cursor = RTFPY->textCursor();
    cursor.movePosition(QTextCursor::End);
    RTFPY->setTextCursor(cursor);
    RTFPY->verticalScrollBar()->setValue(0);
    if (RTFPY->plainTextMode()) {
        // Font changes apply to the whole comment: the text follows the editor's font alone.
        ApplyPlainFont();
    } else {
        const QFont pyfont = m_context.options.pyfont.toQFont();
        QTextCharFormat format;
        format.setFont(pyfont);
        format.setForeground(m_context.options.pyfont.qcolor());
        RTFPY->setCurrentCharFormat(format);
        RTFPY->setFont(pyfont);
    }
}

void Tmainform::ReadEarlierComments(const TStudentInfo &selection, TStudentView *view)
{
    Query query(&m_data.Conn);
    if (m_context.options.thewaytoidentifystudent == 0) {
        query.setSql(QStringLiteral(
            "select * from remark,class where class.classid=remark.classid and id=? and "
            "remark.classid<>? order by classyear,term"));
        query.bind(selection.StudentId).bind(selection.ClassId);
    } else {
        query.setSql(QStringLiteral(
            "select * from remark,student,class where remark.classid=student.classid and "
            "remark.id=student.id and class.classid=remark.classid and name=? and "
            "remark.classid<>?"));
        query.bind(selection.StudentName).bind(selection.ClassId);
    }
    query.open();

    QStringList lines;
    int number = 0;
    for (query.first(); !query.eof(); query.next()) {
        ++number;
        const int term = query.fieldByName(QStringLiteral("term")).asInteger();
        if (term == 1 || term == 2) {
            lines.append(QStringLiteral("%1、   %2%3%4")
                             .arg(number)
                             .arg(query.fieldByName(QStringLiteral("classyear")).asInteger())
                             .arg(term == 1 ? QStringLiteral("年度 上学期 ")
                                            : QStringLiteral("年度 下学期 "),
                                  query.fieldByName(QStringLiteral("classname")).asString()));
        }
        try {
            const QByteArray remark = query.fieldByName(QStringLiteral("remark")).asBytes();
            QString failure;
            lines.append(EditorLines(ConvertRtfToText(FromGbk(remark), &failure)));
            if (!failure.isEmpty())
                view->conversionFailure = failure;
        } catch (const std::exception &) {
            // This comment is left out; the others still show.
        }
    }
    view->earlier = lines.join(QLatin1Char('\n'));
}

void Tmainform::ShowEarlierComments(const QString &text)
{
    m_panels->ShowEarlierComments(text);
}

void Tmainform::BitBtn_saveClick()
{
    SaveComment();
}

QByteArray Tmainform::CommentBytes() const
{
    QBuffer stream;
    if (RTFPY->plainTextMode()) {
        TextToStream(RTFPY->toPlainText(), stream);
        return stream.data();
    }
    return WriteRtf(RTFPY->document());
}

bool Tmainform::SaveComment()
{
    if (!IsStudentSelected()) {
        MessageBox::show(QStringLiteral("请先选择一名学生"), QStringLiteral("提示"),
                         MessageBox::Icon::Information);
        return false;
    }
    // Formatting written in rich-text mode is given up only when the teacher says so.
    if (RTFPY->plainTextMode() && m_shownRich &&
        MessageBox::show(QStringLiteral("这条评语原来带有格式（字体、字号、颜色等）。以纯文本保存将"
                                        "去掉这些格式。\n仍然以纯文本保存吗？"),
                         QStringLiteral("保存"), MessageBox::Icon::Question,
                         MessageBox::Buttons::YesNo,
                         MessageBox::Result::No) != MessageBox::Result::Yes)
        return false;
    QByteArray bytes = CommentBytes();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);

    Tdm &data = m_data;
    try {
        Transaction transaction(data.Conn);
        Query query(&data.Conn);
        // Another tool may have removed the student; a comment without its student would be
        // lost, so the save fails and the text stays in the editor.
        query.setSql(QStringLiteral("select id from student where id=? and classid=?"));
        query.bind(CurrentSelection().StudentId).bind(CurrentSelection().ClassId);
        query.open();
        if (query.recordCount() == 0)
            throw DbError(QStringLiteral("该学生已不在当前班级中。"));
        SaveRemark(query, stream, CurrentSelection().StudentId, CurrentSelection().ClassId);
        // The draft goes with the same commit: never a saved comment and its draft apart.
        if (RecoveryStore(data.Conn).HasTable())
            RecoveryStore::RemoveWithin(query, CurrentSelection().ClassId,
                                        CurrentSelection().StudentId);
        transaction.commit();
    } catch (const std::exception &e) {
        MessageBox::show(QStringLiteral("保存失败！\n\r错误信息：\n\r") + ErrorText(e),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return false;
    }
    m_recovery->Saved();
    m_shownRich = !RTFPY->plainTextMode();
    RTFPY->setModified(false);
    RTFPY->setFocus();
    RecountSentenceUse();
    if (m_context.options.ShowSaveMessages != 0) {
        MessageBox::show(QStringLiteral("保存成功！"), QStringLiteral("系统信息"),
                         MessageBox::Icon::Information);
    } else {
        ShowHintInStatusBar(QStringLiteral("保存成功！（%1）").arg(CurrentSelection().StudentName));
    }
    return true;
}

void Tmainform::BitBtn_refreshClick()
{
    if (MessageBox::show(QStringLiteral("确信要恢复到上次保存时的状态吗？"), QStringLiteral("确认"),
                         MessageBox::Icon::Question, MessageBox::Buttons::OkCancel,
                         MessageBox::Result::Cancel) == MessageBox::Result::Ok)
        ShowCurrentStudent();
}

bool Tmainform::AskToSaveComment()
{
    if (!RTFPY->modified())
        return true;
    const MessageBox::Result answer = MessageBox::show(
        QStringLiteral("当前学生评语已修改，但您尚未保存。是否保存？"), QStringLiteral("保存"),
        MessageBox::Icon::Question, MessageBox::Buttons::YesNoCancel, MessageBox::Result::Yes);
    if (answer == MessageBox::Result::Cancel)
        return false;
    // A save that fails keeps the teacher where they are, with the edits and the message.
    if (answer == MessageBox::Result::Yes && BitBtn_save->isEnabled())
        return SaveComment();
    return true;
}

} // namespace tav
