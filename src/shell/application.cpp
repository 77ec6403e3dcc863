#include "application.h"

#include "messagebox.h"

#include <exception>

namespace tav {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ReportException(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportException(QStringLiteral("未知错误"));
    }
    return false;
}

void Application::ReportException(const QString &message)
{
    MessageBox::show(message, QStringLiteral("错误"), MessageBox::Icon::Error);
}

} // namespace tav
