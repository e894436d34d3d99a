#include <QApplication>

#include <gtest/gtest.h>

namespace {
// The offscreen platform says on every shown window that it cannot pass size hints on.
void komunikaty(QtMsgType typ, const QMessageLogContext& kontekst, const QString& tekst) {
    if (tekst.contains(QLatin1String("propagateSizeHints"))) return;
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(typ, kontekst, tekst)));
}
}  // namespace

int main(int argc, char** argv) {
    // Widget tests never need a display (test discovery runs this without the test environment).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(komunikaty);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
