// What FFmpeg says of a saved video: real media made by FFmpeg, whole, cut
// short as a merge on a full disk leaves it, or no video at all.
#include "app/service/files/video_check.h"

#include "support/stream_fixtures.h"
#include "support/test_support.h"

#include <QThread>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <optional>

#include <signal.h>

using namespace cadmora;

// The data tables carry the verdict as a column of its own, and `addColumn` and `QFETCH` take only
// types that Qt's metatype system knows.
Q_DECLARE_METATYPE(cadmora::VideoCheck::Verdict)

namespace {

// The first `size` bytes of the file at `from`, written to `to`.
bool writeCut(const QString &from, const QString &to, qint64 size)
{
    // `read` gives fewer bytes without an error if the file is shorter than `size`, so the caller
    // has to know that the source is long enough for a real cut.
    QFile source(from);
    return source.open(QIODevice::ReadOnly) && testsupport::writeFile(to, source.read(size));
}

} // namespace

// Qt Test runs `initTestCase` first, once, and fills each `..._data` table before the slot it is
// named after, which then runs once per row. The videos made at the start are only read later.
// `hangs.pid` is written anew by each run of `hangs`, so whoever reads it removes the old one
// first.
class tst_VideoCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void arguments();
    void answers_data();
    void answers();
    void reasonOf_data();
    void reasonOf();
    void asked_data();
    void asked();
    void destroyedBeforeItAnswers();

private:
    // Only builds a path and does not ask whether anything is there: the rows with `none.mp4` and
    // `no-ffmpeg` rely on that.
    QString made(const QString &name) const { return m_work.filePath(name); }

    testsupport::ScopedWorkDir m_work;
};

void tst_VideoCheck::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(!testsupport::ffmpegProgram().isEmpty());
    // Runs FFmpeg to its end and is true only for a normal exit with code 0 within a minute. The
    // exit status is asked before the code, as the code means nothing after a crash.
    const auto ffmpeg = [](const QStringList &arguments) {
        QProcess make;
        make.setStandardInputFile(QProcess::nullDevice());
        make.start(testsupport::ffmpegProgram(), QStringList{"-nostdin", "-loglevel", "error", "-y"} + arguments);
        return make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0;
    };
    // An mp4 keeps its index (its "moov") at its end, as a merge writes it.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-t", "1", "-pix_fmt", "yuv420p",
                    made("whole.mp4")}));
    // The same stream in another container, copied and not encoded again. A transport stream has
    // no index at its end, so its beginning can be read alone.
    QVERIFY(ffmpeg({"-i", made("whole.mp4"), "-c", "copy", "-f", "mpegts", made("whole.ts")}));
    const qint64 mp4Size = QFileInfo(made("whole.mp4")).size();
    const qint64 tsSize = QFileInfo(made("whole.ts")).size();
    // Keeps the cuts below real: 48 bytes is then far less than the whole, and a third of the
    // smallest size let through, 4097 / 3 = 1365 bytes, still holds seven whole packets of 188
    // bytes.
    QVERIFY(mp4Size > 4096 && tsSize > 4096);
    // Half the file loses its end, and the index with it, though much of the picture data may
    // still be there.
    QVERIFY(writeCut(made("whole.mp4"), made("cut, no index.mp4"), mp4Size / 2));
    QVERIFY(writeCut(made("whole.mp4"), made("48 bytes.mp4"), 48));
    QVERIFY(writeCut(made("whole.ts"), made("cut short.ts"), tsSize / 3));
    QVERIFY(testsupport::writeFile(made("empty.mp4"), QByteArray()));
    QVERIFY(testsupport::writeFile(made("text.ts"), "placeholder video\n"));
    QVERIFY(QFile::copy(made("whole.mp4"), made("a:b with a colon.mp4")));
    // A program that never answers, until it is killed; it says who it is.
    QVERIFY(testsupport::writeProgram(made("hangs"), "echo $$ > \"$0.pid\"\nexec sleep 120\n"));
}

void tst_VideoCheck::arguments()
{
    // The path stays one argument, so its space needs no quoting, and `file:` keeps FFmpeg from
    // taking a name's start for a protocol. `-t 0` stands after `-i` and so limits the output: the
    // input is opened and its streams are found, but nothing is decoded.
    QCOMPARE(VideoCheck::arguments("/a b/v.mp4"),
             (QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-i", "file:/a b/v.mp4", "-map", "0", "-c",
                          "copy", "-t", "0", "-f", "null", "-"}));
}

void tst_VideoCheck::answers_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("video");
    QTest::addColumn<int>("deadlineMs");
    QTest::addColumn<VideoCheck::Verdict>("verdict");
    // What FFmpeg's reason holds; of no judgement, what says why.
    QTest::addColumn<QString>("reasonHas");

    const QString ffmpeg = testsupport::ffmpegProgram();
    // `answers()` turns a negative number into a deadline that never comes. 0 is a real deadline,
    // one that has already passed.
    const int noDeadline = -1;
    // Every string contains the empty one, so "" in the last column sets no wording. Whether there
    // must be a reason at all follows from the verdict, in `answers()`.
    QTest::newRow("whole mp4") << ffmpeg << made("whole.mp4") << noDeadline << VideoCheck::Verdict::Playable << "";
    QTest::newRow("whole ts") << ffmpeg << made("whole.ts") << noDeadline << VideoCheck::Verdict::Playable << "";
    // A short video plays: only one with no stream FFmpeg reads fails.
    QTest::newRow("ts cut short") << ffmpeg << made("cut short.ts") << noDeadline << VideoCheck::Verdict::Playable << "";
    QTest::newRow("mp4 cut without its index")
        << ffmpeg << made("cut, no index.mp4") << noDeadline << VideoCheck::Verdict::NotPlayable << "moov atom not found";
    QTest::newRow("48 bytes of an mp4")
        << ffmpeg << made("48 bytes.mp4") << noDeadline << VideoCheck::Verdict::NotPlayable << "moov atom not found";
    QTest::newRow("empty") << ffmpeg << made("empty.mp4") << noDeadline << VideoCheck::Verdict::NotPlayable
                           << "Invalid data found when processing input";
    QTest::newRow("text") << ffmpeg << made("text.ts") << noDeadline << VideoCheck::Verdict::NotPlayable
                          << "Invalid data found when processing input";
    // A missing video is FFmpeg's to report and counts as not playable; a missing FFmpeg, below,
    // says nothing of the video and gets a verdict of its own.
    QTest::newRow("no file") << ffmpeg << made("none.mp4") << noDeadline << VideoCheck::Verdict::NotPlayable
                             << "No such file or directory";
    // Read as a file: "a:" is no protocol.
    QTest::newRow("a name with a colon")
        << ffmpeg << made("a:b with a colon.mp4") << noDeadline << VideoCheck::Verdict::Playable << "";
    QTest::newRow("no FFmpeg set") << QString() << made("48 bytes.mp4") << noDeadline << VideoCheck::Verdict::NoFFmpeg
                                   << "no FFmpeg is set";
    QTest::newRow("FFmpeg not there") << made("no-ffmpeg") << made("48 bytes.mp4") << noDeadline
                                      << VideoCheck::Verdict::NoFFmpeg << "";
    // The video is whole and the program exits with a failure. An exit code without a message must
    // not condemn the video, so this is no answer and not `NotPlayable`.
    QTest::newRow("a program that fails without a word")
        << QStringLiteral("/bin/false") << made("whole.mp4") << noDeadline << VideoCheck::Verdict::NoAnswer
        << "said nothing";
    QTest::newRow("no answer by the deadline") << made("hangs") << made("whole.mp4")
                                               << 300 << VideoCheck::Verdict::NoAnswer << "no answer in time";
    // Program and video are both good, so only the spent deadline can lead to this verdict.
    QTest::newRow("no time left") << ffmpeg << made("whole.mp4") << 0 << VideoCheck::Verdict::NoAnswer
                                  << "no time was left";
}

void tst_VideoCheck::answers()
{
    QFETCH(QString, program);
    QFETCH(QString, video);
    QFETCH(int, deadlineMs);
    QFETCH(VideoCheck::Verdict, verdict);
    QFETCH(QString, reasonHas);
    // The time starts to run here, right before the question, and not when the table was filled.
    const QDeadlineTimer deadline = deadlineMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(deadlineMs);
    const VideoCheck::Answer answer = VideoCheck::of(program, video, deadline);
    QCOMPARE(answer.verdict, verdict);
    QVERIFY2(answer.reason.contains(reasonHas), qPrintable(answer.reason));
    // What is not judged says why; what plays needs no reason.
    QCOMPARE(answer.reason.isEmpty(), verdict == VideoCheck::Verdict::Playable);
    // FFmpeg's messages can name their input; the reason has to come without the full path.
    if (verdict == VideoCheck::Verdict::NotPlayable)
        QVERIFY2(!answer.reason.contains(video), qPrintable(answer.reason));
}

void tst_VideoCheck::reasonOf_data()
{
    QTest::addColumn<QString>("errors");
    QTest::addColumn<QString>("reason");
    const QString long400(400, QLatin1Char('x'));
    // Both lines lose what stands before the message, the bracketed context in one and the input's
    // name in the other, and are joined with "; ".
    QTest::newRow("a reader's words, then the input's")
        << "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x55d0c2a4e780] moov atom not found\n"
           "file:/v/My Videos/clip.mp4: Invalid data found when processing input\n"
        << "moov atom not found; Invalid data found when processing input";
    QTest::newRow("the input's alone") << "file:/v/My Videos/clip.mp4: Permission denied\n" << "Permission denied";
    // The contexts differ, `0x1` and `0x2`, so the two lines are equal only once these are taken
    // off. The line ends are `\r\n` here, and no `\r` may stay in the reason.
    QTest::newRow("each once, in the order said")
        << "[h264 @ 0x1] no frame!\r\n[h264 @ 0x2] no frame!\r\n[mpegts @ 0x3] Could not find codec parameters\r\n"
        << "no frame!; Could not find codec parameters";
    QTest::newRow("nested contexts") << "[in#0 @ 0x5f] [mov,mp4 @ 0x60] moov atom not found\n"
                                     << "moov atom not found";
    QTest::newRow("another input's name stays") << "file:/v/other.mp4: Invalid data\n" << "file:/v/other.mp4: Invalid data";
    QTest::newRow("blank lines") << "\n  \n" << "";
    QTest::newRow("nothing") << "" << "";
    // The ellipsis counts towards the limit: `kMaxReasonLength - 1` letters and one sign more. The
    // row needs a limit below 400, or there would be nothing to cut.
    QTest::newRow("a long reason is cut")
        << long400 + "\n" << long400.left(VideoCheck::kMaxReasonLength - 1) + QChar(0x2026);
}

void tst_VideoCheck::reasonOf()
{
    QFETCH(QString, errors);
    QFETCH(QString, reason);
    // The path is given plain, while the messages have it with `file:` in front; both have to go.
    QCOMPARE(VideoCheck::reasonOf(errors, QStringLiteral("/v/My Videos/clip.mp4")), reason);
}

void tst_VideoCheck::asked_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("video");
    // Its deadline, and the one it is hurried to once asked; -1: none.
    QTest::addColumn<int>("deadlineMs");
    // With -1 `answerBy` is not called before the answer, which leaves the constructor's deadline
    // alone.
    QTest::addColumn<int>("hurriedToMs");
    QTest::addColumn<VideoCheck::Verdict>("verdict");
    QTest::addColumn<QString>("reasonHas");

    const QString ffmpeg = testsupport::ffmpegProgram();
    const int none = -1;
    QTest::newRow("mp4 cut without its index") << ffmpeg << made("cut, no index.mp4") << none << none
                                               << VideoCheck::Verdict::NotPlayable << "moov atom not found";
    QTest::newRow("whole ts") << ffmpeg << made("whole.ts") << none << none << VideoCheck::Verdict::Playable << "";
    // Known at once, told later all the same.
    QTest::newRow("no FFmpeg set") << QString() << made("whole.mp4") << none << none << VideoCheck::Verdict::NoFFmpeg
                                   << "no FFmpeg is set";
    QTest::newRow("FFmpeg not there") << made("no-ffmpeg") << made("whole.mp4") << none << none
                                      << VideoCheck::Verdict::NoFFmpeg << "";
    QTest::newRow("no time left") << ffmpeg << made("whole.mp4") << 0 << none << VideoCheck::Verdict::NoAnswer
                                  << "no time was left";
    QTest::newRow("no answer by the deadline")
        << made("hangs") << made("whole.mp4") << 300 << none << VideoCheck::Verdict::NoAnswer << "no answer in time";
    QTest::newRow("hurried, no answer by then")
        << made("hangs") << made("whole.mp4") << none << 300 << VideoCheck::Verdict::NoAnswer << "no answer in time";
    // A later deadline leaves the one it had.
    QTest::newRow("a later deadline") << made("hangs") << made("whole.mp4") << 300 << 600000
                                      << VideoCheck::Verdict::NoAnswer << "no answer in time";
    QTest::newRow("hurried, answered before")
        << ffmpeg << made("48 bytes.mp4") << none << 60000 << VideoCheck::Verdict::NotPlayable << "moov atom not found";
}

// Asked without blocking, answered once on this thread from its event loop,
// by its deadline at the latest: FFmpeg is gone then.
void tst_VideoCheck::asked()
{
    QFETCH(QString, program);
    QFETCH(QString, video);
    QFETCH(int, deadlineMs);
    QFETCH(int, hurriedToMs);
    QFETCH(VideoCheck::Verdict, verdict);
    QFETCH(QString, reasonHas);
    // A pid left by an earlier row would otherwise be taken for this row's process further down.
    QFile::remove(made("hangs.pid"));
    const QDeadlineTimer deadline = deadlineMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(deadlineMs);
    VideoCheck check(program, video, deadline);
    std::optional<VideoCheck::Answer> told;
    int tellings = 0;
    QThread *toldOn = nullptr;
    // Connected only after the constructor has run. An answer sent from within it would be missed,
    // and the wait below would fail, even for the rows whose answer is known at once.
    connect(&check, &VideoCheck::answered, this, [&](const VideoCheck::Answer &answer) {
        told = answer;
        ++tellings;
        toldOn = QThread::currentThread();
    });
    if (hurriedToMs >= 0)
        check.answerBy(QDeadlineTimer(hurriedToMs));
    // No event loop has run yet, so neither the constructor nor `answerBy` may have told anything
    // by now.
    QCOMPARE(tellings, 0);
    // `hangs` sleeps for 120 seconds, longer than this wait, so its rows pass only if a deadline
    // ends them. Had 600000 replaced the 300 of "a later deadline", this would time out.
    QTRY_VERIFY_WITH_TIMEOUT(told.has_value(), 60000);
    QCOMPARE(toldOn, thread());
    QCOMPARE(told->verdict, verdict);
    QVERIFY2(told->reason.contains(reasonHas), qPrintable(told->reason));
    QVERIFY(check.answer().has_value());
    QCOMPARE(check.answer()->verdict, verdict);
    // Only `hangs` writes this file, and a short deadline may end it before it does. `exec` keeps
    // the shell's pid, so the number is that of the `sleep` too.
    if (QFileInfo::exists(made("hangs.pid"))) {
        const pid_t pid = pid_t(testsupport::readText(made("hangs.pid")).trimmed().toInt());
        // Text that is no number gives 0, and `kill` with 0 means the caller's own process group,
        // which always exists.
        QVERIFY(pid > 0);
        // Signal 0 is not delivered and only asks whether the process exists. One that has ended
        // but is not yet reaped still does, so this waits for the reaping as well.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 10000);
    }
    // Once.
    check.answerBy(QDeadlineTimer(0));
    // Gives a second answer its chance to arrive; without this turn of the event loop the count
    // could be 1 just because nothing had run.
    QCoreApplication::processEvents();
    QCOMPARE(tellings, 1);
}

// What it asked goes with it.
void tst_VideoCheck::destroyedBeforeItAnswers()
{
    QFile::remove(made("hangs.pid"));
    // Without a deadline, only the destruction below can end the program early.
    auto check = std::make_unique<VideoCheck>(made("hangs"), made("whole.mp4"), QDeadlineTimer(QDeadlineTimer::Forever));
    bool told = false;
    connect(check.get(), &VideoCheck::answered, this, [&told] { told = true; });
    // Waits for content and not just for the file, as the shell creates it before `echo` writes
    // the pid.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(made("hangs.pid")).size() > 0, 30000);
    const pid_t pid = pid_t(testsupport::readText(made("hangs.pid")).trimmed().toInt());
    QVERIFY(pid > 0);
    // Alive just before the reset, so that its end can be put down to the reset: the `sleep` lasts
    // far longer than the 10 seconds waited below.
    QCOMPARE(::kill(pid, 0), 0);
    check.reset();
    // Reaped from the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 10000);
    // Copied at once, as later calls may change `errno`. `ESRCH` means there is no such process,
    // while `kill` can also fail for one that exists but may not be signalled.
    const int why = errno;
    QCOMPARE(why, ESRCH);
    QVERIFY(!told);
}

// Gives the tests a `QCoreApplication`, whose event loop the waits above run on, and needs no
// display.
QTEST_GUILESS_MAIN(tst_VideoCheck)
#include "tst_video_check.moc"
