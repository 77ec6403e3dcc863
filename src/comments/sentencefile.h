#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tav {

// The sentence text file: one sentence per line, GBK, CR LF. Tones and ids are not part of it.
class SentenceFile
{
public:
    struct Content
    {
        // The sentences in file order, trimmed; comments and empty lines are already gone.
        QStringList sentences;
        // False when the file could not be read or a line was indented too deep: the
        // sentences before that point are still here.
        bool complete = true;
        // Lines (counted from 1) of a UTF-8 file that are not valid UTF-8: left out.
        QList<int> badLines;
        // Where an incomplete reading stopped: the line (from 1) and its text, trimmed; 0 and
        // the system's reason instead when the file itself could not be read.
        int errorLine = 0;
        QString errorText;
    };

    // Reads the bytes of a file. GBK (as GB18030) unless the bytes are UTF-8: a byte-order
    // mark, or more lines with multi-byte characters valid as UTF-8 than not. The lines of a
    // UTF-8 file that are not valid UTF-8 are left out and listed in badLines.
    static Content Parse(QByteArray bytes);
    static Content Read(const QString &path);

    // The bytes export writes: each sentence followed by CR LF, nothing else.
    static QByteArray Format(const QStringList &sentences);
    // Written under a temporary name and renamed into place, so a failed export never leaves
    // half a file where a good one was. On failure *error holds the system's reason.
    static bool Write(const QString &path, const QStringList &sentences, QString *error = nullptr);

    // The library never holds an ASCII apostrophe: they become “ and ” in turn.
    static QString ReplaceApostrophes(const QString &sentence);
};

} // namespace tav
