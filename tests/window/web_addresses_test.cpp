// The web addresses the editor opens: the build's fixed ones, and the Game Info search with the game's
// name encoded so that it stays one query value.

#include "window/platform/web_address.h"
#include "window/platform/web_addresses.h"

#include <QTest>

#include <string>
#include <string_view>

using namespace kiv;

class WebAddressesTest : public QObject {
    Q_OBJECT

private slots:
    void gameInfoEncodesTheNameSoItStaysOneQueryValue() {
        QCOMPARE(gameInfoAddress("https://search.test/?q=", "Tom & Jerry #2"),
                 std::string("https://search.test/?q=Tom%20%26%20Jerry%20%232"));
        // Windows-1252 letters above 127 go as UTF-8.
        QCOMPARE(gameInfoAddress("https://search.test/?q=", "Pok\xE9mon \x80"),
                 std::string("https://search.test/?q=Pok%C3%A9mon%20%E2%82%AC"));
        QCOMPARE(gameInfoAddress("https://search.test/?q=", "A-Z_a.z~09"),
                 std::string("https://search.test/?q=A-Z_a.z~09"));
        QCOMPARE(percentEncode("%/?\n"), std::string("%25%2F%3F%0A"));
    }

    void theBuildsAddressesAreWebAddresses() {
        for (const std::string_view address :
             {web::kReviews, web::kSearch, web::kCheatTool, web::kCodeClub, web::kCodeSite, web::kFirstEmulator,
              web::kSecondEmulator, web::kCredits, web::kMakerPages[0]}) {
            QVERIFY2(address.starts_with("https://") || address.starts_with("http://"), std::string(address).c_str());
        }
    }
};

QTEST_GUILESS_MAIN(WebAddressesTest)

#include "web_addresses_test.moc"
