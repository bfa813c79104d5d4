#pragma once

#include "Editor/Conversor3D/DialogoConversion3D.h"
#include "Editor/Conversor3D/DialogoSeparar3D.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// Los archivos de modelo que se suben a la biblioteca 3D desde un archivo elegido.
struct ModelosElegidos3D
{
    // "glb" para un .3dm o un .glb (ya convertidos), "gltf" para un .gltf.
    QString extension;
    // El nombre del archivo sin su última extensión.
    QString nombre;
    // Un archivo por modelo, nunca vacío.
    QList<QByteArray> partes;
};

// Lo que no se pudo: la conversión (o su resultado pasa del límite), un .gltf de más de 50 MB, o el archivo
// que no se pudo leer (el texto del sistema).
using FalloModelos3D = std::variant<Conversor3D::ErrorConversion, ArchivoDemasiadoGrande, QString>;

// El archivo que da el selector: su ruta, su nombre y el tamaño que informa.
struct ArchivoModelo3D
{
    QString ruta;
    QString nombre;
    qint64 tamano = 0;
};

struct OpcionesImportar3D
{
    // Por omisión el diálogo del sistema para .glb, .gltf y .3dm.
    std::function<QCoro::Task<std::optional<ArchivoModelo3D>>(QWidget*)> elegirArchivo;
    // Por omisión `convertirModelo3D` y `separarModelos3D`.
    std::function<QCoro::Task<Resultado<std::optional<QByteArray>, Conversor3D::ErrorConversion>>(
        QWidget*, ArchivoModelo3D, bool es3dm)>
        convertir;
    std::function<QCoro::Task<std::optional<QList<QByteArray>>>(QWidget*, QByteArray, QString, bool)> separar;
};

// Pide un archivo de modelo 3D y da los archivos que subir: un .3dm se convierte a GLB y un .glb se prepara
// (el diálogo de conversión) y luego se puede separar en varios modelos; un .gltf se toma tal cual si se
// basta solo. Nada si no se eligió archivo, se cerró un diálogo sin resultado o quien llama ya no está.
QCoro::Task<Resultado<std::optional<ModelosElegidos3D>, FalloModelos3D>>
elegirModelos3D(QWidget* contexto, bool soloUno, OpcionesImportar3D opciones = {});
