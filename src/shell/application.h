#pragma once

#include <QApplication>

namespace tav {

// The application object: whatever escapes an event handler is reported to the teacher
// through the message box service, and the program keeps running.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // The general error report; also used by code that catches on its own.
    static void ReportException(const QString &message);
};

} // namespace tav
