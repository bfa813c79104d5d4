#pragma once

#include "app_export.h"

#include "Editor/Conversor3D/ImportarModelo3D.h"
#include "Editor/Galeria/FuenteBiblioteca.h"
#include "Vivo/Bibliotecas/Biblioteca3DRepositorio.h"
#include "Vivo/Bibliotecas/ElementoGaleria.h"

#include <memory>

// La biblioteca 3D como fuente de la galería: lista, sube (con la importación: conversión y separación),
// cambia nombres, retira y rehace miniaturas por su repositorio. `soloUno`: la galería se abrió para elegir
// un modelo, y de un archivo con varios se guarda uno.
class APP_EXPORT Fuente3D final : public FuenteBiblioteca<Biblioteca3DRepositorio, Modelo3DBiblioteca>
{
public:
    Fuente3D(Biblioteca3DRepositorio* repositorio, bool soloUno, OpcionesImportar3D importar = {});
    ~Fuente3D() override;
    // Una fuente dueña de su repositorio, sobre `cliente`.
    static std::shared_ptr<Fuente3D> crear(ClienteBackend* cliente, bool soloUno,
                                           OpcionesImportar3D importar = {},
                                           Biblioteca3DRepositorio::Fotografo fotografo = {});

    bool soloUno() const { return _soloUno; }

    TipoGaleria tipo() const override { return TipoGaleria::modelos3D; }
    QCoro::Task<ResultadoSubida> subir(QWidget* contexto, std::function<void(QString)> avisar) override;
    QCoro::Task<Resultado<std::optional<QString>, QString>>
    rehacerMiniatura(ElementoGaleriaPtr elemento) override;
    QCoro::Task<std::optional<QByteArray>> miniaturaBytes(QString ruta) override;
    QWidget* vistaViva(const ElementoGaleria& elemento, std::function<void()> alCargado,
                       QWidget* padre) override;
    QWidget* vistaGrande(const ElementoGaleria& elemento, QWidget* padre) override;

private:
    bool _soloUno;
    OpcionesImportar3D _importar;
};

// El texto para el usuario de un fallo al preparar el archivo.
APP_EXPORT QString textoFalloModelos3D(const FalloModelos3D& fallo);
