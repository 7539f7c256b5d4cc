// The file of kept writes, those a quit left waiting: what it keeps comes back the same,
// whole or not at all, and nothing else is taken for it.
#include "app/store/entity/task.h"
#include "app/store/kept_writes/kept_writes_file.h"

#include "support/folder_events.h"
#include "support/store_lock.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTranslator>
#include <QtTest>

#include <optional>

using namespace cadmora;

namespace {

TaskPtr fullTask(const QString &fileName)
{
    auto task = std::make_shared<Task>();
    task->fileName = fileName;
    task->url = QStringLiteral("https://media.example.org/%1/index.m3u8").arg(fileName);
    task->saveFolder = QStringLiteral("/videos/ünïcode \"quoted\"");
    task->command = task->url + QStringLiteral(" --header \"Cookie: a=b\"");
    task->status = TaskStatus::SUCCESS;
    task->isLive = true;
    task->isLiveRealTimeMerge = true;
    task->size = QString(); // no value, not an empty text
    task->logFile = QString();
    task->ownsTmpFolder = true;
    task->createTime = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58, 7));
    return task;
}

SqlRequest write(const QString &method, NamedParams params)
{
    return SqlRequest(QStringLiteral("taskService"), method, {}, std::move(params));
}

} // namespace

class tst_KeptWritesFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup() { QDir(m_dir.path()).removeRecursively(); QDir().mkpath(m_dir.path()); }

    void keptWritesComeBackTheSame();
    void fileIsTheOwnersAlone();
    void onlyWritesAreKept_data();
    void onlyWritesAreKept();
    void unreadableFilesGiveNothing_data();
    void unreadableFilesGiveNothing();
    void reasonsAreInTheUsersLanguage_data();
    void reasonsAreInTheUsersLanguage();
    void setAsideNeverReplacesAFile();
    void writersAtOnceLoseNothing();
    void changesKeepOthersEntries_data();
    void changesKeepOthersEntries();
    void linkAtThePathIsNotFollowed_data();
    void linkAtThePathIsNotFollowed();
    void lockedFileIsNotUnreadable();
    void carriedDataGoesWithItsWrite_data();
    void carriedDataGoesWithItsWrite();
    void changesOutliveAPowerCut_data();
    void changesOutliveAPowerCut();

private:
    QString path() const { return m_dir.filePath(QStringLiteral("pending_writes.json")); }
    QTemporaryDir m_dir;
};

// Every field of a record comes back with its value and type, a field
// without a value as none, and the writes keep their order.
void tst_KeptWritesFile::keptWritesComeBackTheSame()
{
    const TaskPtr finished = fullTask("first");
    const TaskPtr failed = fullTask("second");
    failed->status = TaskStatus::FAILED;
    failed->pid = 4242;
    failed->createTime = QDateTime(QDate(2026, 3, 2), QTime(1, 2, 3, 400), Qt::UTC);
    const QList<SqlRequest> writes{
        write("add", {{"task", QVariant::fromValue(finished)}}),
        write("modify", {{"id", finished->id}, {"field", "ownsTmpFolder"}, {"value", false}}),
        write("addBatch", {{"users", QVariant::fromValue(QList<TaskPtr>{failed})}}),
        write("removeBatch", {{"ids", QVariantList{finished->id, failed->id}}}),
    };
    const KeptWritesFile keptFile(path());
    QCOMPARE(keptFile.keep(writes), QString());

    QList<SqlRequest> loaded;
    QCOMPARE(keptFile.load(&loaded), KeptWritesFile::Load::Loaded);
    QCOMPARE(loaded.size(), writes.size());
    for (int i = 0; i < writes.size(); ++i) {
        QCOMPARE(loaded.at(i).service, writes.at(i).service);
        QCOMPARE(loaded.at(i).method, writes.at(i).method);
        QCOMPARE(loaded.at(i).params.keys(), writes.at(i).params.keys());
    }
    const TaskPtr readFinished = loaded.at(0).params.value("task").value<TaskPtr>();
    QVERIFY(readFinished);
    QCOMPARE(*readFinished, *finished);
    QVERIFY(readFinished->size.isNull());
    QCOMPARE(readFinished->createTime.timeSpec(), Qt::LocalTime);
    const QList<TaskPtr> batch = loaded.at(2).params.value("users").value<QList<TaskPtr>>();
    QCOMPARE(batch.size(), 1);
    QCOMPARE(*batch.first(), *failed);
    QCOMPARE(batch.first()->createTime.timeSpec(), Qt::UTC);
    QCOMPARE(loaded.at(1).params.value("value"), QVariant(false));
    QCOMPARE(loaded.at(1).params.value("value").metaType(), QMetaType::fromType<bool>());
    QCOMPARE(loaded.at(3).params.value("ids").toList(), (QVariantList{finished->id, failed->id}));

    // Taken out but one, the file holds that one; taken out whole, it goes.
    QList<KeptWrite> entries;
    QCOMPARE(keptFile.load(&entries), KeptWritesFile::Load::Loaded);
    QSet<QString> keys;
    for (const KeptWrite &entry : std::as_const(entries))
        keys.insert(entry.key);
    QCOMPARE(keys.size(), writes.size());
    keys.remove(entries.at(3).key);
    QCOMPARE(keptFile.update({}, keys), QString());
    QCOMPARE(keptFile.load(&loaded), KeptWritesFile::Load::Loaded);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().method, QStringLiteral("removeBatch"));
    QCOMPARE(keptFile.update({}, {entries.at(3).key}), QString());
    QCOMPARE(keptFile.load(&loaded), KeptWritesFile::Load::Absent);
    QCOMPARE(keptFile.update({}, {entries.at(3).key}), QString());
}

// The commands may hold cookies and keys: nobody but the owner reads the file,
// also where the file was there before with looser rights.
void tst_KeptWritesFile::fileIsTheOwnersAlone()
{
    QVERIFY(testsupport::writeFile(path(), R"({"kind": "cadmora-pending-writes", "version": 2, "writes": []})"));
    QVERIFY(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther));
    QCOMPARE(KeptWritesFile(path()).keep({write("add", {{"task", QVariant::fromValue(fullTask("clip"))}})}),
             QString());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(path()) & others, QFileDevice::Permissions());
    QVERIFY(QFile::permissions(path()) & QFileDevice::ReadOwner);
}

void tst_KeptWritesFile::onlyWritesAreKept_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("method");
    QTest::addColumn<NamedParams>("params");
    QTest::addColumn<bool>("kept");
    const QVariant task = QVariant::fromValue(fullTask("clip"));
    QTest::newRow("add") << "taskService" << "add" << NamedParams{{"task", task}} << true;
    QTest::newRow("removeById") << "taskService" << "removeById" << NamedParams{{"id", "a1"}} << true;
    QTest::newRow("a read") << "taskService" << "listBy" << NamedParams{{"status", 1}} << false;
    QTest::newRow("a change of connection") << "taskService" << "setDatabase"
                                            << NamedParams{{"db", QVariant::fromValue(QSqlDatabase())}} << false;
    QTest::newRow("another service") << "userService" << "add" << NamedParams{{"task", task}} << false;
    QTest::newRow("a record of another kind")
        << "taskService" << "add" << NamedParams{{"task", QVariant::fromValue(EntityPtr(fullTask("x")))}} << false;
}

void tst_KeptWritesFile::onlyWritesAreKept()
{
    QFETCH(QString, service);
    QFETCH(QString, method);
    QFETCH(NamedParams, params);
    QFETCH(bool, kept);
    const SqlRequest request(service, method, {}, params);
    QCOMPARE(KeptWritesFile::canKeep(request), kept);
    const QString why = KeptWritesFile(path()).keep({request});
    QCOMPARE(why.isEmpty(), kept);
    // Refused, an earlier file stays as it was.
    QCOMPARE(QFileInfo::exists(path()), kept);
}

void tst_KeptWritesFile::unreadableFilesGiveNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("cut short") << QByteArray(R"({"kind": "cadmora-pending-writes", "version": 1, "writes": [{"ser)");
    QTest::newRow("not ours") << QByteArray(R"({"tasks": []})");
    QTest::newRow("a later version") << QByteArray(R"({"kind": "cadmora-pending-writes", "version": 3, "writes": []})");
    QTest::newRow("a read among the writes")
        << QByteArray(R"({"kind": "cadmora-pending-writes", "version": 1, "writes": [)"
                      R"({"service": "taskService", "method": "removeById", "params": [["id", {"type": "QString", "value": "a"}]]},)"
                      R"({"service": "taskService", "method": "clearTable", "params": []},)"
                      R"({"service": "taskService", "method": "listAll", "params": []}]})");
    QTest::newRow("a value of no type")
        << QByteArray(R"({"kind": "cadmora-pending-writes", "version": 1, "writes": [)"
                      R"({"service": "taskService", "method": "removeById", "params": [["id", {"type": "NoSuchType", "value": "a"}]]}]})");
    QTest::newRow("a record without its id")
        << QByteArray(R"({"kind": "cadmora-pending-writes", "version": 1, "writes": [)"
                      R"({"service": "taskService", "method": "add", "params": [["task", {"task": {}}]]}]})");
    QTest::newRow("a folder in its place") << QByteArray();
}

void tst_KeptWritesFile::unreadableFilesGiveNothing()
{
    QFETCH(QByteArray, content);
    if (content.isEmpty())
        QVERIFY(QDir().mkpath(path()));
    else
        QVERIFY(testsupport::writeFile(path(), content));
    QList<SqlRequest> loaded{write("clearTable", {})};
    QString why;
    QCOMPARE(KeptWritesFile(path()).load(&loaded, &why), KeptWritesFile::Load::Unreadable);
    QVERIFY(!why.isEmpty());
    QCOMPARE(loaded.size(), 1); // untouched
}

void tst_KeptWritesFile::reasonsAreInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("locale");
    // Empty: a folder in the file's place; "locked": another copy holds its lock.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");
    const QByteArray notOurs = R"({"tasks": []})";
    const QByteArray noId = R"({"kind": "cadmora-pending-writes", "version": 1, "writes": [)"
                            R"({"service": "taskService", "method": "add", "params": [["task", {"task": {}}]]}]})";
    QTest::newRow("not ours") << "en_US" << notOurs << "it is not a file of kept writes";
    QTest::newRow("not ours, zh_CN") << "zh_CN" << notOurs << "它不是保留写入记录的文件";
    QTest::newRow("a folder, zh_HK") << "zh_HK" << QByteArray() << "它不是檔案";
    QTest::newRow("a record without its id, zh_CN") << "zh_CN" << noId << "其中第 1 条写入无法读取";
    QTest::newRow("locked, zh_CN") << "zh_CN" << QByteArray("locked")
                                   << "无法获取其文件锁（另一个正在运行的本程序持有其文件锁）";
}

// What is said of the file reaches the user's bars inside their own
// language's sentence.
void tst_KeptWritesFile::reasonsAreInTheUsersLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    QTranslator translator;
    QVERIFY(testsupport::installAppCatalogue(translator, locale));
    const auto removeTranslator = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });

    std::optional<testsupport::KeptFileLock> held;
    if (content == "locked") {
        QCOMPARE(KeptWritesFile(path()).keep({write("removeById", {{"id", "kept"}})}), QString());
        held.emplace(path());
        QVERIFY(held->taken());
    } else if (content.isEmpty()) {
        QVERIFY(QDir().mkpath(path()));
    } else {
        QVERIFY(testsupport::writeFile(path(), content));
    }
    QList<KeptWrite> entries;
    QString told;
    KeptWritesFile(path()).loadOrSetAside(&entries, &told, nullptr, nullptr, 0);
    QCOMPARE(told, why);
}

// An unreadable file is moved, never removed nor put over another one.
void tst_KeptWritesFile::setAsideNeverReplacesAFile()
{
    const KeptWritesFile keptFile(path());
    QStringList asides;
    for (int i = 0; i < 3; ++i) {
        const QByteArray content = "damaged " + QByteArray::number(i);
        QVERIFY(testsupport::writeFile(path(), content));
        const QString aside = keptFile.setAside();
        QVERIFY(!aside.isEmpty());
        QVERIFY(!asides.contains(aside));
        asides << aside;
        QVERIFY(!QFileInfo::exists(path()));
        QCOMPARE(testsupport::readText(aside), QString::fromLatin1(content));
    }
    QCOMPARE(QFileInfo(asides.first()).fileName(), QStringLiteral("pending_writes.json.unreadable"));
}

// Copies of the program keeping their writes at the same moment: each change
// is made on what the file holds, so none replaces another's.
void tst_KeptWritesFile::writersAtOnceLoseNothing()
{
    constexpr int writers = 4;
    constexpr int writesEach = 25;
    QList<QThread *> threads;
    for (int w = 0; w < writers; ++w) {
        threads << QThread::create([this, w] {
            const KeptWritesFile keptFile(path());
            for (int i = 0; i < writesEach; ++i) {
                const QString id = QStringLiteral("%1-%2").arg(w).arg(i);
                if (!keptFile.keep({write("removeById", {{"id", id}})}).isEmpty())
                    return;
            }
        });
    }
    for (QThread *thread : std::as_const(threads))
        thread->start();
    for (QThread *thread : std::as_const(threads)) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QList<SqlRequest> loaded;
    QCOMPARE(KeptWritesFile(path()).load(&loaded), KeptWritesFile::Load::Loaded);
    QSet<QString> ids;
    for (const SqlRequest &request : std::as_const(loaded))
        ids.insert(request.params.value("id").toString());
    QCOMPARE(ids.size(), writers * writesEach);
    QCOMPARE(loaded.size(), writers * writesEach);
}

void tst_KeptWritesFile::changesKeepOthersEntries_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("setAside");
    // One copy read an entry and stored it; another has put its own in since.
    QTest::newRow("an entry of another copy") << QByteArray() << false;
    // Left by a version that gave its entries no keys.
    QTest::newRow("a file without keys")
        << QByteArray(R"({"kind": "cadmora-pending-writes", "version": 1, "writes": [)"
                      R"({"service": "taskService", "method": "removeById", "params": [["id", {"type": "QString", "value": "old"}]]}]})")
        << false;
    // It may hold another copy's writes: moved aside, never written over.
    QTest::newRow("a damaged file") << QByteArray(R"({"kind": "cadmora-pending-writes", "ver)") << true;
}

// A change takes out only the entries it names and leaves the others where they are.
void tst_KeptWritesFile::changesKeepOthersEntries()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, setAside);
    const KeptWritesFile keptFile(path());
    if (before.isEmpty())
        QCOMPARE(keptFile.keep({write("removeById", {{"id", "old"}})}), QString());
    else
        QVERIFY(testsupport::writeFile(path(), before));
    QList<KeptWrite> read;
    QCOMPARE(keptFile.load(&read), setAside ? KeptWritesFile::Load::Unreadable : KeptWritesFile::Load::Loaded);
    QList<KeptWrite> again;
    if (!setAside) {
        QCOMPARE(keptFile.load(&again), KeptWritesFile::Load::Loaded);
        QCOMPARE(again.first().key, read.first().key);
    }

    // Another copy keeps one of its own meanwhile; this one takes out what it read.
    QString aside;
    QCOMPARE(keptFile.update({{KeptWritesFile::newKey(), write("removeById", {{"id", "other"}})}}, {}, &aside),
             QString());
    QCOMPARE(aside.isEmpty(), !setAside);
    if (setAside)
        QCOMPARE(testsupport::readText(aside).toUtf8(), before);
    QSet<QString> readKeys;
    for (const KeptWrite &entry : std::as_const(read))
        readKeys.insert(entry.key);
    QCOMPARE(keptFile.update({}, readKeys), QString());

    QList<SqlRequest> left;
    QCOMPARE(keptFile.load(&left), KeptWritesFile::Load::Loaded);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().params.value("id").toString(), QStringLiteral("other"));
}

void tst_KeptWritesFile::linkAtThePathIsNotFollowed_data()
{
    QTest::addColumn<QByteArray>("target"); // empty: the link leads nowhere
    QTest::newRow("a link to kept writes elsewhere")
        << QByteArray(R"({"kind": "cadmora-pending-writes", "version": 2, "writes": []})");
    QTest::newRow("a link to a file of the user's") << QByteArray("the user's notes\n");
    QTest::newRow("a link that leads nowhere") << QByteArray();
}

// A link at the file's place is not the program's: what it leads to is
// neither read nor written (nor made), the link is set aside as it is, and
// the writes are kept in a file of their own.
void tst_KeptWritesFile::linkAtThePathIsNotFollowed()
{
    QFETCH(QByteArray, target);
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere.json"));
    if (!target.isEmpty())
        QVERIFY(testsupport::writeFile(elsewhere, target));
    QVERIFY(QFile::link(elsewhere, path()));
    const KeptWritesFile keptFile(path());
    QList<SqlRequest> loaded;
    QString why;
    QCOMPARE(keptFile.load(&loaded, &why), KeptWritesFile::Load::Unreadable);
    QVERIFY(!why.isEmpty());

    QString aside;
    QCOMPARE(keptFile.update({{KeptWritesFile::newKey(), write("removeById", {{"id", "kept"}})}}, {}, &aside),
             QString());
    QVERIFY(QFileInfo(aside).isSymLink());
    QCOMPARE(QFileInfo(aside).symLinkTarget(), elsewhere);
    QVERIFY(!QFileInfo(path()).isSymLink());
    QCOMPARE(keptFile.load(&loaded), KeptWritesFile::Load::Loaded);
    QCOMPARE(loaded.size(), 1);
    if (target.isEmpty())
        QVERIFY(!QFileInfo::exists(elsewhere));
    else
        QCOMPARE(testsupport::readText(elsewhere).toUtf8(), target);
}

// Another copy holding the lock says nothing against the file: it is not
// read, not taken for unreadable, and stays as it is.
void tst_KeptWritesFile::lockedFileIsNotUnreadable()
{
    const KeptWritesFile keptFile(path());
    QCOMPARE(keptFile.keep({write("removeById", {{"id", "kept"}})}), QString());
    const QString before = testsupport::readText(path());
    testsupport::KeptFileLock held(path());
    QVERIFY(held.taken());
    QList<KeptWrite> entries;
    QString why;
    QString movedTo;
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(keptFile.loadOrSetAside(&entries, &why, &movedTo, nullptr, 50), KeptWritesFile::Load::Locked);
    QVERIFY2(elapsed.elapsed() < 1000, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(why, QStringLiteral("its lock could not be taken (another copy of the program holds its lock)"));
    QVERIFY(entries.isEmpty());
    QVERIFY(movedTo.isEmpty());
    QCOMPARE(testsupport::readText(path()), before);
    QVERIFY(!keptFile.update({}, {}, nullptr, nullptr, 50).isEmpty());

    held.release();
    QCOMPARE(keptFile.loadOrSetAside(&entries, &why, &movedTo, nullptr, 50), KeptWritesFile::Load::Loaded);
    QCOMPARE(entries.size(), 1);
}

void tst_KeptWritesFile::carriedDataGoesWithItsWrite_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: kept by keep()
    QTest::addColumn<bool>("carries");
    QTest::newRow("a delete that carries its removals") << QByteArray() << true;
    QTest::newRow("a delete without") << QByteArray() << false;
    // As an earlier version wrote it: no such part at all.
    QTest::newRow("an entry kept before there was any")
        << QByteArray(R"({"kind": "cadmora-pending-writes", "version": 2, "writes": [{"key": "k1", )"
                      R"("service": "taskService", "method": "removeById", )"
                      R"("params": [["id", {"type": "QString", "value": "gone"}]]}]})")
        << false;
}

// What a write carries for whoever stores it later comes back with it, its
// records whole with their marks and an untold kind; an entry without it
// stays readable.
void tst_KeptWritesFile::carriedDataGoesWithItsWrite()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, carries);
    const TaskPtr task = fullTask("carried");
    task->videoMark = QStringLiteral("1234:5:1700000000.42");
    task->tmpFolderMark = QStringLiteral("99:-:1700000000.7");
    task->liveKnown = false;
    SqlRequest removal = write("removeById", {{"id", QStringLiteral("gone")}});
    if (carries)
        removal.carried = {{"parts", 3}, {"tasks", QVariant::fromValue(QList<TaskPtr>{task})}};
    const KeptWritesFile keptFile(path());
    if (file.isEmpty())
        QCOMPARE(keptFile.keep({removal}), QString());
    else
        QVERIFY(testsupport::writeFile(path(), file));

    QList<SqlRequest> loaded;
    QCOMPARE(keptFile.load(&loaded), KeptWritesFile::Load::Loaded);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().method, QStringLiteral("removeById"));
    QCOMPARE(loaded.first().params.value("id").toString(), QStringLiteral("gone"));
    QCOMPARE(loaded.first().carried.isEmpty(), !carries);
    if (!carries)
        return;
    QCOMPARE(loaded.first().carried.value("parts"), QVariant(3));
    const QList<TaskPtr> tasks = loaded.first().carried.value("tasks").value<QList<TaskPtr>>();
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(*tasks.first(), *task);
    QCOMPARE(tasks.first()->videoMark, task->videoMark);
    QCOMPARE(tasks.first()->tmpFolderMark, task->tmpFolderMark);
    QVERIFY(!tasks.first()->liveKnown);
}

void tst_KeptWritesFile::changesOutliveAPowerCut_data()
{
    QTest::addColumn<QString>("change");
    // The folder's entries as they are once the change is said to be done.
    QTest::addColumn<QStringList>("last");
    QTest::newRow("kept") << "keep" << QStringList{"+pending_writes.json", "synced"};
    QTest::newRow("emptied") << "empty" << QStringList{"-pending_writes.json", "synced"};
    QTest::newRow("set aside") << "set aside"
                               << QStringList{"-pending_writes.json", "+pending_writes.json.unreadable", "synced"};
}

// A change said to be done is on the disk with the folder's entry for it: a
// power cut after it brings back neither the file as it was nor no file.
void tst_KeptWritesFile::changesOutliveAPowerCut()
{
    QFETCH(QString, change);
    QFETCH(QStringList, last);
    const KeptWritesFile keptFile(path());
    const SqlRequest kept = write(QStringLiteral("add"), {{QStringLiteral("task"), QVariant::fromValue(fullTask("a"))}});
    if (change != "keep")
        QVERIFY(keptFile.keep({kept}).isEmpty());
    testsupport::FolderEvents events(m_dir.path());
    QVERIFY(events.isValid());
    if (change == "keep") {
        QVERIFY(keptFile.keep({kept}).isEmpty());
    } else if (change == "empty") {
        QList<KeptWrite> entries;
        QCOMPARE(keptFile.load(&entries), KeptWritesFile::Load::Loaded);
        QVERIFY(keptFile.update({}, {entries.first().key}).isEmpty());
        QVERIFY(!QFileInfo::exists(path()));
    } else {
        QVERIFY(!keptFile.setAside().isEmpty());
    }
    // The lock beside it and a file written whole before it takes the name
    // come and go too; what counts is the order at the end.
    QStringList said = events.take().filter(QRegularExpression(QStringLiteral("^(synced|.pending_writes\\.json(\\.unreadable)?)$")));
    QVERIFY2(said.size() >= last.size(), qPrintable(said.join(' ')));
    QCOMPARE(said.mid(said.size() - last.size()), last);
}

QTEST_GUILESS_MAIN(tst_KeptWritesFile)
#include "tst_kept_writes_file.moc"
