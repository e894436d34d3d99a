// Renders the help document from its HTML source into a PDF at build time; the pictures are the
// PNG files of the source's folder. With a third argument it also writes the text of the rendered
// document (UTF-8), for the check that the help describes every command.
//   tavik-pomoc ZRODLO.html CEL.pdf [TEKST.txt]
#include "platform/polecenie/Polecenie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

const char* const kPomoc =
    "Użycie: tavik-pomoc ZRODLO.html CEL.pdf [TEKST.txt]\n"
    "\n"
    "Zamienia źródło pomocy modułu Tavik (HTML i obrazy PNG z jego folderu) w dokument PDF\n"
    "(przy budowaniu); z trzecim argumentem zapisuje też tekst dokumentu.\n"
    "\n"
    "  -h, --help         pokazuje tę pomoc\n"
    "  -v, --version      pokazuje wersję programu\n";

}  // namespace

int main(int argc, char** argv) {
    if (tavik::PomocLubWersja(argc, argv, "tavik-pomoc", kPomoc)) return 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "użycie: tavik-pomoc ZRODLO.html CEL.pdf [TEKST.txt]\n");
        return 2;
    }
    const QString sciezka = QString::fromLocal8Bit(argv[1]);
    QFile zrodlo(sciezka);
    if (!zrodlo.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "nie można odczytać %s\n", argv[1]);
        return 1;
    }
    QTextDocument dokument;
    // The pictures of the source's folder, by their file names as the source names them.
    const QDir folder = QFileInfo(sciezka).absoluteDir();
    for (const QString& nazwa : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QImage obraz(folder.filePath(nazwa));
        if (obraz.isNull()) {
            std::fprintf(stderr, "nie można odczytać obrazu %s\n", qPrintable(folder.filePath(nazwa)));
            return 1;
        }
        dokument.addResource(QTextDocument::ImageResource, QUrl(nazwa), obraz);
    }
    dokument.setHtml(QString::fromUtf8(zrodlo.readAll()));
    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Tavik – pomoc"));
    pdf.setCreator(QStringLiteral("Tavik"));
    dokument.print(&pdf);
    if (argc == 4) {
        QFile tekst(QString::fromLocal8Bit(argv[3]));
        if (!tekst.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            tekst.write(dokument.toPlainText().toUtf8()) < 0) {
            std::fprintf(stderr, "nie można zapisać %s\n", argv[3]);
            return 1;
        }
    }
    return 0;
}
