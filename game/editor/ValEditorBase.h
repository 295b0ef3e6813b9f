// A value editor's typed half: the value it holds and shows, bound either to
// a variable (re-read in every update pass, written on change) or to a
// callback (called on every change, never polled). The bound variable, or
// the callback's object, must outlive the editor.
#pragma once

#include "widgets/BoundCall.h"

#include <cmath>
#include <type_traits>

namespace Tandry {

template <typename T, typename Base>
class ValEditorBase : public Base {
public:
    using Callback = BoundCall<void(T)>;

    explicit ValEditorBase(T* boundVariable) : variable(boundVariable), value(boundVariable ? *boundVariable : T{}) {}
    ValEditorBase(T initial, Callback callback) : onChange(callback), value(initial) {}

    void Update() override
    {
        Base::Update();
        if (variable != nullptr && Differs(*variable, value)) {
            value = *variable;
            ShowValue();
        }
    }

    // Puts value into the wrapped control.
    virtual void ShowValue() = 0;

    // Neither shows the value nor tells any listener.
    virtual void SetValue(const T& v)
    {
        value = v;
        if (variable == nullptr)
            onChange(v);
        else if (Differs(*variable, v))
            *variable = v;
    }

    // Shows a value without writing it anywhere.
    void SetShownValue(T v)
    {
        value = v;
        ShowValue();
    }

    Callback onChange;
    T* variable = nullptr;
    T value;

private:
    // A NaN equals a NaN here, or a field on one would be shown again in
    // every pass and could never be typed into.
    static bool Differs(const T& a, const T& b)
    {
        if constexpr (std::is_floating_point_v<T>)
            return !(a == b) && !(std::isnan(a) && std::isnan(b));
        else
            return a != b;
    }
};

} // namespace Tandry
