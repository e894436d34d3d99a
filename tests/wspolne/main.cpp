// The main of every test program: GoogleTest inside a QApplication (widgets, fonts, QProcess
// and QSettings all want one), offscreen when no display is set, since test discovery runs the
// programs without the test environment. The prompts are message boxes, as in the module.
#include "platform/okna/Okna.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The offscreen platform says on every shown window that it cannot pass size hints on.
void komunikaty(QtMsgType typ, const QMessageLogContext& kontekst, const QString& tekst) {
    if (tekst.contains(QLatin1String("propagateSizeHints"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(typ, kontekst, tekst)));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(komunikaty);
    QApplication app(argc, argv);
    tavik::UzyjPytanOkien();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
