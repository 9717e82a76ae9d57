// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "system/display/delivery_choice.h"
#include "system/display/desktop_services.h"

namespace {

// What a program asks of its deliveries before it delivers (the name, whether the desktop keeps
// its settings) is answered without the desktop services, and must be what they would answer.
TEST(DeferredDelivery, AnswersAsTheDeliveryOfTheDesktopServices) {
    std::string error;
    const TDesktopServices* services = DesktopServices(error);
    ASSERT_NE(services, nullptr) << error;
    for (const char* name : {"gnome", "cinnamon", "mate", "xfce", "plasma", "portal"}) {
        const std::unique_ptr<TDesktopDelivery> deferred = MakeDesktopDelivery(name);
        const std::unique_ptr<TDesktopDelivery> own = services->MakeDelivery(name);
        ASSERT_TRUE(deferred && own) << name;
        EXPECT_EQ(deferred->Name(), own->Name());
        EXPECT_EQ(deferred->KeepsSettings(), own->KeepsSettings()) << name;
    }
    EXPECT_FALSE(services->MakeDelivery("x11"));
}

}  // namespace
