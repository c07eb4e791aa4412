/*
 * Checks which addresses OpenUrl hands to the installed opener, and how the quality level is
 * limited and announced. The opener here is a lambda that records its calls, so no browser starts.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"

TEST(Platform, OnlyWebAddressesAreHandedToTheSystemOpener) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme matches in upper case too, but a scheme with no host, a space or a line break
    // gets the address refused.
    const Case cases[] = {
        {"https://example.org/scrap-run", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"", false},
    };
    engine::Platform platform;
    std::vector<std::string> opened;
    platform.SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(platform.OpenUrl(c.url), c.opens) << c.url;
        // A false result alone would not show that a refused address stayed away from the opener.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        if (c.opens) {
            EXPECT_EQ(opened.front(), c.url) << "passed on unchanged";
        }
    }
}

TEST(Platform, QualityIsClampedAndListenersHearAtOnce) {
    engine::Platform platform;
    int heard = -1;
    platform.OnQualityChanged([&](int q) { heard = q; });
    platform.SetQualityLevel(3);
    EXPECT_EQ(heard, 3);
    // Levels run from 0 to 4, so 9 becomes 4 and -2 becomes 0.
    platform.SetQualityLevel(9);
    EXPECT_EQ(platform.QualityLevel(), 4);
    platform.SetQualityLevel(-2);
    EXPECT_EQ(platform.QualityLevel(), 0);
}
