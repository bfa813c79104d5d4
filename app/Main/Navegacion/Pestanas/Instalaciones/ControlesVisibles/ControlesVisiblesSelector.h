#pragma once

#include "app_export.h"

#include "ControlesVisiblesSelectorController.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class Animacion;
class CampoBusquedaPanel;
class QLabel;
class QVBoxLayout;

// Una fila de equipo del selector: casilla de tres estados, nombre con su plantilla debajo, icono sin
// conexión, cuenta (o un indicador mientras se leen sus parámetros), menú de plantillas y chevrón.
//
//   ┌────────────────────────────────────────────────────────────────┐
//   │ ☑  Nombre del equipo (negrita)            ⛓  4/10   ⋮   ›      │
//   │    ▦ Plantilla · 2 retocados (rojo)                            │
//   └────────────────────────────────────────────────────────────────┘
class APP_EXPORT FilaEquipoSelector final : public QWidget
{
    Q_OBJECT
public:
    struct Datos
    {
        ControlDravium equipo;
        ControlesVisiblesSelectorController::Casilla casilla =
            ControlesVisiblesSelectorController::Casilla::ninguna;
        // "4/10", "3 marcados" o nada.
        QString cuenta;
        bool leyendo = false;
        // Nombre de la plantilla y " · n retocados", o vacío.
        QString plantilla;
    };

    FilaEquipoSelector(Datos datos, std::function<void()> alMarcar, std::function<void()> alAbrir,
                       QWidget* padre = nullptr);
    const Datos& datos() const { return _datos; }
    void setDatos(Datos datos);
    QRect rectCasilla() const;
    QAbstractButton* menuPlantillas() const { return _menu; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    Datos _datos;
    QString _plantillaPintada;
    std::function<void()> _alMarcar;
    std::function<void()> _alAbrir;
    QAbstractButton* _menu;
    Animacion* _etiqueta;
    Animacion* _giro;
};

// El selector de controles visibles del paso de controles del asistente de instalaciones: cabecera, y un
// aviso, un indicador de carga, el error con "Reintentar" o la búsqueda sobre la lista de equipos con su
// pie. Un toque en una fila abre el menú de parámetros del equipo; lo que se marca se guarda solo.
class APP_EXPORT ControlesVisiblesSelector : public QWidget
{
    Q_OBJECT
public:
    using AccionPlantillas = std::function<QCoro::Task<>()>;

    // Se queda con `controlador` y, al destruirse, lo cierra (sus guardados pendientes acaban igual).
    // `plantillas`: la gestión de plantillas del anfitrión; sin ella no hay botón "Plantillas".
    explicit ControlesVisiblesSelector(ControlesVisiblesSelectorController* controlador,
                                       AccionPlantillas plantillas = {}, QWidget* padre = nullptr);
    ~ControlesVisiblesSelector() override;

    ControlesVisiblesSelectorController* controlador() const { return _controlador; }
    void setEntradas(std::optional<qint64> instalacionId, QString idCloud);

    // Para las pruebas y los recorridos.
    QLabel* aviso() const { return _aviso; }
    QAbstractButton* reintentar() const { return _reintentar; }
    QWidget* buscador() const;
    QList<FilaEquipoSelector*> filas() const { return _filas; }
    FilaEquipoSelector* filaDe(const QString& uuid) const;
    QLabel* pie() const { return _pie; }
    QLabel* nadaMarcado() const { return _nada; }
    QAbstractButton* botonPlantillas() const { return _botonPlantillas; }

    // Abre el menú de parámetros del equipo (tras leerlos si hace falta).
    QCoro::Task<> abrirParametros(QString uuid);

private:
    void _refrescar();
    void _refrescarLista();
    QCoro::Task<> _abrirGestion();

    QPointer<ControlesVisiblesSelectorController> _controlador;
    AccionPlantillas _plantillas;
    QAbstractButton* _botonPlantillas = nullptr;
    QLabel* _aviso;
    QWidget* _girador;
    QWidget* _error;
    QLabel* _textoError;
    QAbstractButton* _reintentar;
    QWidget* _contenido;
    CampoBusquedaPanel* _buscador;
    QWidget* _caja;
    QVBoxLayout* _capaFilas;
    QLabel* _sinEquipos;
    QLabel* _pie;
    QLabel* _nada;
    QList<FilaEquipoSelector*> _filas;
};
