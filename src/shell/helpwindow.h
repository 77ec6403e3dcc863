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
    void load(const QString &path);
    QTextBrowser *browser() const { return m_browser; }

    // Opens (or raises) the one help window of an owner.
    static THelpWindow *showHelp(const QString &path, QWidget *owner);
    // The program's own help; a missing help file is reported and nothing opens.
    static THelpWindow *showProgramHelp(QWidget *owner);

private:
    QTextBrowser *m_browser = nullptr;
};

} // namespace tav
