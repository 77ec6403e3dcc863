// Not a test: the compose dialog on a shipped library, for screenshots under Xvfb, and a run of
// drafts for a class, each student's draft counting for the next ones as if it had been saved.
//   tavorin_compose_preview LIBRARY_FOLDER            shows the dialog for 王小明
//   tavorin_compose_preview LIBRARY_FOLDER --drafts   prints five drafts
#include "firstdraftdialog.h"
#include "librarysource.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTextStream>

using namespace tav;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const LibraryContent content =
        ReadLibrarySource(QString::fromLocal8Bit(argv[1]), QDateTime::currentDateTime());
    QList<TLibrarySentence> library;
    for (const LibrarySentence &s : content.sentences) {
        if (SentenceCategory(s.fl) >= 0)
            library.append({SentenceCategory(s.fl), SentenceTone(s.fl, s.lx), s.remark});
    }

    const QStringList names = {QStringLiteral("王小明"), QStringLiteral("李思雨"),
                               QStringLiteral("陈浩然"), QStringLiteral("赵欣怡"),
                               QStringLiteral("刘子轩")};
    if (argc > 2 && QByteArray(argv[2]) == "--drafts") {
        // One set of choices for all five, as a teacher starting the class would leave them.
        ToneChoices tones = {0, 0, kLeaveOut, 1, kLeaveOut, 0, kLeaveOut, 2, 0};
        CommentComposer composer(library, QRandomGenerator::global()->generate());
        QList<TCommentText> comments;
        QTextStream out(stdout);
        for (const QString &name : names) {
            const TFirstDraft draft = composer.Compose(name, tones, SentenceUsage(comments));
            out << draft.Text() << "\n\n";
            comments.append({name, draft.Text()});
        }
        return 0;
    }
    TFirstDraftRequest request;
    request.Library = library;
    request.StudentName = names.first();
    request.StudentKey = names.first();
    request.Seed = QRandomGenerator::global()->generate();
    ComposeMemory memory;
    TFirstDraftDialog dialog(request, memory);
    dialog.show();
    return app.exec();
}
