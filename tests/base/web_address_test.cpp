/*
 * Checks that a game's name is encoded into a search address without changing the address's
 * structure, and that the built-in addresses name a web scheme.
 */
#include "base/web_address.h"
#include "base/web_addresses.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(WebAddress, GameInfoEncodesTheNameSoItStaysOneQueryValue) {
    // Left as they are, & would start another parameter and # would end the query.
    EXPECT_EQ(gameInfoAddress("https://search.test/?q=", "Tom & Jerry #2"),
              "https://search.test/?q=Tom%20%26%20Jerry%20%232");
    // Windows-1252 letters above 127 go as UTF-8.
    EXPECT_EQ(gameInfoAddress("https://search.test/?q=", "Pok\xE9mon \x80"),
              "https://search.test/?q=Pok%C3%A9mon%20%E2%82%AC");
    // Letters, digits and - _ . ~ are unreserved in addresses and stay as they are.
    EXPECT_EQ(gameInfoAddress("https://search.test/?q=", "A-Z_a.z~09"), "https://search.test/?q=A-Z_a.z~09");
    EXPECT_EQ(percentEncode("%/?\n"), "%25%2F%3F%0A");
}

TEST(WebAddress, TheBuildsAddressesAreWebAddresses) {
    for (const std::string_view address :
         {web::kReviews, web::kSearch, web::kCheatTool, web::kCodeClub, web::kCodeSite, web::kFirstEmulator,
          web::kSecondEmulator, web::kCredits, web::kMakerPages[0]}) {
        // Only the scheme is checked; nothing is fetched.
        EXPECT_TRUE(address.starts_with("https://") || address.starts_with("http://")) << address;
    }
}

} // namespace
} // namespace kiv
