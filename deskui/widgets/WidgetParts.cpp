/*
 * Fills in the long Image and TextLabel constructor calls, so that callers pass just what varies,
 * and builds picture paths from file names and feature ids.
 */
#include "WidgetParts.h"

#include "UiConstants.h"

Image *NewPicturePath(QWidget *parent, int x, int y, const QString &path, pointParaType_e anchor, int index)
{
    return new Image(x, y, path, parent, anchor, index, true, true, true, false);
}

Image *NewPicture(QWidget *parent, int x, int y, const QString &file, pointParaType_e anchor, int index)
{
    // An empty name must stay empty; with the prefix in front it would read as a path.
    return NewPicturePath(parent, x, y, file.isEmpty() ? QString() : imagePathPrefix + file, anchor, index);
}

TextLabel *NewLabel(QWidget *parent, int x, int y, int pixelSize, const QString &text, const QString &colour,
                    TextLabelAlignment_e anchor, int maxWidth, int maxLines, Qt::TextElideMode elide,
                    Qt::Alignment alignment)
{
    // maxWidth is cut to 16 bits here, so it has to lie between 0 and 65535.
    return new TextLabel(x, y, pixelSize, text, parent, colour, uiFontFamily, anchor, 0, false,
                         quint16(maxWidth), 0, true, maxLines, false, elide, alignment);
}

QString FeaturePicturePath(int featureId)
{
    if (featureId == 200)
        return QString();
    return imagePathPrefix + QStringLiteral("Feature_Id_%1.png").arg(featureId);
}

void DimPictures(float opacity, std::initializer_list<Image *> pictures)
{
    for (Image *p : pictures)
        p->setOpacity(opacity);
}
