#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tav {

// The modeless find dialog of the main window: a text, a direction, and the find-next button.
// Match case and whole word exist for the standard layout only; they stay hidden and off.
class TFindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TFindDialog(QWidget *parent = nullptr);

    QString findText() const;
    bool searchDown() const;
    // Cancel, Esc and the close box all end here.
    void done(int result) override;

    // Where the sentence-tree search stands since the dialog was last shown: 0 before the
    // first search, else the index the last search started at plus two.
    int Tag = 0;

    QLineEdit *FindText = nullptr;
    QRadioButton *rbUp = nullptr;
    QRadioButton *rbDown = nullptr;
    QCheckBox *cbMatchCase = nullptr;
    QCheckBox *cbWholeWord = nullptr;
    QPushButton *btnFindNext = nullptr;
    QPushButton *btnCancel = nullptr;
    // Puts the sentence just found into the comment; shown over the sentence trees only.
    QPushButton *btnInsert = nullptr;

signals:
    void shown();
    void findNext();
    void insertFound();
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace tav
