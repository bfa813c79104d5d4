#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Plataforma/Resultado.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class ArchivosDiagramaRepositorio;
class BibliotecaHtmlRepositorio;
class ClienteBackend;
class DiagramaRepositorio;
class LectorArchivosBotonBackend;
class NotasGraficasRepositorio;

// Lo que la vista del diagrama de un enlace lee del backend: el documento publicado, los archivos de
// los botones, las páginas HTML de la biblioteca y las notas de sus gráficas, y la sincronización del
// catálogo de iconos. Da también el
// cliente a los controladores de controles que la vista abre sobre el documento.
class APP_EXPORT VisorEnlaceController : public QObject
{
    Q_OBJECT
public:
    // Sin cliente, el único del backend.
    explicit VisorEnlaceController(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);
    ~VisorEnlaceController() override;

    ClienteBackend* cliente() const;

    // El documento publicado del enlace, o nada si no lo hay; el fallo queda en el registro y su texto es
    // el error. Tras la espera no toca nada del controlador.
    QCoro::Task<Resultado<std::optional<Diagrama>, QString>> cargar(qint64 enlaceId);
    // El lector de los archivos de los botones; es del controlador.
    LectorArchivosBotonBackend* lectorArchivos();
    // La biblioteca de la que se leen las páginas HTML del documento; es del controlador. Nula sin cliente.
    BibliotecaHtmlRepositorio* bibliotecaHtml();
    // Un almacén de notas para una gráfica viva; es de quien lo recibe.
    NotasGraficasRepositorio* crearNotas() const;
    void sincronizarIconos();

private:
    QPointer<ClienteBackend> _cliente;
    DiagramaRepositorio* _documentos = nullptr;
    std::unique_ptr<LectorArchivosBotonBackend> _lectorArchivos;
    BibliotecaHtmlRepositorio* _bibliotecaHtml = nullptr;
};
