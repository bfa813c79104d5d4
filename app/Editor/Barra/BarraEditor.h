#pragma once

#include "app_export.h"

#include "HerramientasEditor.h"

#include "Editor/Sesion/PresenciaEdicion.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class BotonGuardar;
class BotonIconoBarra;
class BotonInsertar;
class BotonTextoBarra;
class CajaZoom;
class EditorDiagramaController;
class EstadoGuardado;
class LectorArchivosBoton;
class MenuLienzo;
class OtrosEditando;
class QHBoxLayout;
class SelectorPantallaCompacto;
class SeparadorBarra;
class SesionEdicionDiagrama;
class TituloBarra;

// Lo que la página del editor da a su barra: salir, su zoom (la barra lo lee y pide otro; no lo guarda),
// buscar, si hay una subida en curso, de dónde lee la vista previa los archivos de los botones y las
// operaciones de insertar.
struct AccionesBarra
{
    std::function<void()> salir;
    std::function<double()> zoom;
    std::function<void(double)> zoomA;
    std::function<void()> buscar;
    std::function<bool()> subiendo;
    std::function<LectorArchivosBoton*()> archivos;
    OperacionesInsertar insertar;
};

// La barra de arriba del editor (`_buildBarra`): blanca, 60 de alto, con sus piezas de izquierda a derecha
// según el ancho de la VENTANA (estrecha por debajo de 980, media por debajo de 1500, ancha desde 1500):
//
//   ← Editor de diagrama   (otros) [aviso] [pantalla ⌄][+] [+ Insertar] | ↶ ↷ | − 100% + ▦ 🔍 | ⇪ ▶ 🕘 ☁
//   [Publicar]
//     Título del enlace…                    ↑ estrecha                        ↑ no estrecha   ↑ ancha: estado
//     y
//                                                                                               "Vista
//                                                                                               previa"
// Se rehace cuando avisan la sesión o su controlador, cuando cambia el ancho de la ventana y cuando la
// página llama a `actualizar` (tras su zoom, su subida...).
class APP_EXPORT BarraEditor : public QWidget
{
    Q_OBJECT
public:
    enum class ClaseAncho
    {
        estrecha,
        media,
        ancha
    };
    static constexpr int anchoMedio = 980;
    static constexpr int anchoAncho = 1500;
    static constexpr int alto = 60;
    static ClaseAncho claseDe(int anchoVentana);

    BarraEditor(SesionEdicionDiagrama* sesion, QPointer<PresenciaEdicion> presencia, QString titulo,
                AccionesBarra acciones, QWidget* padre = nullptr);
    ~BarraEditor() override;

    // Vuelve a leer la sesión, el controlador, el zoom, la subida y el ancho de la ventana.
    void actualizar();
    // Abre el menú de insertar (la tecla "/").
    void abrirInsertar();
    // La presencia llega cuando ya está la barra: desde entonces, el distintivo de los otros editores.
    void fijarPresencia(QPointer<PresenciaEdicion> presencia);
    // El sitio del aviso de equipos sin reasignar (vacío hasta que lo haya).
    QWidget* lugarAvisoReasignar() const { return _lugarAviso; }

    ClaseAncho clase() const { return _clase; }
    BotonInsertar* insertar() const { return _insertar; }
    MenuLienzo* menuLienzo() const { return _menuLienzo; }
    EstadoGuardado* estadoGuardado() const { return _estado; }
    BotonGuardar* botonGuardar() const { return _guardar; }
    SelectorPantallaCompacto* selectorPantalla() const { return _selector; }
    CajaZoom* cajaZoom() const { return _cajaZoom; }
    OtrosEditando* otrosEditando() const { return _otros; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent*) override;
    bool event(QEvent* evento) override;

private:
    void _vigilarVentana();
    void _conectarControlador();
    void _zoomA(double zoom);
    double _zoom() const;
    LectorArchivosBoton* _archivosVista() const
    {
        return _acciones.archivos ? _acciones.archivos() : nullptr;
    }

    QPointer<SesionEdicionDiagrama> _sesion;
    QPointer<PresenciaEdicion> _presencia;
    QString _titulo;
    AccionesBarra _acciones;
    QPointer<EditorDiagramaController> _controlador;
    QPointer<QWidget> _ventana;
    ClaseAncho _clase = ClaseAncho::ancha;
    // Con qué se hicieron las herramientas por última vez.
    QPointer<EditorDiagramaController> _controladorHerramientas;
    bool _subiendoHerramientas = false;
    bool _herramientasHechas = false;
    // Ya están todas las piezas (los eventos del constructor no rehacen nada).
    bool _hecha = false;

    QHBoxLayout* _fila;
    BotonIconoBarra* _salir;
    TituloBarra* _tituloBloque;
    OtrosEditando* _otros = nullptr;
    QWidget* _lugarAviso;
    SelectorPantallaCompacto* _selector;
    BotonInsertar* _insertar;
    SeparadorBarra* _separadorInsertar;
    BotonIconoBarra* _deshacer;
    BotonIconoBarra* _rehacer;
    SeparadorBarra* _separadorHistoria;
    BotonIconoBarra* _alejar;
    CajaZoom* _cajaZoom;
    BotonIconoBarra* _acercar;
    MenuLienzo* _menuLienzo;
    BotonIconoBarra* _buscar;
    SeparadorBarra* _separadorExportar;
    BotonIconoBarra* _exportar;
    BotonIconoBarra* _vistaPreviaIcono;
    BotonTextoBarra* _vistaPreviaTexto;
    BotonIconoBarra* _historial;
    EstadoGuardado* _estado;
    BotonGuardar* _guardar;
};
