/*
 * Catches exceptions at the single point where Qt delivers events and turns each one into an error
 * message box. Database errors get a Chinese prefix saying what failed.
 */
#include "application.h"

#include "dberror.h"
#include "messagebox.h"

#include <exception>

namespace tav {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        // The engine speaks English; say in Chinese what failed, then its own words.
        ReportException(QStringLiteral("读写评语库时出错！\r\n系统错误提示：") + e.message());
    } catch (const std::exception &e) {
        ReportException(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportException(QStringLiteral("未知错误"));
    }
    // Reached only after a catch, so the event counts as not handled.
    return false;
}

void Application::ReportException(const QString &message)
{
    MessageBox::show(message, QStringLiteral("错误"), MessageBox::Icon::Error);
}

} // namespace tav
