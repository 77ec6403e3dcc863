/*
 * Takes, names, records and thins out the automatic copies of the comment store. AutoBackup::take
 * decides whether a copy is due and copies the open file into a BackupFolder in the data
 * directory. It then notes the copy's counts in that folder's record, prunes the folder and copies
 * the backup on to the second folder. BackupFolder reads each backup's time from its file name
 * alone. Failures and an unreachable folder are kept under a user-store key, so a failure at the
 * exit can be shown at the next start.
 */
#include "autobackup.h"

#include "appdir.h"
#include "clock.h"
#include "connection.h"
#include "datamodule.h"
#include "maintenance.h"
#include "profilefile.h"
#include "safefile.h"
#include "userstore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace tav {

namespace {

const QString NamePrefix = QStringLiteral("自动备份");
const QString NameSuffix = QStringLiteral(".bkp");
const QString PartSuffix = QStringLiteral(".part");

const QRegularExpression &NamePattern()
{
    // Groups 1 to 6 are year, month, day, hour, minute and second as NameFor writes them; the
    // optional group 7 is the sequence, which TimeOf ignores.
    static const QRegularExpression pattern(
        QStringLiteral("^自动备份(\\d{4})\\.(\\d{2})\\.(\\d{2})-(\\d{2})(\\d{2})(\\d{2})"
                       "(?:-(\\d+))?\\.bkp$"));
    return pattern;
}

int MonthIndex(const QDate &date)
{
    // One number per calendar month, so months across a year's end subtract plainly: December is
    // year*12+11 and the next January year*12+12, one apart.
    return date.year() * 12 + date.month() - 1;
}

// What the program remembers between runs: a failure no window could show, and the second
// folder already said to be out of reach.
const QString NoteKey = QStringLiteral("Software\\Tavorin\\AutoBackup");
const QString FailureValue = QStringLiteral("LastFailure");
const QString UnreachableValue = QStringLiteral("UnreachableFolder");

void ForgetFailure()
{
    UserStoreKey(NoteKey).deleteValue(FailureValue);
}

// Said now, and kept for the next start in case no window is left to say it (at the exit).
void Fail(const AutoBackup::Reporter &report, const QString &what, const QString &error,
          const QDateTime &now)
{
    // The reporter may be empty; the note is written regardless, and takeNoteFromLastRun reads and
    // deletes it at the next start.
    if (report)
        report(what + QStringLiteral("：") + error);
    UserStoreKey(NoteKey).writeText(
        FailureValue, QStringLiteral("上次%1（%2）：%3")
                          .arg(what, now.toString(QStringLiteral("yyyy-MM-dd hh:mm")), error));
}

// Copies the new backup into the teacher's second folder and thins it out there too. A folder
// that cannot be reached (a USB stick left at school) is said once until it is back.
void CopyToExtraFolder(const AutoBackup::Reporter &report, const QString &folder,
                       const QString &backup, const QDateTime &now, const QString &keep)
{
    if (folder.isEmpty())
        return;
    const QFileInfo info(folder);
    const bool reachable = info.isDir() && info.isWritable();
    {
        UserStoreKey key(NoteKey);
        if (reachable) {
            key.deleteValue(UnreachableValue);
        } else if (key.textValue(UnreachableValue) != folder) {
            key.writeText(UnreachableValue, folder);
            if (report)
                report(QStringLiteral("无法访问备份文件夹“%1”，自动备份只保存在数据目录中。")
                           .arg(QDir::toNativeSeparators(folder)));
        }
    }
    if (!reachable)
        return;
    QString error;
    // The copy keeps the backup's file name, so the second folder's copies parse with TimeOf and
    // thin out by the same rules.
    if (!CopyFileAtomically(backup, QDir(folder).filePath(QFileInfo(backup).fileName()), &error)) {
        Fail(report, QStringLiteral("自动备份复制到“%1”失败").arg(QDir::toNativeSeparators(folder)),
             error, now);
        return;
    }
    // Only the data directory's record gets counts from remember; here the copy is just thinned
    // out.
    BackupFolder(folder).prune(now, keep);
}

} // namespace

// ---------------------------------------------------------------- counts

StoreCounts CountStore(Connection &connection)
{
    Query query(&connection);
    auto count = [&](const char *sql) {
        query.setSql(QString::fromLatin1(sql));
        query.open();
        return query.fieldByName(query.fieldNames().value(0)).asInteger();
    };
    StoreCounts counts;
    counts.classes = count("select count(*) from class");
    counts.students = count("select count(*) from student");
    // Plain counts: the engine answers them from the smallest index, without reading the
    // comments themselves.
    counts.comments = count("select count(*) from remark");
    return counts;
}

std::optional<StoreCounts> ReadStoreCounts(const QString &path, const QString &password)
{
    // Any DbError from opening or counting becomes nothing, so a wrong key and a file that is no
    // comment store look alike to the caller.
    try {
        Connection file;
        file.setConnectionString(ComposeConnectionString({ProviderName, path, true, password}));
        return CountStore(file);
    } catch (const DbError &) {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------- BackupFolder

QString BackupFolder::NameFor(const QDateTime &when, int sequence)
{
    QString name = NamePrefix + when.toString(QStringLiteral("yyyy.MM.dd-hhmmss"));
    // Sequence 1 adds nothing and 2 adds "-2", the optional group of NamePattern, so TimeOf reads
    // both names back.
    if (sequence > 1)
        name += QLatin1Char('-') + QString::number(sequence);
    return name + NameSuffix;
}

std::optional<QDateTime> BackupFolder::TimeOf(const QString &fileName)
{
    const QRegularExpressionMatch m = NamePattern().match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    auto part = [&](int i) { return m.captured(i).toInt(); };
    const QDateTime when(QDate(part(1), part(2), part(3)), QTime(part(4), part(5), part(6)));
    // QDate and QTime reject parts out of range, such as month 13 or hour 25, so a name shaped
    // like a backup's with an impossible time is no backup.
    if (!when.isValid())
        return std::nullopt;
    return when;
}

QStringList BackupFolder::Surplus(const QVector<BackupEntry> &backups, const QDateTime &now)
{
    QVector<BackupEntry> sorted = backups;
    std::stable_sort(sorted.begin(), sorted.end(), [](const BackupEntry &a, const BackupEntry &b) {
        return a.written > b.written;
    });
    const int thisMonth = MonthIndex(now.date());
    QSet<int> monthsKept;
    QStringList surplus;
    for (int i = 0; i < sorted.size(); ++i) {
        const int month = MonthIndex(sorted.at(i).written.date());
        // With KeepMonths 12, months 0 to 11 back from now's month are recent; one 12 months back
        // is not.
        const bool recentMonth = thisMonth - month < KeepMonths;
        const bool newestOfMonth = recentMonth && !monthsKept.contains(month);
        if (newestOfMonth)
            monthsKept.insert(month);
        // The first KeepNewest entries always stay; a later one survives only as the newest of a
        // recent month. With 15 backups all from this month, indices 0 to 9 stay and 10 to 14 go,
        // since index 0 already took the month.
        if (i >= KeepNewest && !newestOfMonth)
            surplus.append(sorted.at(i).path);
    }
    return surplus;
}

QVector<BackupEntry> BackupFolder::list() const
{
    QVector<BackupEntry> backups;
    // The wildcard only narrows the list; TimeOf drops matching names whose time does not parse.
    const QFileInfoList files =
        QDir(m_dir).entryInfoList({NamePrefix + QStringLiteral("*") + NameSuffix}, QDir::Files);
    const ProfileFile record(QDir(m_dir).filePath(RecordName));
    for (const QFileInfo &file : files) {
        const std::optional<QDateTime> when = TimeOf(file.fileName());
        if (!when)
            continue;
        BackupEntry entry{file.absoluteFilePath(), *when, file.size(), std::nullopt};
        const QString name = file.fileName();
        // Counts are taken only when the recorded size equals the file's; the default -1 matches
        // no real size, so an unrecorded file gets none.
        if (record.readInteger(name, QStringLiteral("size"), -1) == file.size()) {
            entry.counts =
                StoreCounts{int(record.readInteger(name, QStringLiteral("classes"), 0)),
                            int(record.readInteger(name, QStringLiteral("students"), 0)),
                            int(record.readInteger(name, QStringLiteral("comments"), 0))};
        }
        backups.append(entry);
    }
    std::sort(backups.begin(), backups.end(), [](const BackupEntry &a, const BackupEntry &b) {
        // Ties on the time are broken by path, so backups of the same second come in a fixed
        // order.
        return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    return backups;
}

void BackupFolder::remember(const QString &path, const StoreCounts &counts) const
{
    ProfileFile record(QDir(m_dir).filePath(RecordName));
    const QString name = QFileInfo(path).fileName();
    // The size is stored with the counts so list can tell a file replaced by hand from the one
    // counted.
    record.writeInteger(name, QStringLiteral("size"), QFileInfo(path).size());
    record.writeInteger(name, QStringLiteral("classes"), counts.classes);
    record.writeInteger(name, QStringLiteral("students"), counts.students);
    record.writeInteger(name, QStringLiteral("comments"), counts.comments);
    record.save();
}

QString BackupFolder::pathFor(const QDateTime &when) const
{
    const QDir dir(m_dir);
    // Tries sequence 1, 2, 3, ... until a name is free: with the plain name and "-2" taken, it
    // answers the "-3" name.
    for (int sequence = 1;; ++sequence) {
        const QString path = dir.filePath(NameFor(when, sequence));
        if (!QFileInfo::exists(path))
            return path;
    }
}

void BackupFolder::prune(const QDateTime &now, const QString &keep) const
{
    // keep is compared as an absolute path, the form list gives Surplus; an empty keep spares
    // nothing.
    const QString kept = keep.isEmpty() ? QString() : QFileInfo(keep).absoluteFilePath();
    for (const QString &path : Surplus(list(), now)) {
        if (path != kept)
            QFile::remove(path);
    }
    // Only this program writes here, one copy at a time: a copy cut off by a crash or a kill.
    // The record forgets what is gone.
    const QDir dir(m_dir);
    ProfileFile record(dir.filePath(RecordName));
    bool forgot = false;
    // Sections are file names; a section whose file is gone has all its keys deleted, and the
    // record is saved only when something was forgotten.
    for (const QString &name : record.sections()) {
        if (QFileInfo::exists(dir.filePath(name)))
            continue;
        for (const QString &key : record.keys(name))
            record.deleteKey(name, key);
        forgot = true;
    }
    if (forgot)
        record.save();
    // What a copy cut off by a kill left: the copy's own temporary file, or an older version's.
    const QString name = NamePrefix + QStringLiteral("*") + NameSuffix;
    // A backup's name followed by PartSuffix or SafeFile's leftover pattern is a leftover and is
    // deleted.
    const QFileInfoList parts = QDir(m_dir).entryInfoList(
        {name + PartSuffix, name + SafeFile::LeftoverSuffixPattern}, QDir::Files);
    for (const QFileInfo &part : parts)
        QFile::remove(part.absoluteFilePath());
}

// ---------------------------------------------------------------- AutoBackup

AutoBackup::AutoBackup(Connection &store) : m_store(store) {}

void AutoBackup::configure(bool enabled, const QString &extraFolder)
{
    m_enabled = enabled;
    // Only a change of folder clears the note, so a new unreachable folder is reported at its
    // first miss, while setting the same one again stays quiet.
    if (m_extraFolder != extraFolder) {
        // A new folder is said to be out of reach afresh.
        UserStoreKey(NoteKey).deleteValue(UnreachableValue);
    }
    m_extraFolder = extraFolder;
}

bool AutoBackup::enabled() const
{
    return m_enabled;
}

QString AutoBackup::extraFolder() const
{
    return m_extraFolder;
}

void AutoBackup::setReporter(Reporter reporter)
{
    m_reporter = std::move(reporter);
}

qint64 AutoBackup::changesSoFar() const
{
    return m_store.totalChanges();
}

bool AutoBackup::changedSinceBackup() const
{
    // m_replaced covers a file replaced as a whole, which the change count need not show.
    return m_replaced || changesSoFar() != m_changesAtBackup;
}

QString AutoBackup::folder()
{
    return AppFile(FolderName);
}

QVector<BackupEntry> AutoBackup::list()
{
    return BackupFolder(folder()).list();
}

QDateTime AutoBackup::TimeOfBackup(const QString &path)
{
    const QFileInfo file(path);
    return BackupFolder::TimeOf(file.fileName()).value_or(file.lastModified());
}

AutoBackup::Outcome AutoBackup::before(Occasion occasion)
{
    return take(occasion, false, QString());
}

AutoBackup::Outcome AutoBackup::atExit()
{
    // The exit alone requires a change first; the spacing rule in take still applies after that.
    if (!changedSinceBackup())
        return {};
    return take(Occasion::Exit, false, QString());
}

AutoBackup::Outcome AutoBackup::beforeRestore(const QString &source)
{
    // force skips the enabled switch and the one-minute spacing; source goes in as keep so
    // thinning cannot remove the file being restored.
    return take(Occasion::Restore, true, source);
}

void AutoBackup::fileReplaced()
{
    m_replaced = true;
}

QString AutoBackup::takeNoteFromLastRun()
{
    UserStoreKey key(NoteKey);
    const QString note = key.textValue(FailureValue);
    if (!note.isEmpty())
        key.deleteValue(FailureValue);
    return note;
}

void AutoBackup::resetSession()
{
    // The current count becomes the baseline, so changedSinceBackup stays false until the store
    // changes again.
    m_changesAtBackup = changesSoFar();
    m_backedUp = false;
    m_replaced = false;
    m_lastPath.clear();
}

AutoBackup::Outcome AutoBackup::take(Occasion occasion, bool force, const QString &keep)
{
    Outcome outcome;
    // Only a forced take, the one before a restore, runs with backups switched off.
    if (!force && !m_enabled)
        return outcome;
    // Nothing new to keep: the last backup of this run holds what the file holds.
    if (m_backedUp && !changedSinceBackup() && QFileInfo::exists(m_lastPath)) {
        // The earlier copy is answered with its path and status still Skipped, so a restore can
        // name it as its undo.
        outcome.path = m_lastPath;
        return outcome;
    }
    const QDateTime now = Clock::now();
    const BackupFolder local(folder());
    const QVector<BackupEntry> existing = local.list();
    if (!force && !existing.isEmpty()) {
        // A backup written 30 seconds ago gives age 30, under MinimumSpacingSecs (60), so nothing
        // is taken; a negative age, a time ahead of the clock, does not block.
        const qint64 age = existing.first().written.secsTo(now);
        if (age >= 0 && age < MinimumSpacingSecs)
            return outcome;
    }

    const ConnectionParams params = ParseConnectionString(m_store.connectionString());
    // No store open (a window made for its looks alone): nothing to keep.
    if (params.dataSource.isEmpty() || !QFileInfo::exists(params.dataSource))
        return outcome;
    // The count is read before the copy, so changes made during it still differ from the baseline
    // afterwards.
    const qint64 changes = changesSoFar();
    QString error;
    outcome.path = local.pathFor(now);
    if (!QDir().mkpath(local.dir())) {
        error = QStringLiteral("无法创建文件夹“%1”").arg(QDir::toNativeSeparators(local.dir()));
    } else if (StoreCounts counts; CopyDatabaseFile(params.dataSource, outcome.path,
                                                    params.password, &error, &counts)) {
        outcome.status = Outcome::Status::Written;
        local.remember(outcome.path, counts);
        // The baseline, replaced flag and last path are reset before pruning, and the prune spares
        // keep.
        m_changesAtBackup = changes;
        m_backedUp = true;
        m_replaced = false;
        m_lastPath = outcome.path;
        ForgetFailure();
        local.prune(now, keep);
        // No window is left to say it at the exit; a problem with the second folder is said
        // after it, so it stays in view.
        if (occasion != Occasion::Exit && m_reporter)
            m_reporter(QStringLiteral("已自动备份评语库：") + QFileInfo(outcome.path).fileName());
        // Runs at every occasion, the exit included; a failure there is reported and noted but
        // leaves the outcome Written.
        CopyToExtraFolder(m_reporter, m_extraFolder, outcome.path, now, keep);
        return outcome;
    }
    // A folder that cannot be made and a failed copy both end here; the counters keep their old
    // values, so the next take tries again.
    outcome.status = Outcome::Status::Failed;
    outcome.error = error;
    Fail(m_reporter, QStringLiteral("自动备份失败"), error, now);
    return outcome;
}

} // namespace tav
