/*
 * Parses the arguments once, in the constructor, into an action, an optional home directory and
 * the text the terminal should get. Options holds the three options that both the parser and
 * helpText use. helpText builds the help in Chinese itself and lines the descriptions up in one
 * column with displayWidth. The checks run in a fixed order: help, version, an unknown option, a
 * missing directory after --home, then extra arguments. The first problem found becomes the error
 * text. print sends that text to standard error for an error and to standard output otherwise, and
 * gives back exit status 2 for an error and 0 for the rest.
 */
#include "commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cstdio>

namespace tav {

namespace {

const QString kProgram = QStringLiteral("tavorin");

struct Options
{
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("显示本帮助后退出")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("显示版本后退出")};
    QCommandLineOption home{QStringLiteral("home"),
                            QStringLiteral("数据文件放在这个目录中（也可用环境变量 TAVORIN_HOME）"),
                            QStringLiteral("目录")};

    QList<QCommandLineOption> all() const { return {help, version, home}; }
};

// Columns on a terminal: Chinese characters take two.
int displayWidth(const QString &text)
{
    int width = 0;
    for (const QChar c : text) {
        // Every code point from 0x2E80 up counts as two columns. For "--home <目录>" that gives 9
        // columns for the Latin characters plus 4 for the two Chinese ones, 13 in all.
        width += c.unicode() >= 0x2E80 ? 2 : 1;
    }
    return width;
}

QString dashed(const QString &name)
{
    // A one-letter name gets one dash, so "h" becomes "-h"; longer names get two, so "help"
    // becomes "--help".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Qt's own help would be half English; the program speaks Chinese.
QString helpText(const Options &options)
{
    QString text = QStringLiteral("用法：%1 [选项]\n"
                                  "Tavorin 帮助班主任编写学生的期末评语。\n\n选项：\n")
                       .arg(kProgram);
    for (const QCommandLineOption &option : options.all()) {
        QStringList names;
        for (const QString &name : option.names()) {
            names << dashed(name);
        }
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty()) {
            left += QStringLiteral(" <%1>").arg(option.valueName());
        }
        // Pads the names out to 18 columns, so "-h, --help" (10 columns) gets 8 spaces. A name
        // that is too long still gets one space.
        const QString pad(qMax(1, 18 - displayWidth(left)), QLatin1Char(' '));
        text += QStringLiteral("  ") + left + pad + option.description() + QLatin1Char('\n');
    }
    text += QStringLiteral("\n不用 --home 时，数据文件在程序目录中（程序目录可写且有 py.dat 时），"
                           "否则在 $XDG_DATA_HOME/Tavorin（默认 ~/.local/share/Tavorin）中。\n");
    return text;
}

QString errorText(const QString &problem)
{
    return QStringLiteral("%1：%2\n请用“%1 --help”查看可用的选项。\n").arg(kProgram, problem);
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    const Options options;
    QCommandLineParser parser;
    parser.addOptions(options.all());
    // The result is kept rather than used to stop here, so that help and version still win when a
    // mistake sits beside them.
    const bool parsed = parser.parse(arguments);

    // Help and version answer even beside a mistake, as most programs do.
    if (parser.isSet(options.help)) {
        m_action = Action::Help;
        m_output = helpText(options);
        return;
    }
    if (parser.isSet(options.version)) {
        m_action = Action::Version;
        m_output = QStringLiteral("Tavorin %1\n").arg(QStringLiteral(TAVORIN_VERSION));
        return;
    }
    QString problem;
    // Unknown names are checked first because they also make the parse fail. Any other parse
    // failure, or an empty --home value, is reported as a missing directory.
    if (!parser.unknownOptionNames().isEmpty()) {
        problem =
            QStringLiteral("未知的选项“%1”。").arg(dashed(parser.unknownOptionNames().first()));
    } else if (!parsed || (parser.isSet(options.home) && parser.value(options.home).isEmpty())) {
        problem = QStringLiteral("选项“--home”后面缺少目录。");
    } else if (!parser.positionalArguments().isEmpty()) {
        problem = QStringLiteral("多余的参数“%1”。").arg(parser.positionalArguments().first());
    }
    if (!problem.isEmpty()) {
        m_action = Action::Error;
        m_output = errorText(problem);
        return;
    }
    // This is empty when --home was not given; the action stays Run.
    m_home = parser.value(options.home);
}

QStringList CommandLine::fromArgv(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // Each argument is decoded with the local 8-bit encoding, the same encoding print uses for
        // its output.
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

int CommandLine::exitCode() const
{
    return m_action == Action::Error ? 2 : 0;
}

int CommandLine::print() const
{
    std::FILE *stream = m_action == Action::Error ? stderr : stdout;
    // The flush makes the text reach the terminal before the program exits with the returned code.
    std::fputs(m_output.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return exitCode();
}

} // namespace tav
