#include "game/quest/QstField.h"

namespace Tandry {

QstField::QstField(QstScene* owningScene, QstScenePicture* loadingPicture)
    : picture(loadingPicture), scene(owningScene)
{
    // TODO: the buttons from the field layout, fade 0 towards 1, close
    // enabled, skip hidden, frame drawn.
}

bool QstField::FilterItemLayer(int, int, QstFieldItemLayer*, int*)
{
    return false;
}

bool QstField::OnItemLayerClick(int, int, QstFieldItemLayer*)
{
    return false;
}

} // namespace Tandry
