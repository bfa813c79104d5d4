#pragma once

#include "app_export.h"

#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"
#include "Vivo/Bibliotecas/ElementoGaleria.h"
#include "Vivo/Bibliotecas/FuncionesHtml.h"

#include <QPointer>

#include <memory>

// La biblioteca HTML como fuente de la galería: lista, sube (elige el archivo, hace la miniatura y sube),
// cambia nombres, retira y rehace miniaturas por su repositorio; la vista viva y la grande son la página.
class APP_EXPORT FuenteHtml final : public FuenteGaleria
{
public:
    // Hace la miniatura de un HTML (sin ella, `miniaturaHtml`).
    using Fotografo = std::function<QCoro::Task<std::optional<QByteArray>>(QString html)>;

    explicit FuenteHtml(BibliotecaHtmlRepositorio* repositorio, Fotografo fotografo = {});
    ~FuenteHtml() override;
    // Una fuente dueña de su repositorio, sobre `cliente`.
    static std::shared_ptr<FuenteHtml> crear(ClienteBackend* cliente, Fotografo fotografo = {});

    BibliotecaHtmlRepositorio* repositorio() const { return _repo; }

    TipoGaleria tipo() const override { return TipoGaleria::html; }
    QCoro::Task<Resultado<QList<ElementoGaleriaPtr>, QString>> listar() override;
    std::optional<QString> uid() const override;
    QCoro::Task<bool> esAdmin() override;
    QCoro::Task<Resultado<std::optional<QList<ElementoGaleriaPtr>>, FalloSubidaGaleria>>
    subir(QWidget* contexto, std::function<void(QString)> avisar) override;
    QCoro::Task<Resultado<std::optional<QString>, QString>>
    rehacerMiniatura(ElementoGaleriaPtr elemento) override;
    QCoro::Task<Resultado<int, QString>> usos(QString id) override;
    QCoro::Task<Resultado<Nada, QString>> retirar(QString id) override;
    QCoro::Task<Resultado<Nada, QString>> renombrar(QString id, QString nombre) override;
    QCoro::Task<std::optional<QByteArray>> miniaturaBytes(QString ruta) override;
    std::optional<QByteArray> miniaturaEnMemoria(const QString& ruta) const override;
    QWidget* vistaViva(const ElementoGaleria& elemento, std::function<void()> alCargado,
                       QWidget* padre) override;
    QWidget* vistaGrande(const ElementoGaleria& elemento, QWidget* padre) override;

private:
    QCoro::Task<std::optional<QByteArray>> fotografiar(QString html);

    QPointer<BibliotecaHtmlRepositorio> _repo;
    std::unique_ptr<BibliotecaHtmlRepositorio> _propio;
    Fotografo _fotografo;
};

// El texto para el usuario de un fallo al elegir el archivo.
APP_EXPORT QString textoFalloSubidaHtml(const FalloArchivoHtml& fallo);
