// Drafts of the comment being written, so that a crash or a power cut loses nothing, and what
// the window says about the store once it is up.
#include "draftrecovery.h"

#include "classupgrade.h"
#include "commentpane.h"
#include "connectionstring.h"
#include "datamodule.h"
#include "messagebox.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "richedit.h"
#include "selection.h"
#include "settings.h"
#include "storeaccess.h"
#include "storeindexes.h"
#include "transaction.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTimer>

namespace tav {

namespace {

// The caption shared by the dialog offered after the start and the dialog offered for each later
// student.
const QString kDraftCaption = QStringLiteral("恢复草稿");

// "三(2)班 张三、三(2)班 李四" with at most a handful of names.
QString Whose(const QVector<TRecoveryCopy> &drafts)
{
    // With ten drafts, the first eight names are joined by "、" and " 等" is added; with eight or
    // fewer, all are listed and nothing is added.
    const int shown = 8;
    QStringList names;
    for (int i = 0; i < drafts.size() && i < shown; ++i)
        names.append(drafts.at(i).ClassName + QLatin1Char(' ') + drafts.at(i).StudentName);
    QString text = names.join(QStringLiteral("、"));
    if (drafts.size() > shown)
        text += QStringLiteral(" 等");
    return text;
}

} // namespace

DraftRecovery::DraftRecovery(Tdm &data, CommentPane &pane, const Selection &selection, Hooks hooks,
                             QObject *parent)
    : QObject(parent), m_data(data), m_pane(pane), m_selection(selection), m_hooks(std::move(hooks))
{
    // Each time the pane shows a student, ScheduleOffer checks whether that student still has a
    // draft waiting to be offered.
    connect(&m_pane, &CommentPane::studentShown, this, &DraftRecovery::ScheduleOffer);
}

void DraftRecovery::Drop()
{
    // The drafts belong to the pane's writer; this object only reaches them through the pane.
    m_pane.Drafts()->Drop();
}

RecoveryWriter *DraftRecovery::Writer() const
{
    return m_pane.Drafts();
}

// The steps run in order: open the store, check that it can be written, add missing indexes,
// remove leftover upgrade tables, then offer drafts. An early return at any of the first steps
// means no drafts are offered.
void DraftRecovery::StoreChecksAfterStart()
{
    Tdm &data = m_data;
    // A window made for its layout alone has no store.
    if (data.Conn.connectionString().isEmpty())
        return;
    const QString file = ParseConnectionString(data.Conn.connectionString()).dataSource;
    // A missing or unreadable file was reported before the logon.
    if (!QFileInfo::exists(file))
        return;
    try {
        // A store that will not open ends the checks without a message.
        data.Conn.open();
    } catch (const DbError &) {
        return;
    }
    const bool writable = CanWriteStoreFile(file);
    // A store that cannot be written gets a warning, and its drafts are not offered, since nothing
    // restored from them could be saved.
    if (!writable) {
        MessageBox::show(QStringLiteral("评语库文件“%1”或它所在的文件夹不能写入，评语无法保存。\n"
                                        "请检查文件和文件夹的权限，或把数据文件夹复制到可以写入"
                                        "的地方再打开。")
                             .arg(QDir::toNativeSeparators(file)),
                         QStringLiteral("提示"), MessageBox::Icon::Warning);
        return;
    }
    try {
        // Once, on a file of an earlier version; may take a moment on a large store.
        if (!StoreIndexes::Missing(data.Conn).isEmpty()) {
            // The wait cursor is restored on success and also in the handler, so a failure in
            // Ensure does not leave it showing.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            StoreIndexes::Ensure(data.Conn);
            QApplication::restoreOverrideCursor();
        }
    } catch (const DbError &) {
        QApplication::restoreOverrideCursor();
        // Slower without them, nothing else.
    }
    try {
        Query query(&data.Conn);
        if (HasUpgradeScratchTables(query)) {
            // The scratch tables are dropped inside a transaction; if anything fails, they stay in
            // place.
            Transaction transaction(data.Conn);
            DropUpgradeScratchTables(query);
            transaction.commit();
        }
    } catch (const DbError &) {
        // Tried again at the next start.
    }
    OfferAfterStart();
}

void DraftRecovery::OfferAfterStart()
{
    RecoveryStore::Found found;
    try {
        // If the drafts cannot be read, the teacher gets a note and nothing is offered.
        found = RecoveryStore(m_data.Conn).Collect();
    } catch (const DbError &) {
        m_hooks.note(QStringLiteral("未保存的评语草稿无法读取。"));
        return;
    }
    // Said last, so that showing a student does not cover it.
    const auto noteDropped = qScopeGuard([this, dropped = found.dropped] {
        if (dropped > 0)
            m_hooks.note(
                QStringLiteral("已删除 %1 份无法恢复的评语草稿（学生已不存在或内容已损坏）。")
                    .arg(dropped));
    });
    if (found.drafts.isEmpty())
        return;

    const MessageBox::Result answer = MessageBox::show(
        QStringLiteral("上次程序没有正常退出，留下了 %1 名学生尚未保存的评语草稿：\n%2\n\n"
                       "是否恢复这些草稿？\n选“是”打开第一名学生，草稿放在编辑框中，保存后才"
                       "写入评语；其余学生的草稿在切换到该学生时再询问。\n选“否”删除这些草稿。")
            .arg(found.drafts.size())
            .arg(Whose(found.drafts)),
        kDraftCaption, MessageBox::Icon::Question, MessageBox::Buttons::YesNo,
        MessageBox::Result::Yes);
    // "No" or a closed dialog removes every draft; if the removal fails, the drafts are simply
    // offered again.
    if (answer != MessageBox::Result::Yes) {
        try {
            RecoveryStore(m_data.Conn).RemoveAll();
        } catch (const DbError &) {
            // They are offered again at the next start.
        }
        return;
    }
    // The loop starts at 1 because the first draft is opened now; the others wait, keyed by class
    // and student, until that student is shown.
    for (int i = 1; i < found.drafts.size(); ++i)
        m_toOffer.insert(qMakePair(found.drafts.at(i).ClassId, found.drafts.at(i).StudentId));
    OpenStudent(found.drafts.first());
}

// The selection is built from the class row and the draft. If the class is gone, nothing happens,
// and the draft is neither loaded nor removed.
void DraftRecovery::OpenStudent(const TRecoveryCopy &draft)
{
    Query query(&m_data.Conn);
    query.setSql(QStringLiteral("select * from class where classid=?"));
    query.bind(draft.ClassId);
    query.open();
    if (query.recordCount() == 0)
        return;
    query.first();
    TStudentInfo selection;
    selection.ClassId = draft.ClassId;
    selection.ClassName = query.fieldByName(QStringLiteral("classname")).asString();
    selection.ClassYear = query.fieldByName(QStringLiteral("classyear")).asInteger();
    selection.Term = quint8(query.fieldByName(QStringLiteral("term")).asInteger());
    selection.Teacher = query.fieldByName(QStringLiteral("teacher")).asString();
    selection.StudentId = draft.StudentId;
    selection.StudentName = draft.StudentName;
    // If the window declines the move, the draft is not loaded.
    if (!m_hooks.moveToStudent(selection))
        return;
    m_hooks.updateCommands();
    m_pane.UpdateEditToolbarKeepingModified(true);
    // The draft is put in last, after the move and the command and toolbar updates.
    PutInEditor(draft);
}

void DraftRecovery::PutInEditor(const TRecoveryCopy &draft)
{
    m_pane.LoadCommentIntoEditor(draft.Content);
    // An unsaved change: the stored comment stays as it was until the teacher saves.
    m_pane.items().editor->setModified(true);
    // Adopt makes the writer continue this student's existing draft; the stored draft is only
    // removed by a successful save.
    m_pane.Drafts()->Adopt(draft.ClassId, draft.StudentId);
    m_pane.items().editor->setFocus();
}

void DraftRecovery::ScheduleOffer()
{
    // After the command that moved here has settled its modified flag.
    if (m_toOffer.contains(
            qMakePair(m_selection.current().ClassId, m_selection.current().StudentId)))
        QTimer::singleShot(0, this, &DraftRecovery::OfferForCurrentStudent);
}

void DraftRecovery::OfferForCurrentStudent()
{
    // remove() is false when the student is not pending, so each pending student is asked at most
    // once, even if shown again.
    if (!m_toOffer.remove(
            qMakePair(m_selection.current().ClassId, m_selection.current().StudentId)))
        return;
    std::optional<TRecoveryCopy> draft;
    // A failed read is handled like a missing draft: a note is shown and the student is skipped.
    try {
        draft = RecoveryStore(m_data.Conn)
                    .Read(m_selection.current().ClassId, m_selection.current().StudentId);
    } catch (const DbError &) {
    }
    if (!draft) {
        m_hooks.note(QStringLiteral("%1 的评语草稿已损坏或已不存在，已略过。")
                         .arg(m_selection.current().StudentName));
        return;
    }
    // An invalid timestamp falls back to the word for "last time".
    const QString written = draft->Written.isValid()
                                ? draft->Written.toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                                : QStringLiteral("上次");
    const MessageBox::Result answer = MessageBox::show(
        QStringLiteral("%1 有一份上次程序没有正常退出时留下的评语草稿（%2）。是否恢复？\n"
                       "选“是”把草稿放在编辑框中，保存后才写入评语；选“否”删除这份草稿。")
            .arg(m_selection.current().StudentName, written),
        kDraftCaption, MessageBox::Icon::Question, MessageBox::Buttons::YesNo,
        MessageBox::Result::Yes);
    if (answer == MessageBox::Result::Yes) {
        PutInEditor(*draft);
        return;
    }
    // Choosing "No" deletes this student's draft; a failure to delete is ignored.
    try {
        RecoveryStore(m_data.Conn).Remove(draft->ClassId, draft->StudentId);
    } catch (const DbError &) {
    }
}

} // namespace tav
