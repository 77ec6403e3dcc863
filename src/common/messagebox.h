#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace tav {

// Every message of the program goes through this service, so tests can script the answers
// and read back what the teacher would have seen.
class MessageBox
{
public:
    enum class Icon
    {
        None,
        Information,
        Warning,
        Error,
        Question
    };
    enum class Buttons
    {
        Ok,
        OkCancel,
        YesNo,
        YesNoCancel
    };
    enum class Result
    {
        Ok,
        Cancel,
        Yes,
        No,
        Extra // the request's further button
    };

    struct Request
    {
        QString text;
        QString caption;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        Result defaultButton = Result::Ok;
        // A further button after the standard ones ("打开所在文件夹(&F)"); none when empty.
        QString extraButton = {};
    };

    // The backend actually shows the box; the GUI installs a QMessageBox one at start-up.
    using Backend = std::function<Result(const Request &)>;
    static void setBackend(Backend backend);
    static Backend backend();

    static Result show(const Request &request);
    static Result show(const QString &text, const QString &caption, Icon icon,
                       Buttons buttons = Buttons::Ok, Result defaultButton = Result::Ok);

    // The conventions: failures, successes and hints.
    static void error(const QString &text, const QString &caption = QStringLiteral("错误"));
    static void info(const QString &text, const QString &caption = QStringLiteral("提示"));
    static void warning(const QString &text, const QString &caption = QStringLiteral("警告"));
};

} // namespace tav
