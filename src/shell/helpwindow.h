#pragma once

#include <QDialog>

class QTextBrowser;

namespace tav {

// The program's HTML help in a window of its own, beside the main window.
class THelpWindow : public QDialog
{
    Q_OBJECT
public:
    explicit THelpWindow(QWidget *owner);
    // anchor: the id of the section to show, or empty for the top.
    void load(const QString &path, const QString &anchor = {});
    QTextBrowser *browser() const { return m_browser; }

    enum class Focus
    {
        Take,  // the help window becomes the active one
        Leave, // the owner keeps the keyboard (a password being typed)
    };

    // Opens (or raises) the one help window of an owner.
    static THelpWindow *showHelp(const QString &path, QWidget *owner, const QString &anchor = {},
                                 Focus focus = Focus::Take);
    // The program's own help; a missing help file is reported and nothing opens.
    static THelpWindow *showProgramHelp(QWidget *owner, const QString &anchor = {},
                                        Focus focus = Focus::Take);

private:
    QTextBrowser *m_browser = nullptr;
};

} // namespace tav
