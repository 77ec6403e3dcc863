#pragma once

#include "schema.h"

#include <QDateTime>
#include <QString>

namespace tav {

// One category file: "*" lines are comments (the first is the caption), "* 表扬", "* 一般" and
// "* 批评" start the tone sections, every other non-blank line is a sentence of that tone.
// Apostrophes become alternating curly quotes, as the library keeps them.
QVector<LibrarySentence> ParseCategorySource(const QString &text, int fl);

// One examples file: leading "*" comment lines, then examples separated by blank lines; an
// example's lines are joined with CR LF. Ids count on from firstId.
QVector<LibraryExample> ParseExampleSource(const QString &text, int lx, int firstId,
                                           const QDateTime &rq);

// The whole library of one level folder (category-<fl>.txt, examples-<lx>.txt); missing files
// add nothing.
LibraryContent ReadLibrarySource(const QString &folder, const QDateTime &rq);

} // namespace tav
