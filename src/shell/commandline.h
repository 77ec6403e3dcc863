#pragma once

#include <QString>
#include <QStringList>

namespace tav {

// The program's command line: --help, --version and --home DIR. Anything else is an error
// that the program reports on the terminal, ending with exit status 2.
class CommandLine
{
public:
    enum class Action
    {
        Run,
        Help,
        Version,
        Error
    };

    // arguments[0] is the program.
    explicit CommandLine(const QStringList &arguments);
    static QStringList fromArgv(int argc, char **argv);

    Action action() const { return m_action; }
    QString home() const { return m_home; } // empty when --home was not given
    // What the terminal gets: the help, the version line or the error.
    QString output() const { return m_output; }
    int exitCode() const;
    // Writes output() to standard output, or an error to standard error; returns exitCode().
    int print() const;

private:
    Action m_action = Action::Run;
    QString m_home;
    QString m_output;
};

} // namespace tav
