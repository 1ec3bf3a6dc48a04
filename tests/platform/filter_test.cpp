// The common dialog's filter text becomes the file dialog's name filters.
#include "platform/qt_services.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialogFilter, DescriptionAndPatternPairsBecomeNameFilters)
{
    const std::vector<std::pair<const char *, const char *>> table = {
        {"Text Files *.txt|*.txt|All Files *.*|*.*", "Text Files *.txt (*.txt);;All Files *.* (*)"},
        {"Audio/Video playlists *.avp|*.avp", "Audio/Video playlists *.avp (*.avp)"},
        {"Media|*.mp3;*.wav", "Media (*.mp3 *.wav)"},
        // Programs carry no extension here, so the executables' pattern shows every file.
        {"Executables *.exe|*.exe", "Executables *.exe (*)"},
        {"Broken|", "Broken ()"},
        {"", ""},
    };
    for (const auto &[in, out] : table) EXPECT_EQ(platform::toQtFilter(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

} // namespace
