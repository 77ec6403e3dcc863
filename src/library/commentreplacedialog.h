#pragma once

#include "commentreplace.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace tav {

class Connection;
class CommentHitModel;

// The comments as they were before the last replace: kept by the main window until the next
// replace or the end of the program, so the replace can be taken back.
struct TReplaceUndo
{
    QList<TReplacedComment> Comments;
};

struct TReplaceRequest
{
    Connection *Store = nullptr;
    qint32 ClassId = 0; // the current class
    int SortMode = 0;   // the students' order in the list
    TReplaceUndo *Undo = nullptr;
    // Runs just before comments change; false stops the replace.
    std::function<bool()> BeforeChange;
    // Runs after comments were replaced or put back.
    std::function<void()> AfterChange;
};

// Finds a text in the stored comments of the current class or of all classes, lists every
// place with the text around it, and replaces the checked places in one go.
class TCommentReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TCommentReplaceDialog(TReplaceRequest request, QWidget *parent = nullptr);
    ~TCommentReplaceDialog() override;

    void btnFindAllClick();
    void btnReplaceClick();
    void btnUndoClick();
    // True while the list is still being filled.
    bool Searching() const { return m_searching; }
    const CommentHitModel *Hits() const { return m_model; }

    QLineEdit *edFind = nullptr;
    QLineEdit *edReplace = nullptr;
    QRadioButton *rbCurrentClass = nullptr;
    QRadioButton *rbAllClasses = nullptr;
    QCheckBox *cbWidthSensitive = nullptr;
    QPushButton *btnFindAll = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnUndo = nullptr;
    QPushButton *btnClose = nullptr;
    QTreeView *lvHits = nullptr;
    QLabel *lblStatus = nullptr;

private:
    // Lists the hits of the find field anew; note goes before what the status line says.
    void StartFind(const QString &note);
    void FindStep(quint64 run);
    void ForgetHits();
    void UpdateButtons();
    void SayFound();

    TReplaceRequest m_request;
    CommentHitModel *m_model = nullptr;
    // What the listed hits were found with; the replace uses exactly that.
    QString m_listedFind;
    TFindOptions m_listedOptions;
    QString m_note;
    QList<TSearchClass> m_classes;
    qsizetype m_nextClass = 0;
    quint64 m_run = 0;
    bool m_searching = false;
};

// The hits of a search, each with its check box (checked when listed), filled while the
// search goes on.
class CommentHitModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        StudentColumn,
        TextColumn,
        ClassColumn,
        ColumnCount
    };
    // Where the hit stands in the text column's text.
    static constexpr int kHitStartRole = Qt::UserRole + 1;
    static constexpr int kHitLengthRole = Qt::UserRole + 2;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Append(const QList<TCommentHit> &hits);
    void Clear();
    const TCommentHit &Hit(int row) const { return m_hits.at(row); }
    QList<TCommentHit> CheckedHits() const;
    int CheckedCount() const { return m_checkedCount; }

signals:
    void checksChanged();

private:
    QList<TCommentHit> m_hits;
    QList<bool> m_checked;
    int m_checkedCount = 0;
};

} // namespace tav
