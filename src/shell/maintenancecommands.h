#pragma once

#include <QString>
#include <functional>

namespace tav {

class Tdm;

// The teacher's side of compaction, backup and restore: the questions before each step and the
// one report of how it went. The work itself is the store's.
class MaintenanceCommands
{
public:
    // Given a proposed path, returns the path the teacher chose, or an empty text.
    using FileChooser = std::function<QString(const QString &proposal)>;

    explicit MaintenanceCommands(Tdm &data) : m_data(data) {}

    void Compact();
    void Backup(const FileChooser &chooseTarget);
    // True when the comment file was replaced by the chosen backup. The file it replaced is
    // kept as an automatic backup first, so the restore can be undone.
    bool Restore(const FileChooser &chooseSource);

    // The restore's confirmation: what the backup holds against what the current file holds.
    static QString RestoreQuestion(const QString &source, const QString &current,
                                   const QString &password);

private:
    Tdm &m_data;
};

} // namespace tav
