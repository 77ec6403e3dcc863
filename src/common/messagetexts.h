#pragma once

#include <QString>

// The texts message boxes show, one constant each, shared by the code that shows them and the
// tests that check them.
namespace tav::MessageTexts {

inline const QString Saved = QStringLiteral("保存成功！");
inline const QString SaveFailed = QStringLiteral("保存失败！");
inline const QString DeleteFailed = QStringLiteral("删除失败！");
inline const QString NoSystemUser = QStringLiteral("系统用户未定义！");
inline const QString ChooseClassFirst = QStringLiteral("请先选择一个班级");
inline const QString ClassInfoIncomplete = QStringLiteral("班级信息输入不完整，请补充！");
inline const QString CannotCreateClass = QStringLiteral("系统错误，无法创建新班级错误！");
inline const QString ClassHasNoComments = QStringLiteral("该班没有学生评语，无法导出！");
inline const QString ReadClassCommentsFailed = QStringLiteral("读取全班评语失败\n");
inline const QString PrinterUnavailable = QStringLiteral("打印机无法使用，请检查打印机设置。");
inline const QString SearchFailed = QStringLiteral("查找失败！\n\r错误信息：\n\r");

inline const QString ReadLibraryFailed = QStringLiteral("读取评语库失败！\n");
inline const QString NoExamples = QStringLiteral("评语例子库中没有数据！");
inline const QString ExampleModifiedSave = QStringLiteral("当前评语已修改，保存吗？");
inline const QString ExamplesUnsavedLeave =
    QStringLiteral("评语例子库已修改，但您尚未保存，确信要不保存退出吗？");

inline const QString StudentInfoModified = QStringLiteral("学生信息已修改，是否保存？");
// %1: what was typed.
inline const QString InvalidStudentNumber = QStringLiteral("“%1”不是有效的学号。");
inline const QString StudentNumberInUse = QStringLiteral("此学号已经使用，学号不能重复！");

// %1: what was typed.
inline const QString InvalidFontSize = QStringLiteral("“%1”不是有效的字号");

} // namespace tav::MessageTexts
