// What to do first, shown in the empty editor while there is nothing to write in: no class in
// the store yet, or a class without students.
#include "datamodule.h"
#include "dberror.h"
#include "mainform.h"

namespace tav {

namespace {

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

QString Tmainform::FirstStepsText() const
{
    if (IsStudentSelected())
        return {};
    if (IsClassSelected(CurrentSelection()))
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

void Tmainform::UpdateFirstSteps()
{
    RTFPY->setPlaceholderText(FirstStepsText());
}

} // namespace tav
