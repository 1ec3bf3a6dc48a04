#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Headless unless told otherwise; the texts tests expect the C locale's formats.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
