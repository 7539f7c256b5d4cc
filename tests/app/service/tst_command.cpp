#include "app/service/z3i8ze_command.h"

#include <QtTest>

using cadmora::Z3I8ZECommand;

class tst_Command : public QObject
{
    Q_OBJECT
private slots:
    void render_data();
    void render();
    void vocabulary();
    void processArguments_data();
    void processArguments();
    void splitStoredCommand_data();
    void splitStoredCommand();
    void maskSecrets_data();
    void maskSecrets();
    void storedCommandRoundTrip_data();
    void storedCommandRoundTrip();
};

void tst_Command::render_data()
{
    QTest::addColumn<QString>("rendered");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare") << Z3I8ZECommand::NO_ASCII_COLOR.command() << "--no-ansi-color";
    QTest::newRow("false is a value") << Z3I8ZECommand::BINARY_MERGE.command(false) << "--binary-merge=False";
    QTest::newRow("true") << Z3I8ZECommand::AUTO_SELECT.command(true) << "--auto-select=True";
    QTest::newRow("zero is a value") << Z3I8ZECommand::THREAD_COUNT.command(0) << "--thread-count=0";
    QTest::newRow("integer") << Z3I8ZECommand::THREAD_COUNT.command(8) << "--thread-count=8";
    QTest::newRow("text") << Z3I8ZECommand::SELECT_AUDIO.command("all") << "--select-audio=all";
    QTest::newRow("empty text") << Z3I8ZECommand::SAVE_NAME.command(QString()) << "--save-name=";
    QTest::newRow("blank quotes") << Z3I8ZECommand::SAVE_NAME.command("my video") << "--save-name=\"my video\"";
    QTest::newRow("leading blank quotes") << Z3I8ZECommand::HEADER.command(" x") << "--header=\" x\"";
    QTest::newRow("tab is no blank") << Z3I8ZECommand::HEADER.command("a\tb") << "--header=a\tb";
    QTest::newRow("nothing escaped") << Z3I8ZECommand::HEADER.command("a\"=b") << "--header=a\"=b";
    QTest::newRow("list") << Z3I8ZECommand::AD_KEYWORD.command(QStringList{"a", "b"}) << "--ad-keyword=a,b";
    QTest::newRow("list keeps blanks unquoted")
        << Z3I8ZECommand::MUX_IMPORT.command(QStringList{"a b", "c"}) << "--mux-import=a b,c";
    QTest::newRow("list of one") << Z3I8ZECommand::AD_KEYWORD.command(QStringList{"a"}) << "--ad-keyword=a";
    QTest::newRow("empty list") << Z3I8ZECommand::AD_KEYWORD.command(QStringList{}) << "--ad-keyword=";
    QTest::newRow("unused member") << Z3I8ZECommand::LIVE_TAKE_COUNT.command(3) << "--live-take-count=3";
}

void tst_Command::render()
{
    QFETCH(QString, rendered);
    QFETCH(QString, expected);
    QCOMPARE(rendered, expected);
}

void tst_Command::vocabulary()
{
    const auto members = Z3I8ZECommand::members();
    QCOMPARE(members.size(), 39);
    QCOMPARE(members.first().value(), QStringLiteral("--tmp-dir"));
    QCOMPARE(members.last().value(), QStringLiteral("--mux-import"));
    QSet<QString> texts;
    for (const auto &m : members) {
        texts.insert(m.value());
        QVERIFY(m.value().startsWith(QLatin1String("--")));
        // Member names follow the option text, but for the ansi/ASCII one.
        if (m != Z3I8ZECommand::NO_ASCII_COLOR) {
            QCOMPARE(QString::fromLatin1(m.name()),
                     m.value().mid(2).toUpper().replace(QLatin1Char('-'), QLatin1Char('_')));
        }
    }
    QCOMPARE(texts.size(), 39);
    QCOMPARE(QString::fromLatin1(Z3I8ZECommand::NO_ASCII_COLOR.name()), QStringLiteral("NO_ASCII_COLOR"));
    QCOMPARE(cadmora::Z3I8ZEEnvVariable::RE_KEEP_IMAGE_SEGMENTS, QStringLiteral("RE_KEEP_IMAGE_SEGMENTS"));
}

void tst_Command::processArguments_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("quoted value") << QStringList{"http://h/a.m3u8", "--save-dir=\"My Videos\""}
                                  << QStringList{"http://h/a.m3u8", "--save-dir=My Videos"};
    QTest::newRow("plain untouched") << QStringList{"u", "--thread-count=8", "--no-ansi-color"}
                                     << QStringList{"u", "--thread-count=8", "--no-ansi-color"};
    QTest::newRow("one pair only") << QStringList{"--save-name=\"\"a b\"\""} << QStringList{"--save-name=\"a b\""};
    QTest::newRow("lone quote") << QStringList{"--header=\""} << QStringList{"--header=\""};
    QTest::newRow("address untouched") << QStringList{"\"x y\""} << QStringList{"\"x y\""};
}

void tst_Command::processArguments()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, arguments);
    QCOMPARE(cadmora::toProcessArguments(options), arguments);
}

void tst_Command::splitStoredCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("no blanks in values") << "u --save-name=a --no-ansi-color"
                                         << QStringList{"u", "--save-name=a", "--no-ansi-color"};
    QTest::newRow("quoted value stays one")
        << "u --save-dir=\"My Videos\" --save-name=\"my clip\""
        << QStringList{"u", "--save-dir=\"My Videos\"", "--save-name=\"my clip\""};
    QTest::newRow("double blank gives empty piece") << "a  b" << QStringList{"a", "", "b"};
    QTest::newRow("edge blanks") << " a " << QStringList{"", "a", ""};
    QTest::newRow("empty") << "" << QStringList{""};
}

void tst_Command::splitStoredCommand()
{
    QFETCH(QString, command);
    QFETCH(QStringList, pieces);
    QCOMPARE(cadmora::splitStoredCommand(command), pieces);
}

void tst_Command::maskSecrets_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("masked");

    QTest::newRow("key") << QStringList{"u", "--key=1:abcdef"} << QStringList{"u", "--key=***"};
    QTest::newRow("authorization header")
        << QStringList{"--header=\"Authorization: Bearer s3cret\""}
        << QStringList{"--header=\"Authorization: ***\""};
    QTest::newRow("cookie header any case") << QStringList{"--header=cookie:sid=1"} << QStringList{"--header=cookie: ***"};
    QTest::newRow("other header kept") << QStringList{"--header=\"Referer: http://a\""}
                                       << QStringList{"--header=\"Referer: http://a\""};
    QTest::newRow("proxy user info") << QStringList{"--custom-proxy=http://bob:pw@127.0.0.1:8080"}
                                     << QStringList{"--custom-proxy=http://***@127.0.0.1:8080"};
    QTest::newRow("proxy without user") << QStringList{"--custom-proxy=http://127.0.0.1:8080"}
                                        << QStringList{"--custom-proxy=http://127.0.0.1:8080"};
    QTest::newRow("key text file path kept") << QStringList{"--key-text-file=/k.txt"} << QStringList{"--key-text-file=/k.txt"};
    // The user-info is cut by text, however a URL parser would read the address.
    QTest::newRow("proxy password with an @") << QStringList{"--custom-proxy=http://bob:p@SECRET@127.0.0.1:9"}
                                             << QStringList{"--custom-proxy=http://***@127.0.0.1:9"};
    QTest::newRow("proxy password with #") << QStringList{"--custom-proxy=http://bob:SE#CRET@127.0.0.1:9"}
                                          << QStringList{"--custom-proxy=http://***@127.0.0.1:9"};
    QTest::newRow("proxy password with %") << QStringList{"--custom-proxy=http://bob:SE%zzCRET@127.0.0.1:9"}
                                          << QStringList{"--custom-proxy=http://***@127.0.0.1:9"};
    QTest::newRow("proxy password with /") << QStringList{"--custom-proxy=socks5://bob:SE/CRET@127.0.0.1:9"}
                                          << QStringList{"--custom-proxy=socks5://***@127.0.0.1:9"};
    QTest::newRow("proxy password with a blank")
        << QStringList{Z3I8ZECommand::CUSTOM_PROXY.command(QStringLiteral("http://bob:SE CRET@127.0.0.1:9"))}
        << QStringList{"--custom-proxy=\"http://***@127.0.0.1:9\""};
    QTest::newRow("proxy without a scheme") << QStringList{"--custom-proxy=bob:SECRET@127.0.0.1:9"}
                                           << QStringList{"--custom-proxy=***@127.0.0.1:9"};
}

void tst_Command::maskSecrets()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, masked);
    QCOMPARE(cadmora::maskSecrets(options), masked);
    for (const QString &item : cadmora::maskSecrets(options))
        QVERIFY2(!item.contains(QStringLiteral("SECRET")) && !item.contains(QStringLiteral("CRET")), qPrintable(item));
}

void tst_Command::storedCommandRoundTrip_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("plain"); // stored exactly as the items joined by blanks

    QTest::newRow("plain options") << QStringList{"https://a/b.m3u8", "--save-name=a", "--no-ansi-color"} << true;
    QTest::newRow("rendered quoted value")
        << QStringList{"u", Z3I8ZECommand::SAVE_DIR.command(QStringLiteral("/My Videos")), "--thread-count=8"} << true;
    QTest::newRow("local playlist path with a blank") << QStringList{"/home/me/My Videos/list.m3u8", "--save-name=a"}
                                                     << false;
    QTest::newRow("header with quotes inside")
        << QStringList{"u", Z3I8ZECommand::HEADER.command(QStringLiteral("Cookie: pref=\"a b\""))} << false;
    QTest::newRow("backslashes and quotes") << QStringList{"C:\\a b\\", "--header=x\\\"y z"} << false;
    QTest::newRow("item starting with a quote") << QStringList{"\"quoted\"", "--save-name=a"} << false;
    QTest::newRow("odd quote") << QStringList{"u", "--header=a\"b"} << false;
    QTest::newRow("empty item") << QStringList{"u", "", "--save-name=a"} << false;
    QTest::newRow("nothing") << QStringList{} << true;
}

void tst_Command::storedCommandRoundTrip()
{
    QFETCH(QStringList, options);
    QFETCH(bool, plain);

    const QString stored = cadmora::joinStoredCommand(options);
    QCOMPARE(stored == options.join(QLatin1Char(' ')), plain);
    const QStringList back = cadmora::splitStoredCommand(stored);
    // Nothing stored reads back as one empty item, as it always has.
    QCOMPARE(back, options.isEmpty() ? QStringList{QString()} : options);
    if (!options.isEmpty())
        QCOMPARE(cadmora::toProcessArguments(back), cadmora::toProcessArguments(options));
}

QTEST_GUILESS_MAIN(tst_Command)
#include "tst_command.moc"
