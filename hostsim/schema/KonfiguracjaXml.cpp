/*
 * Builds the server list as an XML document in memory and saves it to disk. Saving calls the
 * builder for the text, then writes it through a temporary file that replaces the target only on
 * commit. Passwords are enciphered while the document is being built, so the returned text already
 * holds them in that form.
 */
#include "hostsim/schema/KonfiguracjaXml.h"

#include "platform/crypto/krypto.h"

#include <QFile>
#include <QSaveFile>

#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>

namespace konfiguracja {

QByteArray konfiguracjaXml(const QList<WpisSerwera>& wpisy, const QString& kluczKonfiguracji) {
    pugi::xml_document doc;
    pugi::xml_node deklaracja = doc.append_child(pugi::node_declaration);
    deklaracja.append_attribute("version") = "1.0";
    deklaracja.append_attribute("encoding") = "UTF-8";
    pugi::xml_node serwery =
        doc.append_child("brevikq7").append_child("configuration").append_child("servers");
    for (const WpisSerwera& w : wpisy) {
        pugi::xml_node s = serwery.append_child("server");
        auto atrybut = [&](const char* nazwa, const QString& wartosc) {
            // The temporary UTF-8 buffer lives until the end of this statement, which is enough
            // because pugixml copies the attribute value.
            s.append_attribute(nazwa) = wartosc.toUtf8().constData();
        };
        atrybut("NAME", w.nazwa);
        atrybut("SERVER", w.serwer);
        atrybut("IP", w.ip);
        atrybut("PORT", w.port);
        // The number is written as given, without a check against Protokol.
        atrybut("PROTOCOL", QString::number(w.protokol));
        atrybut("PATH", w.sciezka);
        atrybut("DATABASE_USER", w.uzytkownik);
        atrybut("DATABASE_PASSWORD",
                w.haslo.isEmpty() ? QString() : krypto::zaszyfrujHaslo(w.haslo, kluczKonfiguracji));
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

void zapiszKonfiguracje(const QString& plik, const QList<WpisSerwera>& wpisy,
                        const QString& kluczKonfiguracji) {
    QSaveFile f(plik);
    // The steps run in order and stop at the first failure. Without a successful commit, QSaveFile
    // leaves an existing file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(konfiguracjaXml(wpisy, kluczKonfiguracji)) < 0 ||
        !f.commit())
        throw std::runtime_error(QStringLiteral("Nie można zapisać pliku %1: %2")
                                     .arg(plik, f.errorString())
                                     .toStdString());
}

}  // namespace konfiguracja
