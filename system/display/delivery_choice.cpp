#include "system/display/delivery_choice.h"

#include <cstdlib>

#include "system/display/x_root_delivery.h"

bool RunsOnXDisplay(const TDisplayStart& start) {
    if (!start.Platform.empty()) {
        return start.Platform == "xcb";
    }
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

TDeliveryChoice ChooseDeliveries(const TDisplayStart& start) {
    TDeliveryChoice choice;
    if (RunsOnXDisplay(start)) {
        choice.X = TXConnection::Open();
        if (choice.X) {
            choice.Deliveries.push_back(std::make_unique<TXRootDelivery>(choice.X));
        }
    }
    return choice;
}
