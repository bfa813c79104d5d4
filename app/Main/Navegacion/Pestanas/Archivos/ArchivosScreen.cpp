#include "ArchivosScreen.h"

using namespace Qt::StringLiterals;

ArchivosScreen::ArchivosScreen(QWidget* padre) : PantallaPestana(u"Archivos"_s, padre)
{
    escuchar(true, true, true);
}
