/*
 * Holds picture-backed layer data. Load records the folder, reads the common attributes and binds
 * the image record. LoadResources then reads folder plus name together with its size, and the
 * destructor frees a loaded picture.
 */
#include "game/quest/layers/QstPictureLayerData.h"

#include "game/quest/layers/QstLayerBinding.h"
#include "game/quest/layers/QstLayerPicture.h"
#include "game/quest/xml/QstScenePicture.h"
#include "graphics/display/DDImage.h"

namespace Tandry {

QstPictureLayerData::~QstPictureLayerData()
{
    FreeIfLoaded();
}

bool QstPictureLayerData::Load(XmlElement& element, QstScenePicture& picture, float position[2],
                               QstFieldLayer* owner)
{
    // The folder is taken before binding, so it is set even when the image attribute is missing.
    folder = picture.folder;
    QstLayerData::Load(element, picture, position, owner);
    return BindImageAttribute(element, picture, *this, name, position, owner);
}

void QstPictureLayerData::LoadResources()
{
    image = LoadSizedLayerPicture(*this, folder + name);
}

void QstPictureLayerData::FreeResources()
{
    delete image;
    image = nullptr;
}

bool QstPictureLayerData::IsNamed(const std::string&, const std::string& second)
{
    // An empty mask matches every name.
    return name.compare(0, second.size(), second) == 0;
}

} // namespace Tandry
