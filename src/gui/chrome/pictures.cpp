#include "pictures.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static bool registerPictures()
{
    Q_INIT_RESOURCE(pictures);
    return true;
}

namespace lingbo
{

void initPictureResources()
{
    static const bool registered = registerPictures();
    Q_UNUSED(registered);
}

} // namespace lingbo
