#include "Q7Runtime.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Widget tests never need a display (test discovery runs this without the test environment).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The formats the module sets while it runs: ISO dates, decimal comma.
    q7::Formaty() = {QLatin1Char(','), QLatin1Char('-'), QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy-mm-dd")};
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
