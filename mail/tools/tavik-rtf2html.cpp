// tavik-rtf2html FILE.rtf: prints the HTML page that an e-mail template becomes, in UTF-8,
// so that an office can check its templates before sending. A template that reads but is damaged
// the way a cut-off or glued file is (groups left open at its end, more after the brace that ends
// the document) gets a warning on standard error; the page and the exit status stay as they are.
#include "mail/uRichEditToHtml.h"
#include "platform/polecenie/Polecenie.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

const char* const kPomoc =
    "Użycie: tavik-rtf2html PLIK.rtf\n"
    "\n"
    "Wypisuje stronę HTML (UTF-8), w którą zamienia się wzór e-mail w RTF, aby biuro mogło\n"
    "sprawdzić swoje wzory przed wysyłką. Uszkodzony wzór dostaje uwagę na standardowym\n"
    "wyjściu błędów.\n"
    "\n"
    "  -h, --help         pokazuje tę pomoc\n"
    "  -v, --version      pokazuje wersję programu\n"
    "\n"
    "Plik o nazwie zaczynającej się od „-” podaj po „--” albo ze ścieżką (./-plik.rtf).\n"
    "\n"
    "Kod wyjścia: 0 gotowe, 1 pliku nie można odczytać albo wyniku wypisać, 2 błędne polecenie,\n"
    "3 plik nie jest poprawnym wzorem RTF.\n";

// Said after an error once a part of the page has gone out.
QString Niepelny(bool cokolwiek) {
    return cokolwiek ? QStringLiteral(" (wypisana dotąd część strony jest niepełna)") : QString();
}

void Blad(const QString& tekst) {
    const QByteArray b = (QStringLiteral("tavik-rtf2html: ") + tekst + u'\n').toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

int Uruchom(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--") == 0) {
        --argc;
        ++argv;
    }
    if (argc != 2) {
        Blad(QStringLiteral("użycie: tavik-rtf2html PLIK.rtf"));
        return 2;
    }
    const QString sciezka = QString::fromLocal8Bit(argv[1]);
    const QFileInfo info(sciezka);
    if (!info.exists()) {
        Blad(QStringLiteral("nie ma pliku „%1”.").arg(sciezka));
        return 1;
    }
    if (info.isDir()) {
        Blad(QStringLiteral("„%1” jest folderem, a nie plikiem RTF.").arg(sciezka));
        return 1;
    }
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly)) {
        Blad(QStringLiteral("nie można odczytać pliku „%1”: %2").arg(sciezka, plik.errorString()));
        return 1;
    }
    const QByteArray dane = plik.readAll();
    if (plik.error() != QFileDevice::NoError) {
        Blad(QStringLiteral("nie można odczytać pliku „%1”: %2").arg(sciezka, plik.errorString()));
        return 1;
    }
    // The page goes out as it is made, in UTF-8 pieces, so that besides the file only about a
    // megabyte of it is held at a time.
    struct BladZapisu {};
    QStringEncoder doUtf8(QStringEncoder::Utf8);
    QByteArray utf8;
    const auto wypisz = [&](QStringView kawalek) {
        utf8.resize(doUtf8.requiredSpace(kawalek.size()));
        const char* koniec = doUtf8.appendToBuffer(utf8.data(), kawalek);
        const size_t n = size_t(koniec - utf8.constData());
        if (std::fwrite(utf8.constData(), 1, n, stdout) != n) throw BladZapisu{};
    };
    tavik::rtf::UwagiCzytania uwagi;
    bool cokolwiek = false;  // of the page written
    try {
        tavik::TKonwerterRTF().RtfToHtml(
            dane,
            [&](QStringView kawalek) {
                cokolwiek = true;
                wypisz(kawalek);
            },
            &uwagi);
        if (std::fflush(stdout) != 0) throw BladZapisu{};
    } catch (const BladZapisu&) {
        Blad(QStringLiteral("nie można wypisać wyniku (%1).").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    } catch (const tavik::rtf::BrakPamieciRtf& e) {
        Blad(QStringLiteral("nie można zamienić pliku „%1”: %2%3")
                 .arg(sciezka, QString::fromUtf8(e.what()), Niepelny(cokolwiek)));
        return 3;
    } catch (const tavik::rtf::BladRtf& e) {
        Blad(QStringLiteral("plik „%1” nie jest poprawnym wzorcem: %2%3")
                 .arg(sciezka, QString::fromUtf8(e.what()), Niepelny(cokolwiek)));
        return 3;
    }
    if (uwagi.niezamknieteGrupy > 0)
        Blad(QStringLiteral("uwaga: plik „%1” kończy się przed zamknięciem wszystkich grup (niezamkniętych: %2).")
                 .arg(sciezka)
                 .arg(uwagi.niezamknieteGrupy));
    if (uwagi.tekstZaKoncem)
        Blad(QStringLiteral("uwaga: w pliku „%1” po nawiasie „}” kończącym dokument jest jeszcze tekst; pominięto go.")
                 .arg(sciezka));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (tavik::PomocLubWersja(argc, argv, "tavik-rtf2html", kPomoc)) return 0;
    try {
        return Uruchom(argc, argv);
    } catch (const std::bad_alloc&) {
        // Past the conversion, which reports this itself: reading the file or writing the page.
        Blad(QStringLiteral("za mało pamięci."));
        return 1;
    }
}
