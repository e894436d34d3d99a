// tavik-rtf2html FILE.rtf: prints the HTML page that an e-mail template becomes, in UTF-8,
// so that an office can check its templates before sending.
#include "mail/uRichEditToHtml.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

void Blad(const QString& tekst) {
    const QByteArray b = (QStringLiteral("tavik-rtf2html: ") + tekst + u'\n').toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

}  // namespace

int main(int argc, char** argv) {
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
    QString html;
    try {
        html = tavik::TKonwerterRTF().RtfToHtml(dane);
    } catch (const tavik::rtf::BladRtf& e) {
        Blad(QStringLiteral("plik „%1” nie jest poprawnym wzorcem: %2").arg(sciezka, QString::fromUtf8(e.what())));
        return 3;
    }
    const QByteArray utf8 = html.toUtf8();
    if (std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout) != size_t(utf8.size()) || std::fflush(stdout) != 0) {
        Blad(QStringLiteral("nie można wypisać wyniku."));
        return 1;
    }
    return 0;
}
