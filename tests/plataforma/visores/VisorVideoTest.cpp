// La copia temporal del vídeo: siempre un fichero nuevo dentro de la carpeta de cachés del usuario, sea cual
// sea el nombre del archivo (con partes de carpeta incluidas), dos vídeos del mismo nombre no se pisan y la
// copia se va al cerrarse el visor.

#include "Plataforma/Visores/VisorVideoScreen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CopiaVideo, DentroDeLaCacheDelUsuarioSinPisarseYSeVaAlCerrar)
{
    const QString cache =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)).canonicalPath();
    ASSERT_FALSE(cache.isEmpty());
    const QStringList nombres = {u"clip.mp4"_s, u"clip.mp4"_s, u"../../../tmp/clip.mp4"_s,
                                 u"C:\\Usuarios\\tecnico\\clip.mp4"_s, u"/etc/passwd"_s};
    std::vector<std::unique_ptr<VisorVideoScreen>> visores;
    QStringList ficheros;
    for (int i = 0; i < nombres.size(); ++i) {
        visores.push_back(
            std::make_unique<VisorVideoScreen>(QByteArray(32 + i, char('a' + i)), nombres.at(i), [] {}));
        const QString f = visores.back()->fichero();
        ASSERT_FALSE(f.isEmpty()) << nombres.at(i).toStdString();
        EXPECT_TRUE(QFileInfo(f).canonicalFilePath().startsWith(cache + u'/')) << f.toStdString();
        EXPECT_FALSE(ficheros.contains(f)) << "dos copias en el mismo fichero";
        ficheros << f;
    }
    // Cada copia guarda sus bytes: la segunda "clip.mp4" no pisó a la primera.
    for (int i = 0; i < ficheros.size(); ++i)
        EXPECT_EQ(leer(ficheros.at(i)), QByteArray(32 + i, char('a' + i))) << i;
    visores.clear();
    for (const QString& f : std::as_const(ficheros))
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
}

} // namespace
