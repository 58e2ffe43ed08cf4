/*
 * Checks the bridge through which the game calls its host. A host registers methods under a class,
 * a name and a signature; a call looks its method up and, finding none, does nothing. The desktop
 * host is installed into the same shared bridge and checked by what it logs and the language it
 * gives.
 */
#include "platform/HostBridge.h"
#include "platform/DesktopHost.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <vector>

class HostBridgeTest : public ::testing::Test {
protected:
    // The methods registered by one test would be found by the next, and one of them writes to a
    // local vector that is gone by then.
    void TearDown() override { HostBridge::shareHostBridge()->clear(); }
    HostBridge& bridge = *HostBridge::shareHostBridge();
};

TEST_F(HostBridgeTest, WithNoHostEveryCallIsSkipped) {
    bridge.clear();
    eng::LogCapture logs;
    bridge.showAdScene(HostBridge::kPlacementTitle);
    bridge.reportAdRejected(HostBridge::kPlacementRevive);
    EXPECT_EQ(bridge.getLanguage(), "");
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(HostBridgeTest, LookUpNeedsClassMethodAndSignatureToMatch) {
    std::vector<int> shown;
    bridge.registerIntMethod(HostBridge::kAdClass, "showAdScene", [&](int p) { shown.push_back(p); });
    EXPECT_NE(bridge.findIntMethod(HostBridge::kAdClass, "showAdScene", "(I)V"), nullptr);
    EXPECT_EQ(bridge.findIntMethod(HostBridge::kAdClass, "showAdScene", "()V"), nullptr);
    EXPECT_EQ(bridge.findIntMethod(HostBridge::kBillingClass, "showAdScene", "(I)V"), nullptr);
    EXPECT_EQ(bridge.findStringMethod(HostBridge::kAdClass, "showAdScene", "(I)V"), nullptr);
    bridge.showAdScene(HostBridge::kPlacementAdCoin);
    bridge.reportAdRejected(HostBridge::kPlacementAdCoin); // not registered: skipped
    // Just one entry: reportAdRejected found no method and did not fall back on showAdScene.
    EXPECT_EQ(shown, (std::vector<int>{1}));
}

TEST_F(HostBridgeTest, DesktopHostLogsPlacementsAndReportsTheLanguage) {
    DesktopHost::install();
    eng::LogCapture logs;
    bridge.showAdScene(100);
    bridge.reportAdRejected(3);
    EXPECT_TRUE(logs.contains("showAdScene(100)"));
    EXPECT_TRUE(logs.contains("reportAdRejected(3)"));
    EXPECT_FALSE(bridge.getLanguage().empty());

    struct Case {
        const char* setting;
        const char* locale;
        const char* language;
    };
    // A setting decides before the locale: JPN with en_US gives JPN. Without one, ja_JP.UTF-8
    // gives JPN, and en_GB.UTF-8 or no locale gives ENG.
    for (const Case& c : {Case{nullptr, "ja_JP.UTF-8", "JPN"}, Case{nullptr, "en_GB.UTF-8", "ENG"},
                          Case{nullptr, nullptr, "ENG"}, Case{"", "C", "ENG"}, Case{"JPN", "en_US", "JPN"},
                          Case{"ENG", "ja_JP", "ENG"}}) {
        EXPECT_EQ(DesktopHost::languageFor(c.setting, c.locale), c.language)
            << (c.locale ? c.locale : "(none)");
    }

    // A language given on the command line is reported whatever the setting and the locale say;
    // installing again replaces the methods installed before.
    DesktopHost::install("JPN");
    EXPECT_EQ(bridge.getLanguage(), "JPN");
    DesktopHost::install();
}
