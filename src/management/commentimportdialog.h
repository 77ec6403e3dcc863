#pragma once

#include "commenttableplan.h"
#include "tablepreviewdialog.h"

#include <QHash>

namespace tav {

class AutoBackup;

class Query;

// Comments kept in a table on their way into the current class: the columns that name the
// student and the comment column, every row with the student it reaches or why it is
// skipped. Students who already have a comment are replaced only after one question for all.
class TCommentImportDialog : public TTablePreviewDialog
{
    Q_OBJECT
public:
    explicit TCommentImportDialog(const TMyTheme &theme, QList<TableSheet> sheets,
                                  const QString &source, Query &query, AutoBackup &backups,
                                  qint32 classId, bool plainText, const QFont &font,
                                  QWidget *parent = nullptr);

    const QList<CommentTableRow> &plan() const { return m_plan; }
    int storedCount() const { return m_stored; }

    QComboBox *cbNumberColumn = nullptr;
    QComboBox *cbNameColumn = nullptr;
    QComboBox *cbCommentColumn = nullptr;

    // Counts of the imported, replaced and unmatched rows, and the first skipped rows' reasons.
    static QString ResultText(const QList<CommentTableRow> &plan, bool replaced);

protected:
    PreviewColumns guess(const TableSheet &sheet) const override;
    void replan() override;
    PreviewRow rowView(int sheetRow) const override;
    QString summary() const override;
    bool canImport() const override;
    void import() override;

private:
    Query &m_query;
    AutoBackup &m_backups;
    qint32 m_classId;
    bool m_plainText;
    QFont m_font;
    QList<CommentTableStudent> m_students;
    QList<CommentTableRow> m_plan;
    QHash<int, int> m_planOfRow;
    int m_stored = 0;
};

} // namespace tav
