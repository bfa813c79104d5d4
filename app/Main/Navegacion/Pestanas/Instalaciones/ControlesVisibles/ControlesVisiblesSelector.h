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
class QMenu;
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
        // El menú de plantillas se puede abrir (no corre ninguna operación de plantillas).
        bool menuHabilitado = true;
    };

    FilaEquipoSelector(Datos datos, std::function<void()> alMarcar, std::function<void()> alAbrir,
                       QWidget* padre = nullptr);
    const Datos& datos() const { return _datos; }
    void setDatos(Datos datos);
    QRect rectCasilla() const;
    QAbstractButton* menuPlantillas() const { return _menu; }
    // Lo que hace pulsar el menú de plantillas.
    void setAlMenu(std::function<void()> alMenu);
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
    std::function<void()> _alMenu;
    QAbstractButton* _menu;
    Animacion* _etiqueta;
    Animacion* _giro;
};

// La raya fina en el acento que corre sobre la lista mientras una operación de plantillas trabaja; crece y
// encoge en 220 ms.
class APP_EXPORT BarraOcupadoSelector final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int alto = 3;
    explicit BarraOcupadoSelector(QWidget* padre = nullptr);
    void setOcupado(bool ocupado);
    bool ocupado() const { return _ocupado; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _ocupado = false;
    Animacion* _alto;
    Animacion* _recorrido;
};

// El aviso sobre la lista cuando hay equipos sin plantilla cuyo modelo tiene una sola: cuántos son y
// "Aplicar".
//
//   ╭──────────────────────────────────────────────────────────────╮
//   │ ▦  Hay plantilla para 3 equipos de esta instalación.  Aplicar │
//   ╰──────────────────────────────────────────────────────────────╯
class APP_EXPORT BannerAplicarTodos final : public QWidget
{
    Q_OBJECT
public:
    BannerAplicarTodos(std::function<void()> alAplicar, QWidget* padre = nullptr);
    void setCandidatos(qsizetype n, bool ocupado);
    QLabel* texto() const { return _texto; }
    QAbstractButton* boton() const { return _boton; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _texto;
    QAbstractButton* _boton;
};

// El selector de controles visibles del paso de controles del asistente de instalaciones: cabecera, y un
// aviso, un indicador de carga, el error con "Reintentar" o la búsqueda sobre la lista de equipos con su
// pie. Un toque en una fila abre el menú de parámetros del equipo; lo que se marca se guarda solo. El
// menú de plantillas de cada fila ata el equipo a una plantilla de su modelo, guarda lo suyo como
// plantilla, edita la que sigue, lo restablece a ella o lo suelta; un aviso ofrece aplicar de una vez la
// única plantilla del modelo de cada equipo suelto.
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
    BarraOcupadoSelector* barraOcupado() const { return _barraOcupado; }
    // A la vista solo si hay candidatos.
    BannerAplicarTodos* bannerAplicarTodos() const { return _banner; }

    // Abre el menú de parámetros del equipo (tras leerlos si hace falta).
    QCoro::Task<> abrirParametros(QString uuid);
    // Abre bajo su botón el menú de plantillas del equipo ("menuPlantillasEquipo"); nulo sin el equipo.
    QMenu* abrirMenuPlantillas(const QString& uuid);
    // Lo que hace cada entrada de ese menú, por su valor.
    void elegirEnMenuPlantillas(const QString& uuid, const QString& valor);

private:
    void _refrescar();
    void _refrescarLista();
    QCoro::Task<> _abrirGestion();
    QCoro::Task<> _elegirYAplicar(QString uuid);
    QCoro::Task<> _guardarComoPlantilla(QString uuid);
    QCoro::Task<> _editarPlantilla(QString uuid);
    QCoro::Task<> _quitar(QString uuid);
    QCoro::Task<> _restablecer(QString uuid);
    QCoro::Task<> _aplicarATodos();
    void _avisarResultado(const ControlesVisiblesSelectorController::ResultadoOperacion& resultado,
                          const QString& textoError, const QString& textoExito);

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
    BarraOcupadoSelector* _barraOcupado;
    BannerAplicarTodos* _banner;
    QLabel* _sinEquipos;
    QLabel* _pie;
    QLabel* _nada;
    QList<FilaEquipoSelector*> _filas;
};
