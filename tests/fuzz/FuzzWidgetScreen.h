// The screen a widget fuzz target drives: a fake host and a 1024 x 768
// widget manager that knows it, torn down manager first.
#pragma once

#include "tests/widgets/FakeWidgetHost.h"
#include "widgets/WidgetManager.h"

namespace Tandry {

struct FuzzWidgetScreen {
    FakeWidgetHost host;
    WidgetManager manager{&host};

    FuzzWidgetScreen()
    {
        host.widgetManager = &manager;
        manager.width = 1024;
        manager.height = 768;
    }
};

} // namespace Tandry
