// The number fields of the property panels: NumProp<float, 0> shows a float
// variable with "%g" and takes digits, '-' and '.'; NumProp<uint32_t, 1>
// shows a value of its callback with "%08X" and takes hexadecimal digits. A
// text holding no number on Enter keeps the value and shows it again.
#pragma once

#include "game/editor/EditProp.h"
#include "game/editor/ValEditorBase.h"

#include <cstdint>
#include <string>

namespace Tandry {

template <typename T, int Hex>
class NumProp : public ValEditorBase<T, EditProp> {
public:
    using Callback = typename ValEditorBase<T, EditProp>::Callback;

    explicit NumProp(T* boundVariable)
        requires(Hex == 0);
    explicit NumProp(Callback callback)
        requires(Hex == 1);

    void ShowValue() override;
    void OnTextEntered(const std::wstring& text) override;

private:
    void SetFilter();
};

extern template class NumProp<float, 0>;
extern template class NumProp<uint32_t, 1>;

} // namespace Tandry
