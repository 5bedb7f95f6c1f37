#include "services/controls/form_pictures.h"

#include "platform/fs/files.h"

#include <QLabel>
#include <QPixmap>

QColor ConfigColour(int value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

bool LoadPictureFile(QLabel* image, const std::string& name)
{
    if (!pf::FileExists(name)) return false;
    QPixmap picture(QString::fromStdString(pf::ResolveName(name)));
    if (picture.isNull()) return false;
    image->setPixmap(picture);
    return true;
}
