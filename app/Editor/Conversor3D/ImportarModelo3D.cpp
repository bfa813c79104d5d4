#include "Editor/Conversor3D/ImportarModelo3D.h"
#include "Plataforma/Sistema/DialogoArchivos.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

using namespace Qt::StringLiterals;
using namespace Conversor3D;

namespace ImportarModelo3DInterno {

QCoro::Task<std::optional<ArchivoModelo3D>> elegirDelSistema(QWidget* contexto)
{
    const QString ruta =
        DialogoArchivos::abrir(contexto, u"Elegir un modelo 3D"_s, u"Modelos 3D (*.glb *.gltf *.3dm)"_s,
                               DialogoArchivos::Clase::Documento);
    if (ruta.isEmpty())
        co_return std::nullopt;
    const QFileInfo i(ruta);
    co_return ArchivoModelo3D{ruta, i.fileName(), i.size()};
}

} // namespace ImportarModelo3DInterno

QCoro::Task<Resultado<std::optional<ModelosElegidos3D>, FalloModelos3D>>
elegirModelos3D(QWidget* contexto, bool soloUno, OpcionesImportar3D opciones)
{
    using R = Resultado<std::optional<ModelosElegidos3D>, FalloModelos3D>;
    if (!opciones.elegirArchivo)
        opciones.elegirArchivo = ImportarModelo3DInterno::elegirDelSistema;
    if (!opciones.convertir) {
        opciones.convertir = [](QWidget* c, ArchivoModelo3D a, bool es3dm) {
            return convertirModelo3D(c, a.tamano, es3dm, a.nombre, a.ruta);
        };
    }
    if (!opciones.separar) {
        opciones.separar = [](QWidget* c, QByteArray glb, QString nombre, bool uno) {
            return separarModelos3D(c, std::move(glb), std::move(nombre), uno);
        };
    }
    QPointer<QWidget> yo(contexto);
    const std::optional<ArchivoModelo3D> archivo = co_await opciones.elegirArchivo(contexto);
    if (!archivo || archivo->ruta.isEmpty())
        co_return R(std::nullopt);
    const QString extension = ModeloConversion::extensionModelo(archivo->nombre);
    QString tipo;
    QList<QByteArray> partes;
    if (extension == u"3dm" || extension == u"glb") {
        if (!yo)
            co_return R(std::nullopt);
        const auto convertido = co_await opciones.convertir(contexto, *archivo, extension == u"3dm");
        if (!convertido.ok())
            co_return R(FalloModelos3D(convertido.error()));
        if (!convertido.valor())
            co_return R(std::nullopt);
        const QByteArray glb = *convertido.valor();
        if (const auto error = ModeloConversion::errorTamanoConvertido(glb.size()))
            co_return R(FalloModelos3D(*error));
        tipo = u"glb"_s;
        // Un .3dm convertido también se separa: el conversor junta en una malla los objetos de cada capa.
        if (!yo)
            co_return R(std::nullopt);
        const auto separados = co_await opciones.separar(contexto, glb, archivo->nombre, soloUno);
        if (!separados)
            co_return R(std::nullopt);
        partes = *separados;
    } else {
        if (archivo->tamano > ModeloConversion::limiteModelo)
            co_return R(FalloModelos3D(ArchivoDemasiadoGrande{50}));
        QFile f(archivo->ruta);
        if (!f.open(QIODevice::ReadOnly))
            co_return R(FalloModelos3D(f.errorString()));
        const QByteArray bytes = f.readAll();
        if (const auto error = ModeloConversion::errorGltfNoAutonomo(bytes))
            co_return R(FalloModelos3D(*error));
        tipo = u"gltf"_s;
        partes = {bytes};
    }
    if (partes.isEmpty())
        co_return R(std::nullopt);
    co_return R(ModelosElegidos3D{tipo, ModeloConversion::nombreBaseModelo(archivo->nombre), partes});
}
