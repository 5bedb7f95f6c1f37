/*
 * Converts configured colour numbers for Qt and loads picture files into labels.
 */
#include "services/controls/form_pictures.h"

#include "platform/fs/files.h"
#include "services/controls/colours.h"

#include <QLabel>
#include <QPixmap>

QColor ConfigColour(int value)
{
    // The cast keeps the bits, so the negative number -2147483633 arrives as 0x8000000F, a system
    // colour.
    return TColorToQColor(static_cast<TColor>(value));
}

bool LoadPictureFile(QLabel* image, const std::string& name)
{
    if (!pf::FileExists(name)) return false;
    QPixmap picture(QString::fromStdString(pf::ResolveName(name)));
    if (picture.isNull()) return false;
    image->setPixmap(picture);
    return true;
}
