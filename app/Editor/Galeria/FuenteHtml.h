#pragma once

#include "app_export.h"

#include "Editor/Galeria/FuenteBiblioteca.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"
#include "Vivo/Bibliotecas/ElementoGaleria.h"
#include "Vivo/Bibliotecas/FuncionesHtml.h"

#include <memory>

// La biblioteca HTML como fuente de la galería: lista, sube (elige el archivo, hace la miniatura y sube),
// cambia nombres, retira y rehace miniaturas por su repositorio; la vista viva y la grande son la página.
class APP_EXPORT FuenteHtml final : public FuenteBiblioteca<BibliotecaHtmlRepositorio, HtmlBiblioteca>
{
public:
    // Hace la miniatura de un HTML (sin ella, `miniaturaHtml`).
    using Fotografo = std::function<QCoro::Task<std::optional<QByteArray>>(QString html)>;

    explicit FuenteHtml(BibliotecaHtmlRepositorio* repositorio, Fotografo fotografo = {});
    ~FuenteHtml() override;
    // Una fuente dueña de su repositorio, sobre `cliente`.
    static std::shared_ptr<FuenteHtml> crear(ClienteBackend* cliente, Fotografo fotografo = {});

    TipoGaleria tipo() const override { return TipoGaleria::html; }
    QCoro::Task<ResultadoSubida> subir(QWidget* contexto, std::function<void(QString)> avisar) override;
    QCoro::Task<Resultado<std::optional<QString>, QString>>
    rehacerMiniatura(ElementoGaleriaPtr elemento) override;
    QCoro::Task<std::optional<QByteArray>> miniaturaBytes(QString ruta) override;
    QWidget* vistaViva(const ElementoGaleria& elemento, std::function<void()> alCargado,
                       QWidget* padre) override;
    QWidget* vistaGrande(const ElementoGaleria& elemento, QWidget* padre) override;

private:
    QCoro::Task<std::optional<QByteArray>> fotografiar(QString html);

    Fotografo _fotografo;
};

// El texto para el usuario de un fallo al elegir el archivo.
APP_EXPORT QString textoFalloSubidaHtml(const FalloArchivoHtml& fallo);
