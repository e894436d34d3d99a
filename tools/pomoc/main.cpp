// Renders the help document from its HTML source into a PDF at build time.
//   tavik-pomoc ZRODLO.html CEL.pdf
#include "platform/polecenie/Polecenie.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

const char* const kPomoc =
    "Użycie: tavik-pomoc ZRODLO.html CEL.pdf\n"
    "\n"
    "Zamienia źródło pomocy modułu Tavik (HTML) w dokument PDF (przy budowaniu).\n"
    "\n"
    "  -h, --help         pokazuje tę pomoc\n"
    "  -v, --version      pokazuje wersję programu\n";

}  // namespace

int main(int argc, char** argv) {
    if (tavik::PomocLubWersja(argc, argv, "tavik-pomoc", kPomoc)) return 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "użycie: tavik-pomoc ZRODLO.html CEL.pdf\n");
        return 2;
    }
    QFile zrodlo(QString::fromLocal8Bit(argv[1]));
    if (!zrodlo.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "nie można odczytać %s\n", argv[1]);
        return 1;
    }
    QTextDocument dokument;
    dokument.setHtml(QString::fromUtf8(zrodlo.readAll()));
    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Tavik – pomoc"));
    pdf.setCreator(QStringLiteral("Tavik"));
    dokument.print(&pdf);
    return 0;
}
