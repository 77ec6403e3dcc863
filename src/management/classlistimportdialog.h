#pragma once

#include "classlistplan.h"
#include "tablepreviewdialog.h"

#include <QHash>

namespace tav {

class Query;

// A class list on its way into the current class: the number and name columns, every row with
// the number it gets or why it is skipped. "导入(&O)" adds the good rows in one transaction and
// reports what was skipped.
class TClassListImportDialog : public TTablePreviewDialog
{
    Q_OBJECT
public:
    explicit TClassListImportDialog(const TMyTheme &theme, QList<TableSheet> sheets,
                                    const QString &source, Query &query, qint32 classId,
                                    QWidget *parent = nullptr);

    const QList<ClassListRow> &plan() const { return m_plan; }
    int importedCount() const { return m_imported; }

    QComboBox *cbNumberColumn = nullptr;
    QComboBox *cbNameColumn = nullptr;

    // "已导入 N 名学生，跳过 M 行。" and the reasons of the first skipped rows.
    static QString ResultText(int imported, const QList<ClassListRow> &plan);

protected:
    PreviewColumns guess(const TableSheet &sheet) const override;
    void replan() override;
    PreviewRow rowView(int sheetRow) const override;
    QString summary() const override;
    bool canImport() const override;
    void import() override;

private:
    Query &m_query;
    qint32 m_classId;
    QList<ClassMember> m_members;
    QList<ClassListRow> m_plan;
    QHash<int, int> m_planOfRow; // sheet row -> index in m_plan
    int m_imported = 0;
};

} // namespace tav
