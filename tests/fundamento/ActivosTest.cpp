/*
 * Checks that the data folder ends in /data and that a known asset resolves to an existing file.
 */
#include "Plataforma/Activos.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace Qt::StringLiterals;

TEST(Activos, EncuentraLosActivosJuntoALaBiblioteca)
{
    EXPECT_TRUE(Activos::carpetaDatos().endsWith(u"/data"_s)) << Activos::carpetaDatos().toStdString();
    EXPECT_TRUE(QFileInfo::exists(Activos::ruta(u"entorno/entorno.json"_s)));
}
