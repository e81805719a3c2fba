// The runner of each layer's test executable. The text layer's tests need
// Qt Core alone, so they run without a GUI application; from the platform
// layer up the tests make widgets, on no display.
#ifdef PINVELO_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
#ifdef PINVELO_TEST_RESOURCES
    Q_INIT_RESOURCE(resources);
#endif
    // Widget tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Dates and numbers are checked as a French user sees them.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
