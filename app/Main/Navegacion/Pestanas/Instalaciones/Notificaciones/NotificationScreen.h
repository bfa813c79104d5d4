#pragma once

#include "app_export.h"

#include "Main/Compartido/Tarjeta.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class NotificacionesRepositorio;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// Avisos de cambio de cobertura: las instalaciones dadas cuya garantía o mantenimiento, visto como
// activo, ya no lo está, cada una con "Marcar como visto". Las tarjetas son las mismas que tiene quien
// abre la pantalla (el acuse es del registro), así que lo confirmado aquí se ve allí al momento. Para un
// administrador, "Avisos por email" abre el diálogo del resumen de planificación.
class APP_EXPORT NotificationScreen : public QWidget
{
    Q_OBJECT
public:
    // `esAdmin`: lo que ya sabe quien abre; sin valor, la pantalla lee el rol del usuario con sesión.
    NotificationScreen(QList<Tarjeta> tarjetas, NotificacionesRepositorio* repositorio,
                       std::optional<bool> esAdmin = std::nullopt, QWidget* padre = nullptr);

    const QList<Tarjeta>& tarjetasCambio() const { return _tarjetasCambio; }
    bool esAdmin() const { return _esAdmin; }
    bool confirmando(qint64 id) const { return _confirmando.contains(id); }
    // La cabecera o el cruce de la lista y el vacío aún se mueven.
    bool animando() const;

    // El estado visto: "Verde", "Amarillo", "Azul" o "Rojo" según los dos acuses.
    static QString estadoAnterior(const Tarjeta& tarjeta);
    // El rótulo de una clave de estado (cualquier otra clave se muestra tal cual).
    static QString _etiquetaEstado(const QString& clave);
    // Fuerte y pálido de una clave de estado.
    static std::pair<QRgb, QRgb> coloresEstado(const QString& clave);
    // Cuándo acabó lo que cambió: el fin de la garantía, el del mantenimiento o el más tardío de los dos.
    static std::optional<QDateTime> _fechaDelCambio(const Tarjeta& tarjeta);
    // "hace …" desde `momento` hasta ahora en el reloj del proyecto, en unidades enteras.
    static QString _tiempoDesde(const QDateTime& momento);
    // "1 cambio pendiente", "3 cambios pendientes".
    static QString textoCuenta(qsizetype n);

signals:
    // Tras cada acuse (guardado o no).
    void cambiado();

private:
    void _actualizarTarjetasCambio();
    QCoro::Task<> _cargarEsAdmin();
    QCoro::Task<> _confirmarCambio(Tarjeta tarjeta);
    QCoro::Task<> _abrirConfiguracion();
    QWidget* _buildHeader();
    QWidget* _buildEmptyState();
    void _buildList();
    // `saleUna`: tras un acuse, la tarjeta confirmada deja la lista.
    void _reconstruir(bool saleUna = false);

    QList<Tarjeta> _tarjetas;
    QList<Tarjeta> _tarjetasCambio;
    QPointer<NotificacionesRepositorio> _repositorio;
    QSet<qint64> _confirmando;
    bool _esAdmin = false;
    bool _entradaHecha = false;

    QPushButton* _botonCorreo = nullptr;
    QWidget* _cabecera = nullptr;
    QLabel* _cuenta = nullptr;
    QStackedWidget* _pila = nullptr;
    QWidget* _lista = nullptr;
    QVBoxLayout* _filas = nullptr;
};
