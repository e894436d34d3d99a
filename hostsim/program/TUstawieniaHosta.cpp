/*
 * Reads the two inputs of the host's setup, the session from an ini file and one server entry from
 * an XML file, and turns such an entry into a connection string. The functions share no state.
 * Input that cannot be used comes back as default fields or as an empty optional with a message,
 * not as an exception raised here.
 */
#include "hostsim/program/TUstawieniaHosta.h"

#include "platform/text/TekstXml.h"

#include <QFile>
#include <QSettings>

#include <pugixml.hpp>

namespace q7host {

Sesja CzytajSesje(const QString& plikIni) {
    Sesja sesja;
    if (!QFile::exists(plikIni)) return sesja;
    QSettings ini(plikIni, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("sesja"));
    sesja.konfiguracja = ini.value(QStringLiteral("konfiguracja")).toString().trimmed();
    bool ok = false;
    // toInt() returns 0 on failure, so only `ok` tells a real user 0 from an empty value or one
    // like "12a"; those two keep -1.
    const int uzytkownik = ini.value(QStringLiteral("uzytkownik")).toString().trimmed().toInt(&ok);
    if (ok) sesja.uzytkownik = uzytkownik;
    sesja.bazaFirmy = ini.value(QStringLiteral("baza_firmy")).toString().trimmed();
    return sesja;
}

namespace {
// A missing attribute reads as an empty string, the same as one that is present but blank.
QString atrybut(const pugi::xml_node& wezel, const char* nazwa) {
    return QString::fromUtf8(wezel.attribute(nazwa).value()).trimmed();
}
}  // namespace

std::optional<WpisSerwera> ZnajdzSerwer(const QString& plikXml, const QString& nazwa,
                                        QString* blad) {
    QFile plik(plikXml);
    if (!plik.open(QIODevice::ReadOnly)) {
        if (blad) *blad = QStringLiteral("nie można odczytać %1: %2").arg(plikXml, plik.errorString());
        return std::nullopt;
    }
    // The file is saved as UTF-8, UTF-16 or Windows-1250 (whatever wrote it last); its
    // declaration or byte-order mark says which, and the parser gets the UTF-8 made of it.
    QString bladKodowania;
    const std::optional<QByteArray> utf8 = tavik::tekst::TekstXmlUtf8(plik.readAll(), &bladKodowania);
    if (!utf8) {
        if (blad) *blad = QStringLiteral("nie można odczytać %1: %2").arg(plikXml, bladKodowania);
        return std::nullopt;
    }
    pugi::xml_document dokument;
    // The encoding is given explicitly so that pugixml does not guess it from the bytes or from
    // the name in the declaration.
    const pugi::xml_parse_result wynik = dokument.load_buffer(
        utf8->constData(), size_t(utf8->size()), pugi::parse_default, pugi::encoding_utf8);
    if (!wynik) {
        if (blad)
            *blad = QStringLiteral("plik %1 nie jest poprawnym dokumentem XML (bajt %2: %3)")
                        .arg(plikXml)
                        .arg(qlonglong(wynik.offset))
                        .arg(QString::fromUtf8(wynik.description()));
        return std::nullopt;
    }
    for (const pugi::xpath_node& x : dokument.select_nodes("/brevikq7/configuration/servers/server")) {
        const pugi::xml_node wezel = x.node();
        if (atrybut(wezel, "NAME") != nazwa) continue;
        WpisSerwera wpis;
        wpis.nazwa = nazwa;
        wpis.serwer = atrybut(wezel, "SERVER");
        wpis.ip = atrybut(wezel, "IP");
        wpis.port = atrybut(wezel, "PORT");
        bool ok = false;
        const int protokol = atrybut(wezel, "PROTOCOL").toInt(&ok);
        // A failed toInt() leaves 0, which a file may also hold as a real value, hence the
        // separate -1.
        wpis.protokol = ok ? protokol : -1;
        wpis.sciezka = atrybut(wezel, "PATH");
        wpis.uzytkownik = atrybut(wezel, "DATABASE_USER");
        wpis.haslo = atrybut(wezel, "DATABASE_PASSWORD");
        return wpis;
    }
    if (blad)
        *blad = QStringLiteral("w %1 nie ma konfiguracji o nazwie \"%2\"").arg(plikXml, nazwa);
    return std::nullopt;
}

// For example "srv", "3050" and "/b/x.fdb" give "srv/3050:/b/x.fdb", or "srv:/b/x.fdb" without the
// port. With no server the port is ignored too.
QString StringPolaczenia(const WpisSerwera& wpis) {
    if (wpis.serwer.isEmpty()) return wpis.sciezka;
    QString wynik = wpis.serwer;
    if (!wpis.port.isEmpty()) wynik += QLatin1Char('/') + wpis.port;
    return wynik + QLatin1Char(':') + wpis.sciezka;
}

}  // namespace q7host
