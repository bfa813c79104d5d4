#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <functional>

class QWidget;

// Asa del diagrama de un enlace para quien lo aloja (la barra del gestor de enlaces): guarda lo que la vista
// le anuncia (si puede ofrecer editar, si está vacía o lista) y hace las dos acciones por las que la vista
// le da al adjuntarse; nunca lee la vista. Avisa con `cambiado` después del fotograma en curso y nunca una
// vez liberada.
class APP_EXPORT DiagramaEnlaceController : public QObject
{
    Q_OBJECT
public:
    struct Anuncio
    {
        bool puedeEditar = false;
        bool vacio = false;
        bool listo = false;
        bool operator==(const Anuncio&) const = default;
    };

    struct Acciones
    {
        // Exporta la pantalla mostrada sobre ese contexto.
        std::function<QCoro::Task<>(QWidget* contexto)> exportar;
        // Abre el editor y recarga la vista si se publicó.
        std::function<QCoro::Task<>()> abrirEditor;
    };

    explicit DiagramaEnlaceController(QObject* padre = nullptr);
    ~DiagramaEnlaceController() override;

    // Falsos sin vista.
    bool puedeEditar() const { return _vista && _anuncio.puedeEditar; }
    bool vacio() const { return _vista && _anuncio.vacio; }
    bool listo() const { return _vista && _anuncio.listo; }
    bool conVista() const { return !_vista.isNull(); }
    bool liberado() const { return _liberado; }

    // Lo que hace la vista: adjuntarse con sus acciones y lo que anuncia ahora, anunciar de nuevo y soltarse
    // (lo de otra vista que la adjunta no cuenta).
    void adjuntar(QObject* vista, Acciones acciones, Anuncio anuncio);
    void anunciar(const QObject* vista, Anuncio anuncio);
    void soltar(const QObject* vista);

    // Exporta la pantalla mostrada de la vista; sin vista no hace nada.
    QCoro::Task<> exportar(QWidget* contexto);
    // Abre el editor de la vista; sin vista no hace nada.
    QCoro::Task<> abrirEditor();
    void dispose();

signals:
    void cambiado();

private:
    void _avisar();

    QPointer<QObject> _vista;
    Acciones _acciones;
    Anuncio _anuncio;
    bool _liberado = false;
};
