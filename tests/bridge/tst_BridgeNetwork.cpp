#include "BridgeFixture.h"
#include "ScriptedUpnpServer.h"
#include "TestNamespace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <sys/resource.h>

namespace {

const QString strangersHost = "10.77.0.66";

/// Somebody on the network, at an address of its own, who says what the test wants: in SSDP packets
/// and as a web server that gives every request the same answer and counts them.
class Stranger
{
public:
    explicit Stranger(const QString &host = strangersHost, const QString &link = "lan0")
        : m_host(host.contains(':') ? '[' + host + ']' : host)
        , m_group(host.contains(':') ? "ff02::c%" + link : "239.255.255.250")
    {
        m_udp.bind(QHostAddress(host.contains(':') ? host + '%' + link : host), 0);
        m_udp.setMulticastInterface(QNetworkInterface::interfaceFromName(link));
        m_http.listen(m_udp.localAddress(), 0);
        QObject::connect(&m_http, &QTcpServer::newConnection, &m_http, [this] {
            while (QTcpSocket *connection = m_http.nextPendingConnection())
                QObject::connect(connection, &QTcpSocket::readyRead, connection,
                    [this, connection] { answer(connection); });
        });
    }
    QString url(const QString &path = "/description.xml") const
    {
        return "http://%1:%2%3"_s.arg(m_host).arg(m_http.serverPort()).arg(path);
    }
    void say(const QString &kind, const QString &udn, const QString &location = QString())
    {
        QString text =
            "NOTIFY * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nNT: %1\r\nNTS: ssdp:%2\r\n"
            "USN: %3::%1\r\nCACHE-CONTROL: max-age=1800\r\n"_s.arg(
                "urn:schemas-upnp-org:device:MediaServer:1", kind, udn);
        if (!location.isEmpty())
            text += "LOCATION: " + location + "\r\n";
        send((text + "\r\n").toUtf8());
    }
    void send(const QByteArray &packet)
    {
        m_udp.writeDatagram(packet, QHostAddress(m_group), 1900);
    }
    void announce(const QString &udn) { say("alive", udn, url()); }
    /// What it says of itself.
    void describe(const QString &udn, const QString &control, const QString &base = QString())
    {
        body =
            "<root><URLBase>%1</URLBase><device><UDN>%2</UDN><friendlyName>Stranger</friendlyName>"
            "<serviceList><service><serviceType>urn:schemas-upnp-org:service:ContentDirectory:1"
            "</serviceType><controlURL>%3</controlURL></service></serviceList></device></root>"_s
                .arg(base, udn, control)
                .toUtf8();
    }

    QByteArray status = "200 OK", headers, body;
    /// What it sends a while behind an answer, over a connection that it keeps.
    QByteArray unasked;
    int requests = 0;
    /// A request said twice what it is for.
    bool isTwice = false;

private:
    void answer(QTcpSocket *connection)
    {
        ++requests;
        isTwice = connection->readAll().count("SOAPAction:") > 1 || isTwice;
        connection->write("HTTP/1.1 " + status
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n"
            + (unasked.isEmpty() ? "Connection: close\r\n" : "") + headers + "\r\n" + body);
        if (unasked.isEmpty())
            connection->disconnectFromHost();
        else
            QTimer::singleShot(10, connection, [this, connection] { connection->write(unasked); });
    }

    QString m_host, m_group;
    QUdpSocket m_udp;
    QTcpServer m_http;
};

} // namespace

/// What anybody on the network may say, and what the bridge makes of it.
class tst_BridgeNetwork : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<BridgeFixture> bridge;

private Q_SLOTS:
    void initTestCase() { QCOMPARE(addTestAddress("lan0", strangersHost + "/24"), QString()); }
    void init() { bridge = std::make_unique<BridgeFixture>(); }
    void cleanup() { bridge.reset(); }

    void oddPacketsHurtNobody();
    void goodbyesAreBelievedWhenTheServerIsGone();
    void aServerThatMovesIsFollowed();
    void nobodyElseIsAsked();
    void deadControlAddressesAreAskedSeldom();
    void serversAreAddedByAddress();
    void manyAnnouncementsLeaveRoomForOthers();
    void whatIsNamedAlwaysHasRoom();
};

void tst_BridgeNetwork::oddPacketsHurtNobody()
{
    Stranger stranger;
    const QString here = "http://" + strangersHost + ":1/d";
    for (const QString &udn : {QString(), QString(4000, 'u'), QString("uuid:a b")})
        stranger.say("alive", udn, here);
    for (const QString location : {"http:///d", "://", "file:///etc/passwd"})
        stranger.say("alive", newUdn(), location);
    // GSSDP ends the program here.
    stranger.send("NOTIFY * HTTP/1.1\r\nNTS: ssdp:alive\r\nUSN: abc\r\nLOCATION: http://x\r\n"
                  "NT: urn:schemas-upnp-org:device:MediaServer:1\r\n\r\n");
    stranger.send("HTTP/1.1\r\nST: urn:schemas-upnp-org:device:MediaServer:1\r\n\r\n");
    ScriptedUpnpServer server(newUdn());
    QVERIFY(!bridge->add(server).isEmpty());
    QCOMPARE(bridge->servers(), QStringList{serverPath(server.udn())});
    QVERIFY(!bridge->log().contains("CRITICAL"));
}

void tst_BridgeNetwork::goodbyesAreBelievedWhenTheServerIsGone()
{
    ScriptedUpnpServer server(newUdn());
    const QString path = bridge->add(server);
    QTest::qWait(1000); // for so long none is withdrawn that was just announced
    Stranger stranger;
    for (int i = 0; i < 10; ++i) {
        stranger.say("byebye", server.udn());
        QTest::qWait(100);
        QCOMPARE(bridge->list(path).message, QString());
    }
    QElapsedTimer since;
    since.start();
    server.leave();
    QTRY_COMPARE(bridge->lost(), QStringList{path});
    QVERIFY2(since.elapsed() < 700, qPrintable(QString::number(since.elapsed())));
    QCOMPARE(bridge->found(), QStringList{path});

    // One that still answers at first.
    const QString udn = newUdn();
    auto late = std::make_unique<Stranger>();
    late->describe(udn, "/control");
    late->announce(udn);
    QVERIFY(!bridge->waitForServer(udn).isEmpty());
    late->say("byebye", udn);
    QTest::qWait(400);
    late.reset();
    QTRY_COMPARE_WITH_TIMEOUT(bridge->lost(), (QStringList{path, serverPath(udn)}), 3000);
}

void tst_BridgeNetwork::aServerThatMovesIsFollowed()
{
    ScriptedUpnpServer server(newUdn(), "Original");
    const QString path = bridge->add(server);
    QTest::qWait(3100); // after that its routes are known
    Stranger stranger;
    stranger.describe(server.udn(), "/control");
    stranger.announce(server.udn());
    QTest::qWait(500);
    QCOMPARE(bridge->get(path, names::device, "FriendlyName").value().toString(), "Original");
    QCOMPARE(bridge->lost(), QStringList());

    server.behaviour.hang = QStringList{"description"};
    stranger.say("alive", server.udn(), stranger.url("/elsewhere"));
    QElapsedTimer since;
    since.start();
    QTRY_COMPARE(bridge->get(path, names::device, "FriendlyName").value().toString(), "Stranger");
    QVERIFY2(since.elapsed() < 2500, qPrintable(QString::number(since.elapsed())));
}

void tst_BridgeNetwork::nobodyElseIsAsked()
{
    const Stranger loopback("127.0.0.1"), neighbour("10.77.0.1");
    std::vector<std::unique_ptr<Stranger>> strangers;
    const auto stranger = [&](const QString &control, const QString &base, const QString &redirect,
                              const QString &location) {
        const QString udn = newUdn();
        strangers.push_back(std::make_unique<Stranger>());
        Stranger &one = *strangers.back();
        one.describe(udn, control, base);
        if (!redirect.isEmpty()) {
            one.status = "302 Found";
            one.headers = "Location: " + redirect.toUtf8() + "\r\n";
        }
        one.say("alive", udn, location.isEmpty() ? one.url() : location);
    };
    for (const Stranger *victim : {&loopback, &neighbour}) {
        const QString url = victim->url();
        stranger(url, {}, {}, {});
        stranger("c", url, {}, {});
        stranger("c", {}, url, {});
        stranger("c", {}, {}, url);
    }
    // On another link, the same address is another machine.
    for (const char *link : {"lan1", "lan2"})
        QCOMPARE(addTestInterface(link, {"fe80::7/64"}), QString());
    const auto listening = [this] {
        return bridge->get(names::managerPath, names::bridge, "Listening").value().toStringList();
    };
    QTRY_COMPARE(listening().filter("fe80::7 on").size(), 2);
    Stranger here("fe80::7", "lan1");
    const Stranger there("fe80::7", "lan2");
    here.say("alive", newUdn(), there.url());
    here.announce(newUdn());
    QTest::qWait(1500);
    QCOMPARE(loopback.requests + neighbour.requests + there.requests, 0);
    QVERIFY(strangers.front()->requests > 0 && here.requests > 0);
}

/// The description is there, what it leads to isn't: no reason to ask without a pause.
void tst_BridgeNetwork::deadControlAddressesAreAskedSeldom()
{
    Stranger stranger;
    const QString udn = newUdn();
    stranger.describe(udn, "http://%1:1/control"_s.arg(strangersHost));
    stranger.announce(udn);
    QTest::qWait(3500);
    QVERIFY2(stranger.requests >= 2 && stranger.requests <= 4,
        qPrintable(QString::number(stranger.requests)));
}

/// Nobody announces it. What keeps an address from being a server's is told in a sentence.
void tst_BridgeNetwork::serversAreAddedByAddress()
{
    const auto asked = [this](const char *method, const QString &address) {
        return bridge->call(names::managerPath, names::bridge, method, {address});
    };
    Stranger stranger;
    const QString udn = newUdn();
    stranger.describe(udn, "/control");
    QCOMPARE(asked("AddServer", stranger.url()).value().toString(), serverPath(udn));
    QCOMPARE(bridge->servers(), QStringList{serverPath(udn)});
    stranger.status = "401 Unauthorized";
    stranger.headers = "WWW-Authenticate: Basic realm=\"x\"\r\n";
    const auto refusal = [&] {
        return bridge->list(serverPath(udn)).message;
    };
    QVERIFY2(refusal().contains("asks for a password"), qPrintable(refusal()));
    stranger.headers = "Content-Type: text/xml; charset=windows-1252\r\n";
    stranger.body = "<e><Body><Fault><faultstring>B\xe4r</faultstring></Fault></Body></e>";
    stranger.unasked = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
    for (int i = 0; i < 3; ++i) {
        const QString said = refusal();
        QVERIFY2(said.contains("Bär"), qPrintable(said));
        QTest::qWait(30);
    }
    QVERIFY(!stranger.isTwice);
    stranger.headers += "Transfer-Encoding: identity\r\n";
    QVERIFY2(refusal().contains("Bär"), qPrintable(refusal()));
    const QByteArray fault = std::exchange(stranger.body, {});
    QVERIFY2(refusal().contains("password"), qPrintable(refusal()));
    stranger.body = fault;
    stranger.unasked.clear();
    const QByteArray charset =
        std::exchange(stranger.headers, "Transfer-Encoding: gzip, chunked\r\n");
    QVERIFY2(refusal().contains("packed"), qPrintable(refusal()));
    stranger.headers = charset;
    stranger.status = "200 OK";
    QVERIFY(asked("ForgetServer", stranger.url()).ok());
    QTRY_COMPARE(bridge->lost(), QStringList{serverPath(udn)});

    const auto says = [&](const QString &address, const char *words) {
        const Answer answer = asked("AddServer", address);
        return answer.error.endsWith("NotReached") && answer.message.contains(words)
            ? QString("it")
            : answer.error + answer.message;
    };
    stranger.describe(udn, stranger.url("/control").replace("//", "//me:secret@"));
    stranger.body.replace("Stranger", "B\xe4r");
    QCOMPARE(says(stranger.url(), "\"Bär\", whose content directory has a user name"), "it");
    stranger.describe(udn, "/control");
    stranger.body.replace(":ContentDirectory:", ":Router:");
    QCOMPARE(says(stranger.url(), "\"Stranger\", which is no media server"), "it");
    stranger.body.truncate(stranger.body.indexOf("<serviceList>"));
    QCOMPARE(says(stranger.url(), "cut off"), "it");
    stranger.body = "<html/>";
    QCOMPARE(says(stranger.url(), "is no description"), "it");
    stranger.status = "404 Not Found";
    QCOMPARE(says(stranger.url(), "HTTP status 404"), "it");
    QCOMPARE(says(strangersHost + ":1", "refused"), "it");
    QCOMPARE(says(strangersHost, "Nothing answered the search"), "it");
    QCOMPARE(says("my nas", "is no address"), "it");
    QCOMPARE(says("http://me:secret@nas/", "without a user name"), "it");
    QCOMPARE(says("https://nas/", "over http:// alone"), "it");
    const QStringList troubles =
        bridge->get(names::managerPath, names::bridge, "Troubles").value().toStringList();
    QVERIFY2(
        troubles.size() == 3 && troubles.at(0).contains("404"), qPrintable(troubles.join('\n')));
}

void tst_BridgeNetwork::manyAnnouncementsLeaveRoomForOthers()
{
    ScriptedUpnpServer server(newUdn());
    const QString path = bridge->add(server);
    Stranger stranger;
    for (int i = 0; i < 2000; ++i) {
        stranger.announce("uuid:many-" + QString::number(i));
        if (i % 50 == 0)
            QCOMPARE(bridge->list(path).message, QString());
    }
    const QString descriptors = "/proc/%1/fd"_s.arg(bridge->pid());
    const int inUse =
        QDir(descriptors).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size();
    QVERIFY2(inUse < 100, qPrintable(QString::number(inUse)));
    ScriptedUpnpServer newcomer(newUdn());
    QElapsedTimer since;
    since.start();
    QVERIFY(!bridge->add(newcomer).isEmpty());
    QVERIFY2(since.elapsed() < 2000, qPrintable(QString::number(since.elapsed())));
}

/// As many as it follows are there, each alone at its address.
void tst_BridgeNetwork::whatIsNamedAlwaysHasRoom()
{
    const rlimit few{100, 100}; // for this process, too: it has no further tests
    bridge.reset();
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &few), 0);
    bridge = std::make_unique<BridgeFixture>();
    constexpr int room = 6;
    QStringList udns;
    std::vector<std::unique_ptr<Stranger>> strangers;
    for (int i = 0; i <= room; ++i) {
        const QString host = "10.77.0.%1"_s.arg(70 + i);
        udns.append(newUdn());
        QCOMPARE(addTestAddress("lan0", host + "/24"), QString());
        strangers.push_back(std::make_unique<Stranger>(host));
        strangers.back()->describe(udns.at(i), "/control");
        strangers.back()->announce(udns.at(i));
    }
    QTRY_COMPARE(bridge->servers().size(), room);
    // Whichever was refused.
    for (int i = 0; i <= room; ++i) {
        if (bridge->servers().contains(serverPath(udns.at(i))))
            continue;
        const QString url = strangers.at(size_t(i))->url();
        const Answer answer = bridge->call(names::managerPath, names::bridge, "AddServer", {url});
        QCOMPARE(answer.value().toString(), serverPath(udns.at(i)));
    }
    QTRY_COMPARE(bridge->servers().size(), room);
}

BRIDGE_TEST_MAIN(tst_BridgeNetwork)
#include "tst_BridgeNetwork.moc"
