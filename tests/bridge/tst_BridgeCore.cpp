#include "ServerAddress.h"
#include "core/Bitrate.h"
#include "core/Didl.h"
#include "core/MediaClass.h"
#include "core/Numbers.h"
#include "core/ObjectAddress.h"
#include "core/Properties.h"
#include "core/RememberedServer.h"
#include "core/SearchCriteria.h"
#include "core/SoapMessage.h"
#include "core/Xml.h"

#include <QTest>
#include <QTextCodec>

using namespace bridge;

namespace {

const std::string server = "/com/intel/dLeynaServer/server/uuid_3a1";

std::string didl(const std::string &objects)
{
    return "<DIDL-Lite xmlns=\"urn:schemas-upnp-org:metadata-1-0/DIDL-Lite/\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:upnp=\"urn:schemas-upnp-org:metadata-1-0/upnp/\">"
        + objects + "</DIDL-Lite>";
}

/// A value as these tests write it.
struct Printer
{
    QString operator()(const std::string &text) const { return QString::fromStdString(text); }
    QString operator()(const ObjectPath &path) const { return QString::fromStdString(path.text); }
    QString operator()(int32_t number) const { return QString::number(number); }
    QString operator()(uint32_t number) const { return QString("%1u").arg(number); }
    QString operator()(const std::vector<std::string> &texts) const
    {
        return '[' + QString::fromStdString(texts.at(0)) + ']';
    }
    template<typename Other>
    QString operator()(const Other &) const
    {
        return "a type that no row expects";
    }
};

/// The wanted properties of every object, one object a line.
QString propertiesOf(const std::string &document, const std::vector<std::string> &filter)
{
    const auto list = parseDidl(document);
    if (!list)
        return "no DIDL-Lite";
    QStringList lines;
    for (const MediaObject &object : list->objects) {
        QStringList parts;
        for (const auto &[name, value] :
            propertyMap(object, propertySetFromFilter(filter), {server, "http://10.0.0.1:8200/"}))
            parts.append(QString::fromStdString(name) + ": "
                + std::visit(Printer(), static_cast<const Value::variant &>(value)));
        lines.append(parts.join(", "));
    }
    return lines.join('\n').replace(QString::fromStdString(server), "S");
}

} // namespace

class tst_BridgeCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void objectPathsGoThereAndBack()
    {
        for (const std::string id : {"0", "64", "64$1$A", " ", "\xff\x01", "ä/ö?%", "00"}) {
            const auto address = parseObjectPath(objectPath(server, id));
            QVERIFY2(address, id.c_str());
            QCOMPARE(address->objectId, id);
            QCOMPARE(address->serverName, "uuid_3a1");
        }
        QCOMPARE(objectPath(server, "64$a"), server + "/36342461");
        QCOMPARE(serverPathFromUdn("A_z\xc3\xa4"), "/com/intel/dLeynaServer/server/A_5fz_c3_a4");
        QCOMPARE(objectPath(server, "0"), server);
    }

    void badlyFormedPathsNameNothing()
    {
        for (const std::string &path :
            {std::string(serverRootPath), std::string(managerPath), std::string("/"), std::string(),
                server + "/", server + "/3", server + "/3g", server + "/36/34", server + "/ 6",
                server + "/00", server + "/+6", std::string("/com/intel/dLeynaServer/serverX/a")})
            QVERIFY2(!parseObjectPath(path), path.c_str());
    }

    void serverAddressesAreRead()
    {
        const std::pair<std::string, std::string> urls[] = {
            {"NAS.local", "http://h:8200/rootDesc.xml"}, {"10.0.0.2", "http://h:8200/rootDesc.xml"},
            {"nas:49152", "http://h:49152/"}, {"http://nas:9/", "http://h:9/"},
            {"http://nas", "http://h:80/"}, {"http://nas/a%20b?c=d", "http://h:80/a%20b?c=d"},
            {"fe80::1%eth0", "http://h:8200/rootDesc.xml"}, {"[fe80::1%eth0]:82", "http://h:82/"},
            {"http://[fe80::1%25eth0]/d", "http://h:80/d"},
            {"http://[fe80::1%eth0]/d", "http://h:80/d"}, {"HTTP://nas/d#e", "http://h:80/d"},
            {"[::1]", "http://h:8200/rootDesc.xml"}};
        for (const auto &[text, first] : urls) {
            const auto address = parseServerAddress(text);
            QVERIFY2(address && descriptionUrls(*address, "h").front() == first, text.c_str());
            const auto again = parseServerAddress(address->text());
            QVERIFY2(again && *again == *address, address->text().c_str());
        }
        for (const std::string &text :
            {std::string(), std::string("a b"), std::string(":80"), std::string("nas:0"),
                std::string("nas:x"), std::string("nas:65536"), std::string("https://nas/d"),
                std::string("http://"), std::string("nas/d"), std::string("a@b"),
                std::string("nas%eth0"), std::string("[::1"), std::string(2000, 'a'),
                std::string("fe80::1"), std::string("fd00::1%eth0"), std::string("10.0.0.2%eth0"),
                std::string("[fe80::1%]"), std::string("http://me:secret@nas/d"),
                std::string("me:secret/@nas"), std::string("ftp://me:secret@nas")}) {
            std::string problem;
            QVERIFY2(!parseServerAddress(text, &problem), text.c_str());
            QVERIFY2(problem.find("secret") == std::string::npos, problem.c_str());
        }
    }

    void rememberedServersAreReadAgain()
    {
        constexpr int64_t day = 86'400;
        const auto kept = [&](const RememberedServer &server) {
            return parseServers(printServers({server}), 100 * day).size() == 1;
        };
        RememberedServer server{"uuid:1", "http://h/d?a=[1]", "Ä; \n[x]=", "nas", 90 * day, 2};
        const auto read = parseServers(printServers({server}), 100 * day);
        QVERIFY(read.size() == 1 && read[0].name == server.name && read[0].address == "nas"
            && read[0].location == server.location && read[0].lastSeen == 90 * day
            && read[0].missed == 2);
        server.missed = 3;
        QVERIFY(!kept(server));
        server = {"uuid:1", "http://h/d", {}, {}, 69 * day, 0};
        QVERIFY(!kept(server));
        server.lastSeen = 900 * day; // the clock was wrong
        QVERIFY(kept(server));
        server.udn += '\n';
        QVERIFY(!kept(server));

        const std::string whole = printServers(std::vector(100, read[0]));
        QCOMPARE(parseServers(whole, 100 * day).size(), size_t(64));
        for (size_t end = 0; end < whole.size(); end += 97)
            QVERIFY(parseServers(whole.substr(0, end), 100 * day).size() <= 64);
        std::string later = whole;
        later.replace(later.find("Version=1"), 9, "Version=2");
        QVERIFY(parseServers(later, 100 * day).empty());
        QVERIFY(parseServers(std::string("\0[a\n\xff", 6), 0).empty());
    }

    void durationsAreRead()
    {
        const std::pair<const char *, int64_t> milliseconds[] = {{"0:00:01", 1000},
            {"8:17.493", 497493}, {"0:03:25.480", 205480}, {"99:59:59.999", 359999999},
            {"100:00:00", 360000000}, {"0:00:01.5/10", 1500}, {"1:02:03.1/4", 3723250},
            {"42", 42000}, {"", -1}, {"abc", -1}, {"-1:00:00", -1},
            {"99999999999999999999:00:00", -1}, {":::", -1}};
        for (const auto &[text, expected] : milliseconds)
            QVERIFY2(parseDuration(text).value_or(-1) == expected, text);
    }

    void bitratesAreInBitsPerSecond()
    {
        const std::pair<const char *, int> bits[] = {
            // bytes and bits, held against size and duration; a little off; a variable rate
            {"bitrate='8189' size='819200' duration='0:01:40'", 65512},
            {"bitrate='64000' size='819200' duration='0:01:40'", 64000},
            {"bitrate='320000' size='4100000' duration='0:01:40'", 320000},
            {"bitrate='24000' size='2000000' duration='0:01:40'", 192000},
            {"bitrate='112' size='494200' duration='0:01:40'", 39536}, // neither fits
            {"size='819200' duration='0:01:40'", -1}, {"bitrate='99999999999'", -1}};
        for (const auto &[attributes, expected] : bits) {
            const auto list = parseDidl(didl("<item id='1'><res " + std::string(attributes)
                + " protocolInfo='http-get:*:audio/mpeg:*'>http://a/b</res></item>"));
            const Resource *resource = list->objects.at(0).primaryResource();
            QVERIFY2(bitsPerSecond(*resource).value_or(-1) == expected, attributes);
        }
    }

    void objectsBecomeProperties()
    {
        const std::string track =
            "<item id='7' parentID='64' restricted='1'><dc:title>A &amp; B</dc:title>"
            "<upnp:class>object.item.audioItem.musicTrack</upnp:class><upnp:artist>X</upnp:artist>"
            "<upnp:artist role='Composer'>Y</upnp:artist><dc:date>2001-01-01</dc:date>"
            "<upnp:originalTrackNumber>3</upnp:originalTrackNumber>"
            "<res duration='0:03:25.480' sampleFrequency='44100' "
            "protocolInfo='http-get:*:audio/mpeg:DLNA.ORG_PN=MP3'>"
            "http://h/7.mp3</res></item>";
        QCOMPARE(
            propertiesOf(didl(track),
                {"DisplayName", "Path", "Parent", "Type", "TypeEx", "Artist", "Date", "TrackNumber",
                    "Duration", "URLs", "MIMEType", "SampleRate", "Album", "ChildCount"}),
            "DisplayName: A & B, Path: S/37, Parent: S/3634, Type: music, TypeEx: music, "
            "Artist: X, Date: 2001-01-01, TrackNumber: 3, URLs: [http://h/7.mp3], "
            "MIMEType: audio/mpeg, Duration: 205, SampleRate: 44100");
        QCOMPARE(propertiesOf(didl("<container id='64' parentID='0' childCount='5' "
                                   "searchable='1'><dc:title>M</dc:title><upnp:class>"
                                   "object.container.album.musicAlbum</upnp:class></container>"),
                     {"DisplayName", "Parent", "Type", "TypeEx", "ChildCount"}),
            "DisplayName: M, Parent: S, Type: container, TypeEx: container.album.musicAlbum, "
            "ChildCount: 5u");
        QCOMPARE(propertiesOf(didl(track), {}), "");

        const auto item = [](const std::string &inside) {
            return propertiesOf(didl("<item id='1'>" + inside + "</item>"),
                {"DisplayName", "Date", "AlbumArtURL", "TrackNumber", "Duration", "Bitrate",
                    "Size"});
        };
        QCOMPARE(item(std::string("<dc:title>a\0b</dc:title>", 24)), "DisplayName: ab");
        QCOMPARE(item("<dc:title> - plain.wav\n </dc:title><dc:date>2005-06</dc:date>"),
            "DisplayName:  - plain.wav, Date: 2005-06-01");
        for (const char *foreign : {"<x:title>F</x:title>", "<x:title xmlns:x='urn:x'>F</x:title>",
                 "<title xmlns='urn:x'>F</title>", "<dc:title xmlns:dc='urn:x'>F</dc:title>"}) {
            QCOMPARE(item(std::string(foreign)
                         + "<d:title xmlns:d='http://purl.org/dc/"
                           "elements/1.1/'>T</d:title>"),
                "DisplayName: T");
            QCOMPARE(item(foreign), "");
        }
        QCOMPARE(item("<upnp:albumArtURI>/art?of=http://b</upnp:albumArtURI>"),
            "AlbumArtURL: http://10.0.0.1:8200/art?of=http://b");
        QCOMPARE(item("<upnp:originalTrackNumber>x</upnp:originalTrackNumber>"
                      "<res duration='never' bitrate='' size='-1'>http://a</res>"),
            "");
        QCOMPARE(
            propertiesOf("<DIDL-Lite><item id='1'><dc:title>T</dc:title></item></DIDL-Lite>", {"*"})
                .section(',', 0, 0),
            "DisplayName: T"); // undeclared prefixes
        QCOMPARE(propertiesOf("", {"*"}), "");
        QCOMPARE(propertiesOf("Internal error", {"*"}), "no DIDL-Lite");
    }

    void malformedListsKeepWhatCameBefore()
    {
        const std::string start = "<DIDL-Lite><item id='1'><dc:title>I <3 you</dc:title></item>";
        const auto whole = parseDidl(start + "</DIDL-Lite>");
        QVERIFY(whole && whole->isWhole && whole->objects.front().title == "I <3 you");
        const std::string bad = "<item id='2'><dc:title>Rock<br>Pop</dc:title></item>";
        for (const std::string &end : {std::string(), bad.substr(0, 9), bad.substr(0, 30), bad}) {
            const auto list = parseDidl(start + end);
            QVERIFY(list && !list->isWhole && list->endsAtFault == (end == bad));
            QCOMPARE(list->objects.size(), size_t(1));
        }
    }

    void encodingsAndReferencesChangeNoText()
    {
        const std::string text = "B\xc3\xa4r \xe4\xb8\x80";
        const std::string list =
            "<DIDL-Lite><item id='a'><dc:title>" + text + "</dc:title></item></DIDL-Lite>";
        const auto titleIn = [](const std::string &didl) {
            const auto read = parseDidl(didl);
            return read && !read->objects.empty() ? read->objects.front().title : std::string();
        };
        // It was decoded with the answer that it stood in.
        QCOMPARE(titleIn("<?xml version='1.0' encoding='ISO-8859-1'?>" + list), text);
        for (const char *encoding : {"UTF-16LE", "UTF-16BE", "UTF-16"}) {
            QTextCodec::ConverterState plain(QTextCodec::IgnoreHeader);
            const QString whole = QString::fromStdString("<a>" + text + "</a>");
            const QByteArray wide =
                QTextCodec::codecForName(encoding)->fromUnicode(whole.constData(), whole.size(),
                    encoding == QByteArray("UTF-16") ? nullptr : &plain);
            QCOMPARE(elementText(XmlDocument(wide.toStdString()).root()), text);
        }
        const auto declaring = [](const std::string &encoding, const std::string &inside) {
            return "<?xml version='1.0' encoding=\"" + encoding + "\"?><a>" + inside + "</a>";
        };
        const std::string umlaut = "\xc3\xa4";
        const std::tuple<std::string, const char *, std::string> narrow[] = {
            {declaring("windows-1252", "\xe4\x80"), "", umlaut + "\xe2\x82\xac"},
            {declaring("ISO-8859-1", "\xe4"), "", umlaut},
            {declaring("Shift_JIS", "\x83\x4a"), "", "\xe3\x82\xab"},
            {declaring("utf-8", "\xe4"), "Windows-1252", umlaut},
            {declaring("ISO-8859-1", umlaut), "utf-8", umlaut},
            {"\xef\xbb\xbf<a>" + umlaut + "</a>", "windows-1252", umlaut},
            // declared by somebody who knows nothing of it
            {declaring("utf-16", umlaut), "", umlaut}, {declaring("none", umlaut), "", umlaut},
            {declaring("none", "\xff"), "", "\xff"}, {declaring("ISO-8859-1", umlaut), "", umlaut},
            {declaring("utf-8", umlaut), "iso-8859-1", umlaut},
            {declaring("gb2312", umlaut), "", "\xe7\x9b\xb2"},
            // but for a byte, or its end
            {declaring("windows-1252", "\xe4\x81\xe4"), "", umlaut + "\xef\xbf\xbd" + umlaut},
            {declaring("Shift_JIS", "\x83\x4a\xff\x83\x4a"), "",
                "\xe3\x82\xab\xef\xbf\xbd\xe3\x82\xab"},
            // glibc's converter never ends
            {declaring("EUC-JISX0213", "\xa4\xf7"), "", "\xa4\xf7"},
            {std::string("<\0a\0>\0", 5), "", ""},
            {std::string("<\0a\0>\0\x00\xdcx\0<\0/\0a\0>\0", 18), "", "\xef\xbf\xbdx"}};
        for (const auto &[document, charset, meant] : narrow)
            QCOMPARE(elementText(XmlDocument(document, size_t(-1), charset).root()), meant);
        const std::pair<const char *, const char *> references[] = {{"AC&#0;D&#x00;C", "ACDC"},
            {"&#4294967361;A&#x110000;", "A"}, {"&#65;&#x1f600;", "A\xf0\x9f\x98\x80"},
            {"&#;&#x;&#0", "&#;&#x;&#0"}};
        for (const auto &[written, meant] : references)
            QCOMPARE(titleIn(didl(
                         "<item id='1'><dc:title>" + std::string(written) + "</dc:title></item>")),
                std::string(meant));
        const std::string id = "a\rb\r\n <&\t";
        const XmlDocument call(soapEnvelope("urn:s", "Browse", {{"ObjectID", id}}));
        QCOMPARE(rawElementText(call.root().first_child().first_child().child("ObjectID")), id);
    }

    void entitiesDoNotBlowUp()
    {
        std::string bomb = "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\">";
        for (char name = 'b'; name <= 'j'; ++name) {
            const std::string before = "&" + std::string(1, char(name - 1)) + ";";
            bomb += "<!ENTITY " + std::string(1, name) + " \"";
            for (int i = 0; i < 10; ++i)
                bomb += before;
            bomb += "\">";
        }
        QVERIFY(propertiesOf(bomb + "]>" + didl("<item id='1'><dc:title>&j;</dc:title></item>"),
                    {"DisplayName"})
                    .size()
            < 1000);
    }

    void typesAreNamedAfterClasses()
    {
        const std::pair<const char *, std::string> types[] = {
            {"object.item.audioItem.musicTrack", "music music"},
            {"object.item.audioItem.audioBook", "audio audio.audioBook"},
            {"object.item.videoItem.movie", "video.movie video.movie"},
            {"object.container.storageFolder", "container container.storageFolder"},
            {"object.item", "item.unclassified item.unclassified"},
            {"object.itemized", "item.unclassified item.unclassified"}};
        for (const auto &[upnpClass, expected] : types) {
            const bool isContainer = QString(upnpClass).contains("container");
            const MediaType type = mediaTypeOfClass(upnpClass, isContainer);
            QVERIFY2(std::string(type.type) + ' ' + type.typeEx == expected, upnpClass);
        }
    }

    void criteriaAreTranslated()
    {
        const auto row = [](const char *query, const char *expected) {
            const Criteria made = searchCriteria(query, server);
            QVERIFY2(made.isValid() == (expected != nullptr), query);
            QVERIFY2(!expected || made.text == expected, made.text.c_str());
        };
        row("", "*");
        row(R"(Type derivedfrom "audio" and (Artist = "A" or Album = "B"))",
            R"(upnp:class derivedfrom "object.item.audioItem" and (upnp:artist = "A" or upnp:album = "B"))");
        row(R"(TypeEx = "container.album.musicAlbum")",
            R"(upnp:class = "object.container.album.musicAlbum")");
        row(R"(DisplayName contains "Say \"Hello\" \\o/")",
            R"(dc:title contains "Say \"Hello\" \\o/")");
        row(R"(Parent = "/com/intel/dLeynaServer/server/uuid_3a1/3634")", R"(@parentID = "64")");
        row(R"(Path = "/com/intel/dLeynaServer/server/uuid_3a1")", R"(@id = "0")");
        row(R"(Parent = "/com/intel/dLeynaServer/server/uuid_3a2/3634")", nullptr);
        row(R"(artist contains "x")", nullptr);
        row(R"(Artist contains "open)", nullptr);
        row("(((", nullptr);
    }

    void sortingIsLimitedToWhatTheServerCan()
    {
        const std::vector<std::string> caps{"dc:title", "dc:date"};
        QCOMPARE(sortCriteria("+Date,-DisplayName", caps).text, "+dc:date,-dc:title");
        QVERIFY(sortCriteria("DisplayName,-Artist", caps).isBeyondServer);
        QVERIFY(!sortCriteria("+Bogus", caps).isValid());
    }

    void capabilitiesGetTheServicesNames()
    {
        const std::vector<std::string> names =
            capabilityNames({"dc:title", "upnp:class", "x:unknown", "@id"});
        QCOMPARE(names, (std::vector<std::string>{"DisplayName", "Type", "TypeEx", "Path"}));
        QCOMPARE(capabilityNames({"*"}), std::vector<std::string>{"*"});
        QCOMPARE(splitList(" dc:title, ,upnp:artist "),
            (std::vector<std::string>{"dc:title", "upnp:artist"}));
    }
};

QTEST_APPLESS_MAIN(tst_BridgeCore)
#include "tst_BridgeCore.moc"
