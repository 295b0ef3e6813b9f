#include "app/ScreenModeTester.h"

namespace Tandry {

ScreenModeTester::ScreenModeTester(const BoundCall<int(bool)>& call)
    : Dialog(kDialogId, false, std::wstring(), std::wstring(), std::wstring(), 0), mCall(call)
{
    mouseVisible = false;
    // The application gives a dialog without a size a default place; the
    // screen under that place must still draw whole.
    visible = false;
    hasTransparencies = true;
}

void ScreenModeTester::Draw(Graphics* /*g*/) {}

int ScreenModeTester::ScreenModeChanged(bool windowed)
{
    return mCall(windowed);
}

} // namespace Tandry
