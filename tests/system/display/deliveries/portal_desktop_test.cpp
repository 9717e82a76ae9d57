// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "system/display/portal_delivery.h"
#include "tests/support/picture_decoding.h"
#include "tests/system/display/deliveries/private_session.h"
#include "tests/system/display/deliveries/scenes.h"

namespace {

// Checks what the portal delivery asks of a desktop portal by letting it talk to a D-Bus mock on
// the private bus. The mock starts once for the suite and its call log is cleared before each
// test, which lets OneRequest insist on a single wallpaper call. The URI in that call is turned
// back into a path and the file decoded, so the tests judge the pixels as well as the request.
const std::string kPortal = "org.freedesktop.portal.Desktop";
const std::string kPortalPath = "/org/freedesktop/portal/desktop";
const char* const kWallpaper = "org.freedesktop.portal.Wallpaper";

// A mock of the desktop portal offering the wallpaper interface and recording its requests.
class PortalDesktop : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        StartMock(kPortal, kPortalPath, kWallpaper);
        OfferWallpaper();
    }
    void SetUp() override { MockControl(kPortal, kPortalPath, "ClearCalls", nullptr); }

    static void OfferWallpaper() {
        MockControl(kPortal, kPortalPath, "AddProperty",
                    g_variant_new("(ssv)", kWallpaper, "version", g_variant_new_uint32(1)));
        // The signature ssa{sv} puts the URI at argument 1 and the options at argument 2, the
        // positions OneRequest reads; the reply is an object path.
        MockControl(kPortal, kPortalPath, "AddMethod",
                    g_variant_new("(sssss)", kWallpaper, "SetWallpaperURI", "ssa{sv}", "o",
                                  "ret = dbus.ObjectPath('/org/freedesktop/portal/desktop/"
                                  "request/1_1/backdrop')"));
    }

    // The picture URI and options of the one wallpaper request made.
    struct TRequest {
        std::string Uri;
        // Starts as true so that a request that never came also fails the check for no preview.
        bool ShowPreview = true;
        std::string SetOn;
    };
    TRequest OneRequest() {
        std::vector<TMockCall> calls = MockCalls(kPortal, kPortalPath);
        TRequest request;
        EXPECT_EQ(calls.size(), 1u);
        if (calls.size() == 1 && calls[0].Method == "SetWallpaperURI") {
            request.Uri = g_variant_get_string(calls[0].Arguments.at(1), nullptr);
            GVariantDict options;
            g_variant_dict_init(&options, calls[0].Arguments.at(2));
            gboolean preview = TRUE;
            const gchar* setOn = "";
            EXPECT_TRUE(g_variant_dict_lookup(&options, "show-preview", "b", &preview));
            EXPECT_TRUE(g_variant_dict_lookup(&options, "set-on", "&s", &setOn));
            request.ShowPreview = preview;
            // The "&s" format only lends the string, so it is copied before the dictionary is
            // cleared and the calls are freed.
            request.SetOn = setOn;
            g_variant_dict_clear(&options);
        }
        FreeCalls(calls);
        return request;
    }
};

TEST_F(PortalDesktop, APatternAloneIsGivenAsTheWholeScreenForTheBackgroundWithoutPreview) {
    TPortalDelivery delivery;
    delivery.ShowDesktop(PatternScene());
    const TRequest request = OneRequest();
    EXPECT_FALSE(request.ShowPreview);
    EXPECT_EQ(request.SetOn, "background");
    // The portal scales what it gets, so even a pattern goes at the screen's size.
    const std::optional<TRaster> picture = DecodePicture(PathOfUri(request.Uri));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width, 1024);
    EXPECT_EQ(picture->Height, 768);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 1}, {1023, 767}, {1016, 760}, {8, 0}}) {
        // Bit 7 is the leftmost cell. At (8, 0) the column is 8 % 8 = 0 and row 0 is 129, binary
        // 10000001, so bit 7 is set and the pixel must be black.
        const bool set = (kWeaveRows[static_cast<std::size_t>(y % 8)] >> (7 - x % 8)) & 1;
        EXPECT_EQ(picture->At(x, y) & 0xFFFFFF, set ? 0u : kDesktopPixel) << x << "," << y;
    }
}

TEST_F(PortalDesktop, ACentredWallpaperOnTwoMonitorsIsCentredOnEach) {
    TPortalDelivery delivery;
    const TCentredScene centred;
    delivery.ShowDesktop(centred.Scene);
    ExpectCentredOnEachMonitor(PathOfUri(OneRequest().Uri));
}

}  // namespace
