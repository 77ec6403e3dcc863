#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

namespace tav {

// Names of the nine sentence categories, by fl.
extern const QString CategoryNames[9];

struct LibrarySentence
{
    int fl = 0;
    int lx = 0;
    int pyid = 0;
    QString remark;
};

struct LibraryExample
{
    int exampleid = 0;
    int lx = 0;
    QString remark;
    QDateTime rq;
};

struct LibraryContent
{
    QVector<LibrarySentence> sentences;
    QVector<LibraryExample> examples;
};

// Create a new database file with its tables; the file is built under a temporary name and
// renamed into place, and an existing file is never replaced (DbError then).
// py.dat: users (user 0 without a password), class, student, remark.
void CreateCommentDatabase(const QString &path, const QString &password);
// A library file: remark_type with the nine categories, remark_library, remark_example.
void CreateLibraryDatabase(const QString &path, const QString &password,
                           const LibraryContent &content = LibraryContent());

} // namespace tav
