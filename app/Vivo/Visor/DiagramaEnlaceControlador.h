#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

class DiagramaEnlaceVista;
class QWidget;

// Asa de la vista del diagrama de un enlace para quien la aloja (la barra del gestor de enlaces): si
// puede ofrecer editar y exportar, y las dos acciones. Avisa con `cambiado` después del fotograma en
// curso y nunca una vez liberada.
class APP_EXPORT DiagramaEnlaceControlador : public QObject
{
    Q_OBJECT
public:
    explicit DiagramaEnlaceControlador(QObject* padre = nullptr);
    ~DiagramaEnlaceControlador() override;

    // Falsos sin vista.
    bool puedeEditar() const;
    bool vacio() const;
    bool listo() const;
    DiagramaEnlaceVista* vista() const;
    bool liberado() const { return _liberado; }

    // Exporta la pantalla mostrada de la vista; sin vista no hace nada.
    QCoro::Task<> exportar(QWidget* contexto);
    // Abre el editor de la vista; sin vista no hace nada.
    QCoro::Task<> abrirEditor();
    void dispose();

signals:
    void cambiado();

private:
    friend class DiagramaEnlaceVista;
    void _adjuntar(DiagramaEnlaceVista* vista);
    void _soltar(DiagramaEnlaceVista* vista);
    void _avisar();

    QPointer<DiagramaEnlaceVista> _vista;
    bool _liberado = false;
};
