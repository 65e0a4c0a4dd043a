#include "shell/bundled_pictures.h"

// Resources of a static library are only linked in when referenced.
static void initPictureResources()
{
    Q_INIT_RESOURCE(pictures);
}

namespace tarvex::shell
{

void ensureBundledPictures()
{
    static const bool done = [] {
        initPictureResources();
        return true;
    }();
    Q_UNUSED(done);
}

QString bundledPicturePath(const QString& assetPath)
{
    ensureBundledPictures();
    return QStringLiteral(":/") + assetPath;
}

} // namespace tarvex::shell
