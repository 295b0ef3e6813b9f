// A deferred action the options panel's owner can hold and run later: the
// quest board's variant rebuilds the board for a level once the panel's
// screen-mode change has taken.
#pragma once

namespace Tandry {

class OptionsFunc {
public:
    virtual ~OptionsFunc();
    virtual void Run();
};

} // namespace Tandry
