#pragma once

#include <memory>
#include <vector>

#include "system/display/desktop_delivery.h"
#include "system/display/display.h"
#include "system/display/x_connection.h"

// Where the settings go for a program started on `start`'s platform, and the X connection they
// share when the program runs on an X display (none otherwise).
struct TDeliveryChoice {
    std::shared_ptr<TXConnection> X;
    std::vector<std::unique_ptr<TDesktopDelivery>> Deliveries;
};
TDeliveryChoice ChooseDeliveries(const TDisplayStart& start);

// True for the X display: the Qt platform is xcb, or a program without Qt has DISPLAY set.
bool RunsOnXDisplay(const TDisplayStart& start);
