#pragma once

#include "commentcomposer.h"
#include "sentenceusage.h"

#include <QList>

namespace tav {

class Query;

// The sentences of the active library with the tone they show in the panels.
QList<TLibrarySentence> LoadComposerLibrary(Query &libraryQuery);

// The stored comments of a class as plain text, but for one student's, whose comment is the
// one being written.
QList<TCommentText> LoadClassmateComments(Query &query, qint32 classId, qint32 exceptStudentId);

} // namespace tav
