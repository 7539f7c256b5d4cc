/*
 * Types a cookie, a proxy password, a key and a key file into a full page of cards and checks
 * where they turn up afterwards. Both tests get their input from typeSecretsAndCollect, which
 * fills a fresh page and returns the options of its first task. One test compares those options
 * before and after maskSecrets. The other gathers Qt messages through recordMessage while the page
 * works, then searches them and the files below the config folder.
 */
#include "app/common/config.h"
#include "app/common/logger.h"
#include "app/common/setting.h"
#include "app/components/config_cards/advance_config_card.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/config_cards/decryption_config_card.h"
#include "app/components/config_cards/proxy_config_card.h"
#include "app/service/z3i8ze_command.h"
#include "config_card_fixture.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/switch_button.h"

#include <QtTest>

#include <QDirIterator>
#include <QFile>
#include <QMutex>

using namespace cadmora;

namespace {

// Guards messages, because Qt calls the message handler on whichever thread logs.
QMutex messagesLock;
QStringList messages;

// Qt takes the handler as a plain function pointer, so it can reach its list only at file level.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    QMutexLocker locker(&messagesLock);
    messages.append(text);
}

const QString kCookie = QStringLiteral("sessi0n-c00kie");
const QString kProxyPassword = QStringLiteral("pr0xy-pa55");
const QString kKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kKeyFileName = QStringLiteral("secret-keys.txt");

} // namespace

// What the user types as a secret stays out of logs, messages and, for the
// keys, out of the settings file too.
class tst_ConfigCardSecrets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_settings.start()); }
    void init() { m_settings.reset(); }
    void maskedOutputHidesSecrets();
    void secretsStayOutOfLogs();

private:
    QStringList typeSecretsAndCollect(QString *keyFile);

    cardtest::SettingsFixture m_settings;
};

QStringList tst_ConfigCardSecrets::typeSecretsAndCollect(QString *keyFile)
{
    *keyFile = m_settings.filePath(kKeyFileName);
    cardtest::CardPage page;
    QTest::keyClicks(page.basic.urlLineEdit(), QStringLiteral("http://127.0.0.1:1/a.m3u8"));
    QTest::keyClicks(page.basic.fileNameLineEdit(), QStringLiteral("clip"));
    QTest::keyClicks(page.advance.httpHeaderEdit(), QStringLiteral("User-Agent: iOS"));
    // Starts a second line, so that the cookie becomes a header option of its own.
    QTest::keyClick(page.advance.httpHeaderEdit(), Qt::Key_Return);
    QTest::keyClicks(page.advance.httpHeaderEdit(), QStringLiteral("Cookie: id=") + kCookie);
    // Has to come before the typing: the proxy field is disabled while the system proxy is on.
    page.proxy.systemProxyButton()->setChecked(false);
    QTest::keyClicks(page.proxy.proxyLineEdit(), QStringLiteral("http://user:") + kProxyPassword + "@127.0.0.1:8080");
    QTest::keyClicks(page.decryption.keyEdit(), QStringLiteral("kid1:") + kKey);
    const QString file = *keyFile;
    // Answers in place of a file dialog, which would wait for a user. The path is captured by
    // value.
    page.decryption.setFileChooser([file](QWidget *, const QString &, const QString &) { return file; });
    QTest::mouseClick(page.decryption.chooseKeyTextFileButton(), Qt::LeftButton);

    return page.firstTask();
}

void tst_ConfigCardSecrets::maskedOutputHidesSecrets()
{
    QString keyFile;
    const QStringList options = typeSecretsAndCollect(&keyFile);
    const QString plain = options.join(QLatin1Char(' '));
    // Shows that the secrets do reach the options; otherwise their absence after masking would
    // prove nothing.
    for (const QString &secret : {kCookie, kProxyPassword, kKey})
        QVERIFY2(plain.contains(secret), qPrintable(secret));
    // The header is quoted for its blanks; the key has none and stays bare.
    QVERIFY(options.contains(QStringLiteral("--header=\"Cookie: id=") + kCookie + "\""));
    QVERIFY(options.contains(QStringLiteral("--key=kid1:") + kKey));

    const QString masked = maskSecrets(options).join(QLatin1Char(' '));
    for (const QString &secret : {kCookie, kProxyPassword, kKey})
        QVERIFY2(!masked.contains(secret), qPrintable(secret));
    // What is not secret is left as it is.
    QVERIFY(masked.contains(QStringLiteral("--header=\"User-Agent: iOS\"")));
    QVERIFY(masked.contains(QStringLiteral("--key-text-file=") + keyFile));
}

void tst_ConfigCardSecrets::secretsStayOutOfLogs()
{
    {
        // Released before anything can log, since recordMessage takes the same lock and would wait
        // for ever.
        QMutexLocker locker(&messagesLock);
        messages.clear();
    }
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    QString keyFile;
    const QStringList options = typeSecretsAndCollect(&keyFile);
    // The address started a stream fetch that fails and is logged: wait for it.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(LOG_FOLDER() + QStringLiteral("/download.log")), 20000);
    qInstallMessageHandler(previous);
    QVERIFY(!options.isEmpty());

    {
        QMutexLocker locker(&messagesLock);
        const QString all = messages.join(QLatin1Char('\n'));
        // The key file's path counts as a secret here, although maskSecrets leaves it readable.
        for (const QString &secret : {kCookie, kProxyPassword, kKey, keyFile})
            QVERIFY2(!all.contains(secret), qPrintable(secret));
    }

    QDirIterator it(CONFIG_FOLDER(), QDir::Files, QDirIterator::Subdirectories);
    // Counted so that an empty folder cannot pass as one without leaks.
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        ++files;
        // Header and proxy are settings the user keeps; keys and key file never are.
        const bool isSettings = path == CONFIG_FILE();
        for (const QString &secret : {kCookie, kProxyPassword, kKey, keyFile}) {
            // Only these two are excused, and only in the settings file; the key and its file are
            // still searched for there.
            if (isSettings && (secret == kCookie || secret == kProxyPassword))
                continue;
            QVERIFY2(!text.contains(secret), qPrintable(path + ": " + secret));
        }
    }
    QVERIFY(files > 0);
}

QTEST_MAIN(tst_ConfigCardSecrets)
#include "tst_config_card_secrets.moc"
