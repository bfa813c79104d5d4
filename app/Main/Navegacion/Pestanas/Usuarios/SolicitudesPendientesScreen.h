#pragma once

#include "app_export.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;
class SolicitudesController;
class UsuariosRepositorio;

// Pantalla de solicitudes de alta, sobre la lista de usuarios: la tarjeta de las direcciones avisadas de
// las nuevas solicitudes (añadir y quitar), el número de solicitudes y una tarjeta por solicitud con
// "Aprobar" y "Rechazar", cada uno con su pregunta. Mientras carga (la primera vez y durante una
// aprobación), el indicador; si la primera lectura falla, el error con "Reintentar".
class APP_EXPORT SolicitudesPendientesScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit SolicitudesPendientesScreen(UsuariosRepositorio* repositorio, QWidget* padre = nullptr);

    SolicitudesController* controlador() const { return _controlador; }
    QLineEdit* campoEmail() const { return _campoEmail; }
    QAbstractButton* botonAnadir() const { return _anadir; }
    // Los botones de una tarjeta ("aprobar" o "rechazar"), por la posición de la solicitud.
    QAbstractButton* botonDe(int solicitud, const QString& accion) const;
    QList<QWidget*> tarjetas() const;

    QCoro::Task<> agregarEmail();
    QCoro::Task<> eliminarEmail(QString id);
    QCoro::Task<> aprobar(nlohmann::ordered_json solicitud);
    QCoro::Task<> rechazar(nlohmann::ordered_json solicitud);

signals:
    void vistaCambiada();

private:
    void _construir();
    void _reconstruir();
    QWidget* _seccionEmails();
    QWidget* _tarjetaSolicitud(const nlohmann::ordered_json& fila, int posicion);
    void _mensaje(const QString& texto, bool error, bool borrado = false);

    SolicitudesController* _controlador;
    QStackedLayout* _pila = nullptr;
    QWidget* _cargando = nullptr;
    QWidget* _error = nullptr;
    QLabel* _textoError = nullptr;
    QWidget* _contenido = nullptr;
    QVBoxLayout* _capaContenido = nullptr;
    QLineEdit* _campoEmail = nullptr;
    QAbstractButton* _anadir = nullptr;
    QWidget* _zonaDinamica = nullptr;
    QVBoxLayout* _capaDinamica = nullptr;
};
