// The current student's comment: loading it into the editor, saving it, the save prompt, the
// earlier comments of the same student in other classes, the first steps shown while there is
// no student, and the comment's form of address.
#include "commentpane.h"
#include "conversion.h"
#include "datamodule.h"
#include "language.h"
#include "messagebox.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "richedit.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "settings.h"
#include "stringhelpers.h"
#include "transaction.h"

#include <QAction>
#include <QBuffer>
#include <QLabel>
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

const char *const kNoClassYet =
    "开始使用\n"
    "\n"
    "1. 添加班级：菜单“班级管理(C)”→“添加班级(N)”（Alt+C，N），填写班级名称、年度、学期和"
    "班主任。\n"
    "2. 添加学生：菜单“班级管理(C)”→“导入学生名单(I)...”（Alt+C，I）从表格一次导入全班名单，"
    "或用“添加一名学生(A)”（Alt+C，A）逐个添加。\n"
    "3. 撰写评语：Ctrl+1 至 Ctrl+9 打开例句分类，方向键选择，回车或空格插入；Ctrl+0 或 F12 "
    "回到评语编辑框；Ctrl+S 保存，Ctrl+PageDown 到下一个学生。\n"
    "4. 打印：菜单“文件(F)”→“打印全班评语(B)...”。\n"
    "\n"
    "详见帮助（Ctrl+H）中的“开始使用”。";

const char *const kNoStudentYet =
    "本班还没有学生。\n"
    "\n"
    "菜单“班级管理(C)”→“导入学生名单(I)...”（Alt+C，I）从表格一次导入全班名单，"
    "或用“添加一名学生(A)”（Alt+C，A）逐个添加。";

const char *const kNoClassChosen = "请选择一个班级：菜单“选择(S)”→“选择当前班级(C)”（Alt+S，C）。";

} // namespace

CommentPane::StudentView CommentPane::ReadStudentView(const TStudentInfo &selection) const
{
    StudentView view;
    QBuffer stored;
    stored.open(QIODevice::ReadWrite);
    Query query(&m_data.Conn);
    LoadRemark(query, stored, selection.StudentId, selection.ClassId);
    view.comment = stored.data();
    ReadEarlierComments(selection, &view);
    return view;
}

void CommentPane::ShowStudentView(const StudentView &view)
{
    // Whatever was unsaved is given up now, and its draft with it.
    m_drafts->Drop();
    QString failure = view.conversionFailure;
    LoadCommentIntoEditor(view.comment, &failure);
    m_hooks.showEarlierComments(view.earlier);
    m_items.editor->setModified(false);
    m_hooks.showCaption();
    if (m_items.editor->plainTextMode())
        m_hooks.showHint(QStringLiteral(
            "纯文本评语不保存格式：粗体、斜体、下划线和颜色不可用，字体和字号用于整篇评语"));
    ReportConversionFailure(failure);
    emit studentShown();
}

void CommentPane::ShowCurrentStudent()
{
    // The comment and every earlier one go through the conversion library.
    const ConversionLibraryHold hold;
    ShowStudentView(ReadStudentView(m_selection.current()));
}

void CommentPane::ReportConversionFailure(const QString &failure)
{
    if (failure.isEmpty())
        return;
    m_hooks.showHint(
        QStringLiteral("文本转换库不可用：评语由本程序自带的读取方法显示，内容完整，可照常保存。"));
    // Once a run: every comment after it is read the same way.
    if (m_conversionFailureShown)
        return;
    m_conversionFailureShown = true;
    MessageBox::show(failure + QStringLiteral("\n\n评语由本程序自带的读取方法显示，内容完整，"
                                              "可照常修改和保存。"),
                     ErrorCaption(), MessageBox::Icon::Error);
}

void CommentPane::LoadCommentIntoEditor(const QByteArray &bytes, QString *conversionFailure)
{
    TRichEdit *editor = m_items.editor;
    m_shownRich = bytes.startsWith("{\\rtf");
    if (m_options.PureTextOnly) {
        editor->setPlainTextMode(true);
        // The loaded text takes the caret's attributes; a plain comment has none of its own.
        editor->setCurrentCharFormat(QTextCharFormat());
        // Never an empty editor for a comment that is there: what a save would write over.
        QString failure;
        const QByteArray text = ConvertRtfBytesToText(bytes, &failure);
        if (conversionFailure && !failure.isEmpty())
            *conversionFailure = failure;
        editor->setPlainText(EditorLines(FromGbk(text)));
    } else {
        editor->setPlainTextMode(false);
        if (bytes.isEmpty())
            editor->clear();
        else if (!ReadRtf(bytes, editor->document()))
            editor->setPlainText(EditorLines(FromGbk(bytes))); // a comment saved as plain text
    }
    editor->document()->clearUndoRedoStacks();
    editor->setReadOnly(false);

    // The caret waits at the end, where the next sentence belongs; the view shows the start.
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
    editor->verticalScrollBar()->setValue(0);
    if (editor->plainTextMode()) {
        // Font changes apply to the whole comment: the text follows the editor's font alone.
        ApplyPlainFont();
    } else {
        const QFont pyfont = m_options.pyfont.toQFont();
        QTextCharFormat format;
        format.setFont(pyfont);
        format.setForeground(m_options.pyfont.qcolor());
        editor->setCurrentCharFormat(format);
        editor->setFont(pyfont);
    }
}

void CommentPane::ReadEarlierComments(const TStudentInfo &selection, StudentView *view) const
{
    Query query(&m_data.Conn);
    if (m_options.thewaytoidentifystudent == 0) {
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

void CommentPane::BitBtn_saveClick()
{
    SaveComment();
}

QByteArray CommentPane::CommentBytes() const
{
    QBuffer stream;
    if (m_items.editor->plainTextMode()) {
        TextToStream(m_items.editor->toPlainText(), stream);
        return stream.data();
    }
    return WriteRtf(m_items.editor->document());
}

bool CommentPane::SaveComment()
{
    if (!IsStudentSelected()) {
        MessageBox::show(QStringLiteral("请先选择一名学生"), QStringLiteral("提示"),
                         MessageBox::Icon::Information);
        return false;
    }
    TRichEdit *editor = m_items.editor;
    // Formatting written in rich-text mode is given up only when the teacher says so.
    if (editor->plainTextMode() && m_shownRich &&
        MessageBox::show(QStringLiteral("这条评语原来带有格式（字体、字号、颜色等）。以纯文本保存将"
                                        "去掉这些格式。\n仍然以纯文本保存吗？"),
                         QStringLiteral("保存"), MessageBox::Icon::Question,
                         MessageBox::Buttons::YesNo,
                         MessageBox::Result::No) != MessageBox::Result::Yes)
        return false;
    QByteArray bytes = CommentBytes();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);

    const TStudentInfo &current = m_selection.current();
    Tdm &data = m_data;
    try {
        Transaction transaction(data.Conn);
        Query query(&data.Conn);
        // Another tool may have removed the student; a comment without its student would be
        // lost, so the save fails and the text stays in the editor.
        query.setSql(QStringLiteral("select id from student where id=? and classid=?"));
        query.bind(current.StudentId).bind(current.ClassId);
        query.open();
        if (query.recordCount() == 0)
            throw DbError(QStringLiteral("该学生已不在当前班级中。"));
        SaveRemark(query, stream, current.StudentId, current.ClassId);
        // The draft goes with the same commit: never a saved comment and its draft apart.
        if (RecoveryStore(data.Conn).HasTable())
            RecoveryStore::RemoveWithin(query, current.ClassId, current.StudentId);
        transaction.commit();
    } catch (const std::exception &e) {
        MessageBox::show(QStringLiteral("保存失败！\n\r错误信息：\n\r") + ErrorText(e),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return false;
    }
    m_drafts->Saved();
    m_shownRich = !editor->plainTextMode();
    editor->setModified(false);
    editor->setFocus();
    m_hooks.saved();
    if (m_options.ShowSaveMessages != 0) {
        MessageBox::show(QStringLiteral("保存成功！"), QStringLiteral("系统信息"),
                         MessageBox::Icon::Information);
    } else {
        m_hooks.showHint(QStringLiteral("保存成功！（%1）").arg(current.StudentName));
    }
    return true;
}

void CommentPane::BitBtn_refreshClick()
{
    if (MessageBox::show(QStringLiteral("确信要恢复到上次保存时的状态吗？"), QStringLiteral("确认"),
                         MessageBox::Icon::Question, MessageBox::Buttons::OkCancel,
                         MessageBox::Result::Cancel) == MessageBox::Result::Ok)
        ShowCurrentStudent();
}

bool CommentPane::AskToSaveComment()
{
    if (!m_items.editor->modified())
        return true;
    const MessageBox::Result answer = MessageBox::show(
        QStringLiteral("当前学生评语已修改，但您尚未保存。是否保存？"), QStringLiteral("保存"),
        MessageBox::Icon::Question, MessageBox::Buttons::YesNoCancel, MessageBox::Result::Yes);
    if (answer == MessageBox::Result::Cancel)
        return false;
    // A save that fails keeps the teacher where they are, with the edits and the message.
    if (answer == MessageBox::Result::Yes && m_items.save->isEnabled())
        return SaveComment();
    return true;
}

QString CommentPane::FirstStepsText() const
{
    if (IsStudentSelected())
        return {};
    if (IsClassSelected(m_selection.current()))
        return QString::fromUtf8(kNoStudentYet);
    if (m_data.Conn.connectionString().isEmpty())
        return {};
    try {
        Query query(&m_data.Conn);
        query.setSql(QStringLiteral("select classid from class limit 1"));
        query.open();
        return QString::fromUtf8(query.recordCount() == 0 ? kNoClassYet : kNoClassChosen);
    } catch (const DbError &) {
        // An unreadable store was reported where it was opened; no advice is better than wrong.
        return {};
    }
}

void CommentPane::UpdateFirstSteps()
{
    m_items.editor->setPlaceholderText(FirstStepsText());
}

void CommentPane::UpdateCommentAddress()
{
    const bool student = IsStudentSelected();
    const Address form = student ? AddressOf(m_items.editor->toPlainText()) : Address::None;
    if (!student)
        m_items.address->clear();
    else
        m_items.address->setText(QStringLiteral("称呼：") + (form == Address::None
                                                                 ? QStringLiteral("未定")
                                                                 : AddressWord(form)));
    if (form == m_commentAddress)
        return;
    m_commentAddress = form;
    m_hooks.addressChanged();
}

QString CommentPane::InCommentAddress(const QString &text)
{
    if (!m_options.UnifyAddress)
        return text;
    const QString converted = InAddress(text, m_commentAddress);
    if (converted != text)
        m_hooks.showHint(
            QStringLiteral("插入的文字已改用评语的称呼“%1”").arg(AddressWord(m_commentAddress)));
    return converted;
}

} // namespace tav
