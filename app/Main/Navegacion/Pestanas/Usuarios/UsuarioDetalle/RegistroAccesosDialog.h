#pragma once

#include "app_export.h"

#include "AccesoRegistrado.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class Animacion;
class QAbstractButton;
class QVBoxLayout;
class UsuarioDetalleRepositorio;

// El registro de accesos de un usuario: el botón de la ficha con la línea de su último acceso (o
// "Conectado ahora") y el diálogo con el resumen, los filtros y las entradas por días, de 150 en 150 filas.
// Solo leen; los latidos se comparan con la hora del servidor (HoraServidor), no con la de este equipo.
namespace RegistroAccesosPiezas {

// El punto de estado: verde y con un halo que crece y se desvanece cada 1600 ms mientras está activo;
// gris y quieto si no.
class APP_EXPORT PuntoEstado final : public QWidget
{
    Q_OBJECT
public:
    explicit PuntoEstado(bool activo, QWidget* padre = nullptr);
    bool activo() const { return _activo; }
    void setActivo(bool activo);
    // Si el halo late ahora.
    bool latiendo() const;
    // Cuántas veces se ha puesto a latir.
    int arranques() const { return _arranques; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Animacion* ctrl();
    bool _activo = false;
    Animacion* _ctrl = nullptr;
    int _arranques = 0;
};

// La cabecera de un día de la lista, en mayúsculas pequeñas, grises y en negrita.
class APP_EXPORT CabeceraDia final : public QLabel
{
    Q_OBJECT
public:
    CabeceraDia(const QDate& dia, const QDate& hoy, QWidget* padre = nullptr);
};

// Una fila: el icono del evento en su cuadro, su texto (y "En uso" si la sesión sigue), el equipo y la hora.
class APP_EXPORT FilaAcceso final : public QWidget
{
    Q_OBJECT
public:
    explicit FilaAcceso(const AccesoRegistrado& acceso, QWidget* padre = nullptr);
    const AccesoRegistrado& acceso() const { return _acceso; }
    QString texto() const;
    QString segundaLinea() const;
    QString horaTexto() const;
    bool enUso() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    AccesoRegistrado _acceso;
    QLabel* _texto = nullptr;
    QLabel* _segunda = nullptr;
    QLabel* _hora = nullptr;
    QLabel* _enUso = nullptr;
};

// El resumen de arriba del diálogo: el punto, el título, la línea de equipos y las contraseñas incorrectas.
class APP_EXPORT Resumen final : public QWidget
{
    Q_OBJECT
public:
    Resumen(const QList<AccesoRegistrado>& conectados, const std::optional<AccesoRegistrado>& ultimoAcceso,
            int fallidos, const QDate& hoy, QWidget* padre = nullptr);
    QString titulo() const;
    QString linea() const;
    // El texto del chip rojo, vacío sin intentos fallidos.
    QString chip() const;
    PuntoEstado* punto() const { return _punto; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    PuntoEstado* _punto;
    QLabel* _titulo;
    QLabel* _linea;
    QLabel* _chip = nullptr;
};

} // namespace RegistroAccesosPiezas

// El contenido del diálogo con su estado: las filas leídas, los nombres de las otras partes, la carga, el
// error y el filtro elegido.
class APP_EXPORT RegistroAccesosDialog final : public QWidget
{
    Q_OBJECT
public:
    using Fila = nlohmann::ordered_json;
    RegistroAccesosDialog(QString usuarioId, QString nombre, UsuarioDetalleRepositorio* repositorio,
                          QWidget* padre = nullptr);

    bool cargando() const { return _cargando; }
    bool hayMas() const { return _hayMas; }
    const std::optional<QString>& error() const { return _error; }
    FiltroAccesos filtro() const { return _filtro; }
    const QList<Fila>& filas() const { return _filas; }
    const QHash<QString, QString>& nombres() const { return _nombres; }
    // Las entradas de todo lo leído y las que deja pasar el filtro.
    QList<AccesoRegistrado> entradas() const;
    QList<AccesoRegistrado> entradasFiltradas() const;

    QAbstractButton* chip(FiltroAccesos filtro) const;
    QAbstractButton* botonMas() const { return _botonMas; }
    RegistroAccesosPiezas::Resumen* resumen() const { return _resumen; }
    QWidget* lista() const { return _lista; }

    void elegirFiltro(FiltroAccesos filtro);
    QCoro::Task<> cargar();

signals:
    void cargado();

private:
    void _pintar();
    void _pintarLista();

    QString _usuarioId;
    QString _nombre;
    QPointer<UsuarioDetalleRepositorio> _repositorio;
    QList<Fila> _filas;
    QHash<QString, QString> _nombres;
    bool _cargando = true;
    bool _hayMas = false;
    std::optional<QString> _error;
    FiltroAccesos _filtro = FiltroAccesos::todo;

    QVBoxLayout* _capa = nullptr;
    QWidget* _huecoResumen = nullptr;
    RegistroAccesosPiezas::Resumen* _resumen = nullptr;
    QHash<int, QAbstractButton*> _chips;
    QWidget* _lista = nullptr;
    QVBoxLayout* _capaLista = nullptr;
    QAbstractButton* _botonMas = nullptr;
};

// Abre el diálogo del registro de accesos de ese usuario y espera a que se cierre.
APP_EXPORT QCoro::Task<> mostrarRegistroAccesos(QWidget* contexto, QString nombre, QString usuarioId,
                                                UsuarioDetalleRepositorio* repositorio);

// El botón de la ficha: "Registro de accesos" y, debajo, la línea de su último acceso ("Cargando…" hasta
// que llega). Pulsarlo espera a `onAbrir` y vuelve a leer la línea.
class APP_EXPORT BotonRegistroAccesos final : public QWidget
{
    Q_OBJECT
public:
    BotonRegistroAccesos(QString usuarioId, UsuarioDetalleRepositorio* repositorio,
                         std::function<QCoro::Task<>()> onAbrir, QWidget* padre = nullptr);
    const std::optional<QString>& resumen() const { return _resumen; }
    QString lineaMostrada() const;
    QCoro::Task<> cargar();

signals:
    void resumenCambiado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    QCoro::Task<> _pulsar();
    void _ponerLinea();

    QString _usuarioId;
    QPointer<UsuarioDetalleRepositorio> _repositorio;
    std::function<QCoro::Task<>()> _onAbrir;
    std::optional<QString> _resumen;
    QLabel* _linea = nullptr;
    bool _abierto = false;
};
