#pragma once

#include <QString>

namespace tav {

// Where the files the teacher takes away (exports, PDFs, tables) are written: a "Tavorin"
// folder in the user's documents folder, never the hidden data directory. Save dialogs open
// on the folder used last.
namespace OutputFolder {

// The documents folder ($XDG_DOCUMENTS_DIR, "~/文档" or "~/Documents" on most desktops).
QString DocumentsDir();
// Tests and portable installs put the documents folder elsewhere; empty restores the platform's.
void SetDocumentsDir(const QString &dir);

// The Tavorin folder in the documents folder, made when missing. Throws std::runtime_error
// with the reason when it cannot be made.
QString DefaultDir();

// The folder a save dialog opens on: the one used last while it still exists, else DefaultDir.
QString LastDir();
// Remembers the folder of a file that was just written (or a folder itself).
void Remember(const QString &fileOrDir);

// fileName in LastDir: what a save dialog proposes.
QString ProposedPath(const QString &fileName);
// fileName in DefaultDir: where an output without a save dialog goes.
QString DefaultPath(const QString &fileName);

} // namespace OutputFolder

} // namespace tav
