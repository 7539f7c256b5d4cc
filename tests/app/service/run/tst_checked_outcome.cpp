// How FFmpeg's word on a saved video ends its run.
#include "app/service/run/checked_outcome.h"

#include "support/test_support.h"

#include <QTranslator>
#include <QtTest>

using namespace cadmora;

// QTest carries a row's values in QVariants, so the enum has to be known as a metatype before a
// column can hold it.
Q_DECLARE_METATYPE(cadmora::VideoCheck::Verdict)

class tst_CheckedOutcome : public QObject
{
    Q_OBJECT
private slots:
    void decides_data();
    void decides();
    void notPlayableText_data();
    void notPlayableText();
};

void tst_CheckedOutcome::decides_data()
{
    QTest::addColumn<VideoCheck::Verdict>("verdict");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<bool>("finished");
    // Filled in only when the run does not finish; each finished row expects it empty, even where
    // the check gave a reason.
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("keepsTmpFolder");

    using V = VideoCheck::Verdict;
    QTest::newRow("plays") << V::Playable << "" << false << true << "" << false;
    // A short video plays: the disk may have filled after it was saved.
    QTest::newRow("plays, the disk full") << V::Playable << "" << true << true << "" << false;
    QTest::newRow("no stream read") << V::NotPlayable << "moov atom not found" << false << false
                                    << "the saved video cannot be played: moov atom not found" << false;
    // A full disk only adds its own words ahead of the failure; the verdict is what fails the run,
    // as the row before shows.
    QTest::newRow("no stream read, the disk full")
        << V::NotPlayable << "moov atom not found" << true << false
        << "the disk is full, and the saved video cannot be played: moov atom not found" << false;
    // With no FFmpeg the video goes unjudged and the run still counts as finished: the reason and
    // the full disk both leave error() empty. Unlike the row below, it does not keep the temporary
    // folder.
    QTest::newRow("no FFmpeg") << V::NoFFmpeg << "no FFmpeg is set" << true << true << "" << false;
    // Nothing is known against it, nor that what it recorded is in it.
    QTest::newRow("no answer") << V::NoAnswer << "FFmpeg gave no answer in time" << false << true << "" << true;
}

void tst_CheckedOutcome::decides()
{
    QFETCH(VideoCheck::Verdict, verdict);
    QFETCH(QString, reason);
    QFETCH(bool, diskFull);
    QFETCH(bool, finished);
    QFETCH(QString, error);
    QFETCH(bool, keepsTmpFolder);
    // The braces fill in the check's result straight from the row, so the decision is tested
    // without a video or an FFmpeg process.
    const CheckedOutcome decided = CheckedOutcome::of({verdict, reason}, diskFull);
    QCOMPARE(decided.finished(), finished);
    QCOMPARE(decided.error(), error);
    QCOMPARE(decided.keepsTmpFolder(), keepsTmpFolder);
}

// An empty locale expects the English text. Each language has a row for both disk states, so a
// catalogue lacking either wording fails.
void tst_CheckedOutcome::notPlayableText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("told");
    QTest::newRow("English") << "" << false << "the saved video cannot be played: moov atom not found";
    QTest::newRow("English, the disk full")
        << "" << true << "the disk is full, and the saved video cannot be played: moov atom not found";
    QTest::newRow("simplified Chinese") << "zh_CN" << false
                                        << QString::fromUtf8("保存的视频无法播放：moov atom not found");
    QTest::newRow("simplified Chinese, the disk full")
        << "zh_CN" << true << QString::fromUtf8("磁盘已满，保存的视频无法播放：moov atom not found");
    QTest::newRow("traditional Chinese") << "zh_HK" << false
                                         << QString::fromUtf8("儲存的影片無法播放：moov atom not found");
    QTest::newRow("traditional Chinese, the disk full")
        << "zh_HK" << true << QString::fromUtf8("磁碟已滿，儲存的影片無法播放：moov atom not found");
}

// The reason is the user's words in every catalogue; FFmpeg's stay its own.
void tst_CheckedOutcome::notPlayableText()
{
    QFETCH(QString, locale);
    QFETCH(bool, diskFull);
    QFETCH(QString, told);
    QTranslator translator;
    // The catalogue has to be in place before notPlayable() runs, since the words are chosen as
    // the text is built.
    QVERIFY(testsupport::installAppCatalogue(translator, locale));
    const QString text = CheckedOutcome::notPlayable(QStringLiteral("moov atom not found"), diskFull);
    // Removed before the comparison, because QCOMPARE returns from the function on a mismatch; the
    // text is already built and keeps its language.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(text, told);
}

QTEST_GUILESS_MAIN(tst_CheckedOutcome)
#include "tst_checked_outcome.moc"
